// The first-run interview over a real state: the pages and their answers, the recommended
// mode, skipping, the kit proposal with its review, the card question and the first-run switch.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/kit_review_sheet.hpp"
#include "trevanor/guided/onboarding_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"

#include <QLabel>
#include <QMessageBox>

namespace trevanor::tests::onboarding_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

namespace {

// QFAIL returns from this helper and not from the test that called it, so after an absent button
// the failure is recorded and the caller goes on with its next line. A disabled button is found
// and clicked, but the click has no effect.
void click(QWidget& root, const QString& name) {
    auto* button = root.findChild<QPushButton*>(name);
    if (!button) {
        QFAIL(qPrintable("no button " + name));
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// An absent widget counts as not shown. Visibility is asked relative to the root, so it also works
// for a view that was never put on screen.
bool shown(QWidget& root, const QString& name) {
    auto* w = root.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&root);
}

} // namespace

class OnboardingViewTest : public QObject {
    Q_OBJECT

private slots:
    void pagesWriteTheirAnswers() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        session->defaults().setBool(ostrakel::Fix181Gate::firstRunKey, true);
        OnboardingView view(*session.store);
        QVERIFY(!view.findChild<QPushButton*>("onb.back")->isEnabled());
        // With both aow and nx ticked, the page asks one more question, and its answer goes to
        // owLevel.
        click(view, "onb.training.aow");
        click(view, "onb.training.nx");
        QVERIFY(view.findChild<QLabel*>("onb.owQ"));
        click(view, "onb.ow.aow");
        QCOMPARE(view.answers().owLevel, std::optional<std::string>("aow"));
        // Taking the aow tick away removes the question and also clears its answer. Ticking it
        // again further down must not bring the old answer back.
        click(view, "onb.training.aow");
        QVERIFY(!view.answers().owLevel);
        QVERIFY(!view.findChild<QLabel*>("onb.owQ"));
        click(view, "onb.training.aow");
        // The list keeps the order of ticking: aow was removed and added again, so it now comes
        // after nx.
        QCOMPARE(view.answers().training, (std::vector<std::string>{"nx", "aow"}));
        QVERIFY(!view.answers().owLevel);

        click(view, "onb.next");
        QCOMPARE(view.step(), 1);
        // The page shows a preselected button for stages, but nothing is stored until the diver
        // presses one. A default on screen and a given answer stay two different things.
        QVERIFY(!view.answers().stages && !view.answers().computer);
        QVERIFY(view.findChild<QPushButton*>("onb.stages.0")->isChecked());
        click(view, "onb.stages.0");
        QCOMPARE(view.answers().stages, std::optional<std::int64_t>(0));
        click(view, "onb.computer.1");
        QCOMPARE(view.answers().computer, std::optional<std::string>("sw"));
        click(view, "onb.main.twin");
        QCOMPARE(view.answers().mainCylinder, std::optional<std::string>("twin"));

        click(view, "onb.next");
        // Unlike stages and computer, the breathing answer is already set on arrival, and the
        // fields for the diver's own rates stay away until that choice is made.
        QCOMPARE(view.answers().sac, std::optional<std::string>("def"));
        QVERIFY(!view.findChild<QLabel*>("onb.sacB"));
        click(view, "onb.sac.own");
        QVERIFY(view.findChild<QLabel*>("onb.sacB")->text().contains("20"));
        // Forty presses take the bottom rate up to its ceiling of 40 and the deco rate down to its
        // floor of 6. At the ends the buttons are disabled, so presses beyond them change nothing.
        for (int i = 0; i < 40; ++i) {
            click(view, "onb.sacB+");
            click(view, "onb.sacD-");
        }
        QCOMPARE(view.sacBottom(), 40.0);
        QCOMPARE(view.sacDeco(), 6.0);
        QVERIFY(!view.findChild<QPushButton*>("onb.sacB+")->isEnabled());
        QVERIFY(!view.findChild<QPushButton*>("onb.sacD-")->isEnabled());
        click(view, "onb.next");
        QCOMPARE(view.step(), 3);
        // The last page offers the modes, and picking one is the way out, so neither next nor skip
        // remains.
        QVERIFY(!shown(view, "onb.next") && !shown(view, "onb.skip"));
    }

    void breathingPageSpeaksTheDiversUnits() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* rate;
        };
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, "L/min"},
            {"en", ostrakel::UnitSystem::imperial, "cu ft/min"},
            {"ru", ostrakel::UnitSystem::imperial, "куб. фт/мин"},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            // The units are set through the store before the view is built, and the two pages
            // ahead of the breathing page are then answered to reach it.
            session->kits().setUnits(c.units);
            OnboardingView view(*session.store);
            click(view, "onb.training.aow");
            click(view, "onb.next");
            click(view, "onb.main.twin");
            click(view, "onb.next");
            auto* lead = view.findChild<QLabel*>("onb.sacLead");
            QVERIFY2(lead, c.language);
            QVERIFY2(lead->text().contains(QString::fromUtf8(c.rate)), qPrintable(lead->text()));
            // The metric rate is looked for in both Latin and Cyrillic spelling, so a sentence
            // that gave both units would fail too.
            if (c.units == ostrakel::UnitSystem::imperial) {
                QVERIFY2(!lead->text().contains("L/min") && !lead->text().contains("л/мин"),
                         qPrintable(lead->text()));
            }
            session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
        ostrakel::I18n::setLanguage("en");
    }

    void recommendedModeFollowsTraining() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        const struct {
            const char* name;
            std::vector<const char*> ticks;
            const char* main;
            // The table fixes which answer wins. vizu comes before ccr when both are ticked, and a
            // ccr main cylinder leads to ccrTech even when nx is the only training.
            const char* card; ///< empty: none
        } cases[] = {
            {"nothing", {}, nullptr, ""},
            {"cave and rebreather", {"onb.training.vizu", "onb.training.ccr"}, nullptr, "vizu"},
            {"nitrox on a rebreather", {"onb.training.nx"}, "onb.main.ccr", "ccrTech"},
            {"nitrox only", {"onb.training.nx"}, nullptr, "rec"},
        };
        for (const auto& c : cases) {
            // The cases share one session but not a view, so each starts with no ticks.
            OnboardingView view(*session.store);
            for (const char* tick : c.ticks) {
                click(view, tick);
            }
            // The main cylinder is on the second page, so cases without one skip straight from the
            // first.
            if (c.main) {
                click(view, "onb.next");
                click(view, c.main);
            }
            click(view, "onb.skip");
            const std::pair<const char*, ProvMode> modes[] = {{"rec", ProvMode::rec},
                                                              {"ocTech", ProvMode::ocTech},
                                                              {"ccrTech", ProvMode::ccrTech},
                                                              {"vizu", ProvMode::vizu}};
            for (const auto& [key, mode] : modes) {
                auto* card = view.findChild<QPushButton*>(QString("onb.mode.") + key);
                QVERIFY2(card, key);
                // An empty card name equals none of the four keys, so in the first case no card
                // may carry the recommendation.
                const bool recommended = std::string_view(c.card) == key;
                QVERIFY2(card->property("recommended").toBool() == recommended, c.name);
                // The title line reads as one phrase: one blank either side of the dot.
                const QString title = QString::fromStdString(ostrakel::PT::mode(mode));
                QCOMPARE(card->text().section(QLatin1Char('\n'), 0, 0),
                         recommended ? title + QStringLiteral(" · recommended") : title);
            }
        }
    }

    void skippedInterviewOnlyClosesTheOnboarding() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        // The equipment is noted beforehand, so the comparison at the end shows that picking a
        // mode after a skip leaves the kits as they were.
        const auto kits = session->equipment();
        OnboardingView view(*session.store);
        click(view, "onb.skip");
        QVERIFY(!view.answers().sac);
        click(view, "onb.mode.ocTech");
        auto& model = session->guided().duzedurid();
        QVERIFY(!model.showOnboarding());
        QCOMPARE(model.activeMode(), std::optional(ProvMode::ocTech));
        QCOMPARE(session->equipment(), kits);
        QVERIFY(session->certifications().empty());
    }

    // Skipping becomes final when the diver leaves the view from the modes page. Merely leaving
    // the first page, or going back into the interview after a skip, keeps the onboarding for the
    // next start.
    void aSkippedOnboardingStaysSkippedAfterARestart() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        struct Case {
            const char* name;
            bool skip;
            bool back; ///< Back after Skip: the diver is in the interview again
            bool skippedForGood;
        };
        const Case cases[] = {
            {"skipped, then left", true, false, true},
            {"left on the first page", false, false, false},
            {"skipped, back, then left", true, true, false},
        };
        for (const auto& c : cases) {
            Folders folders;
            {
                Session session(folders);
                // The view sits in a host window that is really shown, because hiding a widget
                // that was never visible sends no hide event. The host owns the view and is
                // declared after the session, so both widgets are destroyed while the store still
                // exists.
                QWidget host;
                auto* view = new OnboardingView(*session.store, &host);
                host.show();
                QVERIFY(QTest::qWaitForWindowExposed(&host));
                auto* last = view->findChild<QWidget*>("onb.progress3");
                QVERIFY(last);
                const QRect lastAt = last->geometry();
                if (c.skip) {
                    click(*view, "onb.skip");
                    // The modes are still offered, and the bar keeps its shape.
                    QVERIFY2(shown(*view, "onb.mode.rec"), c.name);
                    // Right after the skip the onboarding is still on. It is the hide further down
                    // that closes it, which leaves the diver time to go back.
                    QVERIFY2(session->guided().duzedurid().showOnboarding(), c.name);
                    // Lets pending layout work run before the geometry is compared; otherwise the
                    // old position could be read and the check would prove nothing.
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                    QCOMPARE(last->geometry(), lastAt);
                }
                if (c.back) {
                    click(*view, "onb.back");
                }
                // The diver goes to another page: the onboarding is hidden.
                view->hide();
                QCOMPARE(session->guided().duzedurid().showOnboarding(), !c.skippedForGood);
            }
            // The first session has ended with its block, so this one can know about the skip only
            // from what was saved in the same folders.
            Session again(folders);
            QVERIFY2(again->guided().duzedurid().showOnboarding() == !c.skippedForGood, c.name);
        }
    }

    void kitProposalAcceptedStoresKitAndCards() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("ru");
        Folders folders;
        Session session(folders);
        // The kit is proposed to a diver who has none, so the test first makes sure that the
        // equipment is empty.
        QVERIFY(session->equipment().empty());
        OnboardingView view(*session.store);
        click(view, "onb.training.nx");
        click(view, "onb.next");
        click(view, "onb.main.single12");
        click(view, "onb.skip");
        click(view, "onb.mode.rec");
        // A QPointer turns null if the sheet is deleted, so the check tells a living sheet from a
        // closed one.
        QPointer<KitReviewSheet> sheet = view.reviewSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLineEdit*>("kitreview.name")->text(), QString("Мой комплект"));
        // Picking the mode has opened the sheet but not ended the onboarding. That happens after
        // the diver accepts, when the kit and the cards are stored as well.
        QVERIFY(session->guided().duzedurid().showOnboarding());
        click(*sheet, "kitreview.take");
        click(*sheet, "kitreview.accept");
        QCOMPARE(session->equipment().size(), std::size_t{1});
        QCOMPARE(session->equipment()[0].name, std::string("Мой комплект"));
        QVERIFY(!session->certifications().empty());
        QVERIFY(!session->guided().duzedurid().showOnboarding());
    }

    void kitProposalGasFollowsTheChosenDive() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        struct Case {
            const char* mode;
            ostrakel::Gas bottom;
        };
        // A trimix diver who chose no-stop dives is offered no helium on a single cylinder.
        const Case cases[] = {{"rec", ostrakel::Gas::nitrox(32)},
                              {"ocTech", ostrakel::Gas::trimix(21, 35)}};
        // Each case needs folders of its own: the kit accepted in the first would be there in the
        // second, and with a kit present the proposal is not made.
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            OnboardingView view(*session.store);
            click(view, "onb.training.tx");
            click(view, "onb.next");
            click(view, "onb.main.single12");
            click(view, "onb.skip");
            click(view, QString("onb.mode.") + c.mode);
            QPointer<KitReviewSheet> sheet = view.reviewSheet();
            QVERIFY2(sheet, c.mode);
            click(*sheet, "kitreview.take");
            click(*sheet, "kitreview.accept");
            QCOMPARE(session->equipment().size(), std::size_t{1});
            const auto& cylinders = session->equipment()[0].cylinders;
            QCOMPARE(cylinders.size(), std::size_t{1});
            // Training and cylinder are the same in both cases, so the difference between nitrox
            // 32 and trimix 21/35 can come only from the mode.
            QVERIFY2(cylinders[0].gas == c.bottom, c.mode);
        }
    }

    void skippedKitAsksForCards() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        // Both answers are tried. Yes stores the cards and no leaves them empty, while the kit
        // stays unsaved and the onboarding closes either way.
        for (const bool yes : {true, false}) {
            Folders folders;
            Session session(folders);
            OnboardingView view(*session.store);
            click(view, "onb.training.aow");
            click(view, "onb.training.nx");
            click(view, "onb.next");
            click(view, "onb.main.single15");
            click(view, "onb.skip");
            click(view, "onb.mode.rec");
            click(*view.reviewSheet(), "kitreview.skip");
            QPointer<QMessageBox> ask = view.cardsQuestion();
            QVERIFY(ask);
            // Two trainings were ticked, so the text must list them with a comma between.
            QVERIFY(ask->informativeText().contains(", "));
            click(*ask, yes ? "onb.cards.yes" : "onb.cards.no");
            QCOMPARE(session->certifications().empty(), !yes);
            QVERIFY(session->equipment().empty());
            QVERIFY(!session->guided().duzedurid().showOnboarding());
        }
    }

    void existingKitsAndTheSwitchOffApplyAtOnce() {
        LocaleGuard locale;
        // Two separate reasons lead past the sheet and the question: the switch is on but a kit
        // already exists, or the switch is off and there is no kit.
        for (const bool switchOn : {true, false}) {
            Folders folders;
            Session session(folders);
            session->defaults().setBool(ostrakel::Fix181Gate::firstRunKey, switchOn);
            if (switchOn) {
                session->kits().upsertKit(
                    ostrakel::EquipmentKit::captured(ostrakel::PlanInput::sampleTech()), true);
            }
            OnboardingView view(*session.store);
            click(view, "onb.next");
            click(view, "onb.main.single12");
            click(view, "onb.next");
            click(view, "onb.sac.own");
            click(view, "onb.sacB-");
            click(view, "onb.sacB-");
            click(view, "onb.next");
            click(view, "onb.mode.ocTech");
            QVERIFY(!view.reviewSheet() && !view.cardsQuestion());
            QVERIFY(!session->guided().duzedurid().showOnboarding());
            // With the switch off the test has stored no kit itself, so the equipment can be
            // filled only by the interview, which applies its answers at once. With the switch on,
            // the kit from the start is still there.
            QVERIFY(!session->equipment().empty());
        }
    }
};

TREVANOR_QT_MAIN(OnboardingViewTest)
} // namespace trevanor::tests::onboarding_view_test
#include "onboarding_view_test.moc"
