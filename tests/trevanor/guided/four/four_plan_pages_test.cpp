// The four-section plan pages over a real state: the landing page's planners, its last plan and
// continue item, the creation road from circuit and kind to a mode or a multilevel plan (with
// its undo, and a start that cannot save the plan it leaves), and the cave page.
#include "tests/trevanor/guided/guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/four/four_landing.hpp"
#include "trevanor/guided/four/four_parts.hpp"
#include "trevanor/guided/four/four_plan_pages.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/start/plan_start_page.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace trevanor::tests::four_plan_pages_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::ProvMode;

namespace {

/// The pages over a fresh state with the four-section navigation pinned on; every section the
/// pages open is recorded.
struct Rig {
    // The session is built from the folders and the context from the session's store, so the order
    // of these members is also the order in which they must be made.
    Folders folders;
    LocaleGuard locale;
    Session session{folders};
    std::vector<AppSection> opened;
    std::unique_ptr<PlanTabContext> ctx;
    std::unique_ptr<FourPlanPages> pages;

    // Sets English first, since the tests compare English texts, and turns the navigation flag on
    // before the context and the pages exist. The settle at the end lets the first events run
    // before a test looks anything up.
    Rig() {
        ostrakel::I18n::setLanguage("en");
        session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, true);
        // The callback holds this Rig's address and writes to `opened`, so a Rig has to stay where
        // it was built for as long as its context lives.
        ctx = std::make_unique<PlanTabContext>(*session.store,
                                               [this](AppSection s) { opened.push_back(s); });
        pages = std::make_unique<FourPlanPages>(*ctx);
        pages->resize(900, 1400);
        pages->show();
        settle();
    }
    // The pages were built on the context and the context on the session's store, so they go in
    // that order, while the session is still alive.
    ~Rig() {
        pages.reset();
        ctx.reset();
    }
    Store& store() const { return *session.store; }
    const PlanTabState& state() const { return ctx->state(); }
    // processEvents() does not by itself guarantee that objects handed to deleteLater() are
    // destroyed, so their deletion is sent explicitly. Without it a replaced widget could still be
    // found by name next to its successor.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asked anew on each call, because a press may change which page is shown; a widget pointer
    // taken before a press should not be relied on after it.
    QWidget* page() const { return pages->currentPage(); }
    // Looks only below the current page, and gives null when no widget there has both this name
    // and the type W. Tests that use the result directly rely on the widget being there.
    template <class W = QAbstractButton> W* in(const char* name) const {
        return page()->findChild<W*>(QString::fromLatin1(name));
    }
    // A widget that does not exist and one that is hidden both give false. Visibility is judged
    // relative to the pages widget, so a hidden parent in between also counts as hidden.
    bool shows(const char* name) const {
        auto* w = page()->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisibleTo(pages.get());
    }
    /// Presses a button of the page shown, as the mouse does.
    bool press(const char* name) {
        // A hidden button is refused as well as an absent one, so a test cannot walk a road the
        // user could not. The false result lets QVERIFY fail at the line of the caller.
        auto* button = in(name);
        if (!button || !button->isVisibleTo(pages.get())) {
            qWarning("no button %s on the page shown", name);
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        return true;
    }
    /// The data folder cannot take the draft a multilevel plan keeps of the plan it leaves.
    void blockDraft() const { fs::create_directories(folders.file("draft-oc.json") / "x"); }
};

// The samples give a complete plan of either breathing mode. The id is replaced so that several
// plans made from one sample remain different plans in the saved list.
PlanInput plan(const std::string& name, double savedAt, bool ccr = false) {
    PlanInput p = ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    p.id = ostrakel::Uuid::random();
    p.name = name;
    p.savedAt = ostrakel::Date{savedAt};
    return p;
}

QString pageName(const Rig& rig) {
    return rig.page()->objectName();
}

} // namespace

// Qt Test runs each private slot as a test of its own. The tests on the pages build their own Rig,
// so no store or page state passes between them; the language and the units are process-wide, and
// tests that change them put them back or leave that to the next Rig and its guard.
class FourPlanPagesTest : public QObject {
    Q_OBJECT

private slots:
    void recentPlansAreTheFiveNewest() {
        const struct {
            std::vector<double> times;
            std::vector<int> order; // indices into `times`, newest first
        } cases[] = {
            {{}, {}},
            {{10, 30, 20}, {1, 2, 0}},
            {{1, 2, 3, 4, 5}, {4, 3, 2, 1, 0}},
            {{1, 2, 3, 4, 5, 6}, {5, 4, 3, 2, 1}},
            // Equal times keep their stored order.
            {{7, 7, 9, 7, 7, 7, 1}, {2, 0, 1, 3, 4}},
        };
        // Six plans timed 1 to 6 give indices 5, 4, 3, 2, 1, so the oldest drops out. In the last
        // case time 9 at index 2 leads, then come the sevens at 0, 1, 3 and 4; the seven at index
        // 5 is the sixth plan and is cut.
        for (const auto& c : cases) {
            std::vector<PlanInput> saved;
            for (std::size_t i = 0; i < c.times.size(); ++i) {
                // The name carries the plan's index in the input, which is what the expected order
                // is written in.
                saved.push_back(plan(std::to_string(i), c.times[i]));
            }
            const auto recent = FourLanding::recent(saved);
            // The size is compared first because QCOMPARE leaves the test on a mismatch, which
            // keeps the indexing below within `recent`.
            QCOMPARE(recent.size(), c.order.size());
            for (std::size_t i = 0; i < c.order.size(); ++i) {
                QCOMPARE(recent[i].name, std::to_string(c.order[i]));
            }
        }
    }

    void plannerRowsOpenTheirSections() {
        Rig rig;
        QCOMPARE(pageName(rig), QStringLiteral("nav.plan.home.page"));
        const struct {
            const char* row;
            const char* title;
            AppSection section;
        } rows[] = {
            {"nav.planner.noDeco", "No stops (NDL)", AppSection::noDeco},
            {"nav.planner.ocTech", "Open circuit with deco", AppSection::ocTech},
            {"nav.planner.ccr", "Rebreather (CCR)", AppSection::ccr},
            {"nav.planner.gasSet", nullptr, AppSection::gasSet},
            {"nav.planner.caves", "Caves", AppSection::caves},
            {"nav.planner.team", "Team", AppSection::team},
            {"nav.planner.tools", "Calculations", AppSection::tools},
        };
        for (const auto& r : rows) {
            // Emptied for each row, so the comparison after the press demands exactly one opened
            // section and not merely the right one among several.
            rig.opened.clear();
            auto* row = rig.in<FourRowButton>(r.row);
            QVERIFY2(row, r.row);
            QVERIFY2(!row->subtitle().isEmpty(), r.row);
            // A null title in the table skips this check; the row still needs a subtitle and the
            // right section.
            if (r.title) {
                QCOMPARE(row->title(), QString::fromUtf8(r.title));
            }
            QVERIFY(rig.press(r.row));
            QCOMPARE(rig.opened, std::vector<AppSection>{r.section});
            // The pages keep their state when a section opens.
            QCOMPARE(rig.state(), PlanTabState{});
        }
        // The rows run in the card's order, the multilevel ones under their planners.
        auto* card = rig.in<QWidget>("nav.plan.planners");
        // findChildren walks the child lists in order, so this checks the order in which the rows
        // were given to the card, not their positions on screen.
        QStringList order;
        for (auto* row : card->findChildren<FourRowButton*>()) {
            order << row->objectName();
        }
        QCOMPARE(order,
                 (QStringList{"nav.planner.noDeco", "nav.planner.ocTech", "nav.planner.ocMulti",
                              "nav.planner.ccr", "nav.planner.ccrMulti", "nav.planner.gasSet",
                              "nav.planner.caves", "nav.planner.team", "nav.planner.tools"}));
    }

    // Two planners with the same title could not be told apart on the card, and a translation can
    // cause that in one language alone, so each listed language is checked.
    void plannerRowsHaveDistinctTitlesInEveryLanguage() {
        Rig rig;
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            // The language is set directly on I18n here, so the store's signal is emitted by hand
            // to have the pages take up the new words.
            emit rig.store().languageChanged();
            Rig::settle();
            QStringList titles;
            // The card and its rows are looked up again in each language, since a change of
            // language may replace the widgets.
            for (auto* row : rig.in<QWidget>("nav.plan.planners")->findChildren<FourRowButton*>()) {
                titles << row->title();
            }
            // The count comes before the uniqueness check, because an empty or short list would
            // have no duplicates and pass for the wrong reason.
            QCOMPARE(titles.size(), 9);
            // The set drops repeated titles, so equal sizes mean that all are distinct. On failure
            // the message gives the language and the titles.
            QVERIFY2(QSet<QString>(titles.begin(), titles.end()).size() == titles.size(),
                     qPrintable(QStringLiteral("%1: %2").arg(language, titles.join(u'|'))));
        }
        ostrakel::I18n::setLanguage("en");
    }

    void multilevelRowsStartAPlanWithItsUndo() {
        for (const bool ccr : {false, true}) {
            Rig rig;
            // A copy, not a reference: the press replaces the plan in the store, and the old id
            // and level count are needed after the undo.
            const PlanInput before = rig.store().tech();
            QVERIFY(rig.press(ccr ? "nav.planner.ccrMulti" : "nav.planner.ocMulti"));
            QCOMPARE(rig.opened,
                     std::vector<AppSection>{ccr ? AppSection::ccr : AppSection::ocTech});
            // This refers to the store's current plan, so it describes the new plan only until the
            // undo below.
            const PlanInput& made = rig.store().tech();
            QCOMPARE(made.isCCR(), ccr);
            QCOMPARE(made.levels.size(), std::size_t{2});
            // Two levels alone are not enough: the second must be shallower than the first.
            QVERIFY(made.levels[1].depthM < made.levels[0].depthM);
            QVERIFY(rig.store().showUndoMessage());
            // The id shows that the earlier plan itself is back and not a new one resembling it;
            // the level count shows that its content came along.
            rig.store().plans().undoPlanChange();
            QCOMPARE(rig.store().tech().id, before.id);
            QCOMPARE(rig.store().tech().levels.size(), before.levels.size());
        }
    }

    void multilevelRowsOpenNothingWhenThePlanLeftCannotBeKept() {
        for (const char* row : {"nav.planner.ocMulti", "nav.planner.ccrMulti"}) {
            Rig rig;
            // A directory with an entry inside now stands where the draft file belongs, so the
            // draft can be neither written there nor moved over it. It has to be in place before
            // the press, which is when the draft would be kept.
            rig.blockDraft();
            const PlanInput before = rig.store().tech();
            QVERIFY(rig.press(row));
            QVERIFY(rig.opened.empty());
            QCOMPARE(rig.store().tech().id, before.id);
            // The user is told about the refused start, but no undo is offered, as there is no
            // change to take back.
            QVERIFY(rig.store().showMessage());
            QVERIFY(!rig.store().showUndoMessage());
        }
    }

    void editCardShowsTheNewestPlanOnly() {
        Rig rig;
        // No plans and no account: the note asks to sign in; no last-plan row.
        QVERIFY(rig.shows("nav.plan.none"));
        QVERIFY(!rig.shows("nav.plan.last"));
        QVERIFY(!rig.shows("nav.plan.continue"));
        QCOMPARE(rig.in<QLabel>("nav.plan.none")->text(),
                 QStringLiteral("Plans live in your account — sign in to see yours"));

        // The wizard call below replaces the store's plan. This one is put back afterwards, so the
        // cave plan remains only as a copy for the saved list.
        auto vizu = rig.store().tech();
        rig.store().wizard().newVizuWizardPlan(true);
        QVERIFY(rig.store().tech().vizu);
        PlanInput cave = rig.store().tech();
        cave.id = ostrakel::Uuid::random();
        // With no name to show, the row has to describe the plan by its kind and breathing mode,
        // which is what the subtitle check below looks for.
        cave.name = "";
        cave.savedAt = ostrakel::Date{3000};
        rig.store().setTech(vizu);
        // The newest plan, timed 3000, stands second of six, so a row that took the first or the
        // last entry instead of comparing times would fail.
        rig.store().plans().setSaved({plan("Older", 1000), cave, plan("Old CCR", 2000, true),
                                      plan("A", 10), plan("B", 20), plan("C", 30)});
        Rig::settle();
        auto* last = rig.in<FourRowButton>("nav.plan.last");
        QVERIFY(rig.shows("nav.plan.last"));
        QVERIFY(!rig.shows("nav.plan.none"));
        QCOMPARE(last->title(), QStringLiteral("My plans"));
        // A plan's name is shown as it was typed, never read as markup.
        for (const auto* label : last->findChildren<QLabel*>()) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QVERIFY2(last->subtitle().startsWith(QStringLiteral("Caves · CCR · ")),
                 qPrintable(last->subtitle()));
        QCOMPARE(rig.page()->findChildren<FourRowButton*>(QStringLiteral("nav.plan.last")).size(),
                 1);

        // Opening it loads that plan and opens its planner.
        QVERIFY(rig.press("nav.plan.last"));
        // The store held another plan until the press, so the matching id proves that the cave
        // plan was loaded. Its section follows the breathing mode, CCR, and not the fact that it
        // is a cave plan.
        QCOMPARE(rig.store().tech().id, cave.id);
        QCOMPARE(rig.opened, std::vector<AppSection>{AppSection::ccr});

        rig.opened.clear();
        QVERIFY(rig.press("nav.plan.home"));
        QCOMPARE(rig.opened, std::vector<AppSection>{AppSection::plans});
    }

    // The newest plan's row names a plan the planner named as My plans does: saved on a Russian
    // metric screen, it reads in English feet once the units change, a typed name as typed.
    void newestPlanRowNamesAMadeNameInTodaysWords() {
        Rig rig;
        auto cave = ostrakel::Duzedurid::newTree(ProvMode::vizu);
        cave.answers.depth = 30;
        cave.answers.time = 50;
        const ostrakel::DuzeduridContext context(
            ostrakel::PlanSettings{}, ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
        // A made name depends on the process-wide language and units, so both are set for the call
        // and then returned to English and metric, the state the rest of the test starts from.
        const auto nameIn = [&](const char* language, ostrakel::UnitSystem units) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::Units::set(units);
            auto name = ostrakel::PlanCodes::planName(cave, context, ostrakel::PlanCodes::isRu());
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            return QString::fromStdString(name);
        };
        const QString ruMetric = nameIn("ru", ostrakel::UnitSystem::metric);
        const QString enImperial = nameIn("en", ostrakel::UnitSystem::imperial);
        // If the two names were equal, the comparisons below could not tell a translated name from
        // the stored one.
        QVERIFY(ruMetric != enImperial);
        PlanInput made = ostrakel::DuzeduridMapper::input(cave, context);
        made.id = ostrakel::Uuid::random();
        // The Russian metric name is stored as if the plan had been saved on such a screen, while
        // the screen itself is English.
        made.name = ruMetric.toStdString();
        made.savedAt = ostrakel::Date{2000};
        PlanInput typed = made;
        typed.id = ostrakel::Uuid::random();
        typed.name = "Пещера у моста";
        typed.savedAt = ostrakel::Date{1000};
        // The plan with the made name is the newer one, 2000 against 1000, though it stands second
        // in the list.
        rig.store().plans().setSaved({typed, made});
        Rig::settle();
        // Finds the row afresh on each call and gives an empty string when there is none, so the
        // waiting comparisons can poll it even while the row is being replaced.
        const auto title = [&rig] {
            auto* last = rig.in<FourRowButton>("nav.plan.last");
            return last ? last->title() : QString();
        };
        rig.store().kits().setUnits(ostrakel::UnitSystem::imperial);
        // The comparison is repeated with events running until it holds or the time bound passes,
        // so the row need not change at once with the units.
        QTRY_COMPARE_WITH_TIMEOUT(title(), enImperial, workBoundMs);
        QVERIFY2(!title().contains(QString::fromUtf8("м")), qPrintable(title()));
        // The stored name is only read.
        const auto& saved = rig.store().saved();
        // Found by id, as the stored name is the very thing being checked: showing it in other
        // words must not rewrite the saved plan.
        const auto stored = std::find_if(saved.begin(), saved.end(),
                                         [&made](const PlanInput& p) { return p.id == made.id; });
        QVERIFY(stored != saved.end());
        QCOMPARE(QString::fromStdString(stored->name), ruMetric);
        rig.store().kits().setUnits(ostrakel::UnitSystem::metric);

        // A typed name, newest now, stays as typed.
        typed.savedAt = ostrakel::Date{3000};
        // At 3000 the typed plan now passes the made one at 2000. Its Cyrillic name must appear
        // unchanged on an English screen.
        rig.store().plans().setSaved({typed, made});
        QTRY_COMPARE_WITH_TIMEOUT(title(), QString::fromUtf8("Пещера у моста"), workBoundMs);
    }

    void signedInRule() {
        const struct {
            const char* server;
            bool token;
            bool signedIn;
        } cases[] = {{"https://a.example", true, true},
                     {"", true, false},
                     {"https://a.example", false, false}};
        // An account counts as signed in only with both a server and a refresh token; the second
        // and third cases each take one of them away.
        for (const auto& c : cases) {
            ostrakel::SyncAccount account;
            account.server = c.server;
            if (c.token) {
                account.refreshToken = "t";
            }
            QCOMPARE(FourLanding::signedIn(account), c.signedIn);
        }
    }

    void continueItemPrefersTheCaveDraft() {
        Rig rig;
        auto& vm = rig.store().guided().duzedurid();
        // An interview with one answered step is nothing to continue.
        vm.newPlan(ProvMode::ocTech);
        Rig::settle();
        QVERIFY(!FourLanding::continueItem(*rig.ctx));
        QVERIFY(!rig.shows("nav.plan.continue"));
        // One step forward is what turns the new interview into something to continue; the row
        // then names the mode of the interview.
        vm.next(ProvMode::ocTech);
        Rig::settle();
        QVERIFY(rig.shows("nav.plan.continue"));
        QCOMPARE(rig.in<FourRowButton>("nav.plan.continue")->subtitle(),
                 QString::fromStdString(ostrakel::PT::mode(ProvMode::ocTech)));
        QVERIFY(!rig.shows("nav.plan.none"));
        QVERIFY(rig.press("nav.plan.continue"));
        // The interview is resumed inside the plan tab, so its state changes and no section is
        // opened.
        QVERIFY(rig.state().started);
        QVERIFY(rig.opened.empty());

        // A named cave plan that is not saved comes first, in the planner of its breathing mode
        // at the time of the press.
        rig.store().wizard().newVizuWizardPlan(false);
        // The interview from above is still unfinished, so the store now offers two things to
        // continue and the row has to choose the cave plan.
        auto cave = rig.store().tech();
        cave.name = "Ruins of the cistern";
        rig.store().setTech(cave);
        Rig::settle();
        QCOMPARE(rig.in<FourRowButton>("nav.plan.continue")->subtitle(),
                 QStringLiteral("Ruins of the cistern"));
        // Only the breathing mode changes, and nothing is settled between this and the press, so
        // the section must come from the plan as it stands then: CCR, though the cave plan was
        // started without it.
        cave.settings.mode = ostrakel::BreathingMode::ccr;
        rig.store().setTech(cave);
        rig.opened.clear();
        QVERIFY(rig.press("nav.plan.continue"));
        QCOMPARE(rig.opened, std::vector<AppSection>{AppSection::ccr});

        // A name the planner made reads as the lists show it: its gas and the diver's units.
        cave.settings.mode = ostrakel::BreathingMode::oc;
        cave.name = "Tx 45 m";
        // With 32% oxygen and no helium in each cylinder, the "Tx" in the stored name no longer
        // fits the gas, so the shown name must differ from it. That difference is checked first,
        // or the last comparison would prove little.
        for (auto& cylinder : cave.cylinders) {
            cylinder.gas = ostrakel::Gas(0.32, 0);
        }
        rig.store().setTech(cave);
        Rig::settle();
        const PlanInput& shown = rig.store().tech();
        QVERIFY(ostrakel::PlanCodes::shownName(shown) != shown.name);
        QCOMPARE(rig.in<FourRowButton>("nav.plan.continue")->subtitle(),
                 QString::fromStdString(ostrakel::PlanCodes::shownName(shown)));
    }

    void createRoadToASingleLevelMode() {
        // The number is the suffix of the circuit button, 0 for open circuit and 1 for the
        // rebreather, next to the interview mode that the same road must end in.
        const struct {
            int rig;
            ProvMode mode;
        } cases[] = {{0, ProvMode::ocTech}, {1, ProvMode::ccrTech}};
        for (const auto& c : cases) {
            Rig rig;
            QVERIFY(rig.press("nav.plan.create"));
            QCOMPARE(pageName(rig), QStringLiteral("nav.plan.create.page"));
            QVERIFY(!rig.state().pickRig);
            QVERIFY(!rig.shows("nav.new.kind"));
            QVERIFY(!rig.shows("nav.new.level"));

            // Kept in a variable because constData() points into it, and the name is used for
            // several lookups below.
            const QByteArray option = "nav.new.rig." + QByteArray::number(c.rig);
            QVERIFY(rig.press(option.constData()));
            QVERIFY(rig.in<FourRowButton>(option.constData())->isChecked());
            // The picked option is marked twice, by its checked state and by the tick in its
            // title; the other option must not be checked.
            QVERIFY(rig.in<FourRowButton>(option.constData())->title().startsWith("✓ "));
            QVERIFY(!rig.in<FourRowButton>(c.rig ? "nav.new.rig.0" : "nav.new.rig.1")->isChecked());
            QVERIFY(rig.shows("nav.new.kind"));
            // No-stop dives are offered for open circuit only.
            QCOMPARE(rig.shows("nav.new.kind.0"), c.rig == 0);
            QVERIFY(rig.shows("nav.new.kind.1") && rig.shows("nav.new.kind.2"));
            // Pressing the picked option again keeps it picked.
            QVERIFY(rig.press(option.constData()));
            QVERIFY(rig.in<FourRowButton>(option.constData())->isChecked());

            QVERIFY(rig.press("nav.new.kind.1"));
            // The kind is stored by its button number. Choosing it swaps the kind step for the
            // level step, so just one of the two is on the page.
            QCOMPARE(rig.state().pickKind, std::optional<int>{1});
            QVERIFY(!rig.shows("nav.new.kind"));
            QVERIFY(rig.shows("nav.new.level"));
            QCOMPARE(rig.in<FourRowButton>("nav.new.level.multi")->subtitle(),
                     c.rig ? QStringLiteral("Rebreather: levels by depth and time, "
                                            "decompression calculation")
                           : QStringLiteral("Levels by depth and time, decompression "
                                            "calculation"));

            QVERIFY(rig.press("nav.new.level.one"));
            QCOMPARE(rig.store().guided().duzedurid().activeMode(), std::optional{c.mode});
            // Everything but `picked` is at its default here, so comparing whole states also
            // proves that the circuit and kind choices were cleared and the creation page was
            // left.
            PlanTabState expected;
            expected.picked = true;
            QCOMPARE(rig.state(), expected);
            QVERIFY(rig.opened.empty());
        }
    }

    void createStepsGoBack() {
        Rig rig;
        QVERIFY(rig.press("nav.plan.create"));
        QVERIFY(rig.press("nav.new.rig.0"));
        QVERIFY(rig.press("nav.new.kind.1"));
        // Switching the circuit at the level step brings the kind step back.
        QVERIFY(rig.press("nav.new.rig.1"));
        QCOMPARE(rig.state().pickRig, std::optional{PickRig::rebreather});
        QVERIFY(!rig.state().pickKind);
        QVERIFY(rig.shows("nav.new.kind") && !rig.shows("nav.new.level"));

        QVERIFY(rig.press("nav.new.kind.1"));
        // Each back button undoes one choice: this one clears the kind and returns to the kind
        // step, and the next clears the circuit, which hides both later steps.
        QVERIFY(rig.press("nav.new.level.back"));
        QVERIFY(!rig.state().pickKind);
        QVERIFY(rig.shows("nav.new.kind"));
        QVERIFY(rig.press("nav.new.back"));
        QVERIFY(!rig.state().pickRig);
        QVERIFY(!rig.shows("nav.new.kind") && !rig.shows("nav.new.level"));

        // Back to the landing page keeps the choices; the hero clears the circuit.
        QVERIFY(rig.press("nav.new.rig.0"));
        QVERIFY(rig.press("nav.new.kind.1"));
        // Leaving by the page's own back button differs from the step buttons: the kind is still
        // stored on the landing page, and only pressing create again drops the circuit.
        QVERIFY(rig.press("nav.back"));
        QCOMPARE(pageName(rig), QStringLiteral("nav.plan.home.page"));
        QCOMPARE(rig.state().pickKind, std::optional<int>{1});
        QVERIFY(rig.press("nav.plan.create"));
        QVERIFY(!rig.state().pickRig);
        QVERIFY(!rig.shows("nav.new.kind") && !rig.shows("nav.new.level"));
        QVERIFY(rig.opened.empty());
    }

    void createRoadToAMultilevelPlan() {
        for (const bool ccr : {false, true}) {
            Rig rig;
            QVERIFY(rig.press("nav.plan.create"));
            QVERIFY(rig.press(ccr ? "nav.new.rig.1" : "nav.new.rig.0"));
            QVERIFY(rig.press("nav.new.kind.1"));
            QVERIFY(rig.press("nav.new.level.multi"));
            QCOMPARE(rig.opened,
                     std::vector<AppSection>{ccr ? AppSection::ccr : AppSection::ocTech});
            QCOMPARE(rig.store().tech().levels.size(), std::size_t{2});
            QCOMPARE(rig.store().tech().isCCR(), ccr);
            PlanTabState expected;
            // Unlike the single-level road, this one stays on the creation page while a planner
            // section opens. The choices are cleared, so the page starts over when the user
            // returns.
            expected.fourPage = FourPage::create;
            QCOMPARE(rig.state(), expected);
        }
        // A start that cannot keep the plan it leaves changes nothing and opens nothing.
        Rig rig;
        rig.blockDraft();
        QVERIFY(rig.press("nav.plan.create"));
        QVERIFY(rig.press("nav.new.rig.1"));
        QVERIFY(rig.press("nav.new.kind.1"));
        // A copy taken just before the press, with circuit and kind picked, so that the comparison
        // after it covers the whole state.
        const PlanTabState before = rig.state();
        const auto id = rig.store().tech().id;
        QVERIFY(rig.press("nav.new.level.multi"));
        QCOMPARE(rig.state(), before);
        QVERIFY(rig.opened.empty());
        QCOMPARE(rig.store().tech().id, id);
        QVERIFY(rig.shows("nav.new.level"));
    }

    void noStopAndCaveKinds() {
        {
            // The braces end this Rig before the second one starts, so the two never exist
            // together.
            Rig rig;
            QVERIFY(rig.press("nav.plan.create"));
            QVERIFY(rig.press("nav.new.rig.0"));
            QVERIFY(rig.press("nav.new.kind.0"));
            // A no-stop dive has no level step: the kind alone starts the interview.
            QCOMPARE(rig.store().guided().duzedurid().activeMode(), std::optional{ProvMode::rec});
            PlanTabState expected;
            expected.picked = true;
            QCOMPARE(rig.state(), expected);
        }
        Rig rig;
        QVERIFY(rig.press("nav.plan.create"));
        QVERIFY(rig.press("nav.new.rig.1"));
        QVERIFY(rig.press("nav.new.kind.2"));
        // The cave kind skips the level step too, but leads to a page of its own with the start
        // page for that mode.
        QCOMPARE(rig.store().guided().duzedurid().activeMode(), std::optional{ProvMode::vizu});
        QCOMPARE(rig.state().fourPage, FourPage::vizu);
        QCOMPARE(pageName(rig), QStringLiteral("nav.plan.vizu.page"));
        auto* start = rig.page()->findChild<PlanStartPage*>();
        QVERIFY(start && start->isVisibleTo(rig.pages.get()));
        QCOMPARE(start->mode(), ProvMode::vizu);
        // Back on the creation page the circuit is still picked, so the kind step shows.
        QVERIFY(rig.press("nav.back"));
        QCOMPARE(pageName(rig), QStringLiteral("nav.plan.create.page"));
        QVERIFY(rig.shows("nav.new.kind"));
        // Going back also takes away `picked`, so the tab no longer counts the cave start as
        // chosen.
        QVERIFY(!rig.state().picked);
        QVERIFY(rig.opened.empty());
    }

    void russianTexts() {
        Rig rig;
        // The Rig's constructor sets English, so the switch can only come after it, and it needs
        // the signal below to reach pages already built.
        ostrakel::I18n::setLanguage("ru");
        emit rig.store().languageChanged();
        Rig::settle();
        QCOMPARE(rig.in<FourRowButton>("nav.plan.create")->title(),
                 QStringLiteral("Создать план погружения"));
        QCOMPARE(rig.in<FourRowButton>("nav.planner.tools")->title(), QStringLiteral("Расчёты"));
        QVERIFY(rig.press("nav.plan.create"));
        QVERIFY(rig.press("nav.new.rig.0"));
        // The tick is put before the translated title, so a picked option must show both together.
        QCOMPARE(rig.in<FourRowButton>("nav.new.rig.0")->title(),
                 QStringLiteral("✓ Открытый контур"));
        QCOMPARE(rig.in<FourRowButton>("nav.new.kind.0")->title(),
                 QStringLiteral("Без остановок (NDL)"));
        QCOMPARE(rig.in<FourRowButton>("nav.new.kind.2")->title(), QStringLiteral("Пещера"));
    }
};

TREVANOR_QT_MAIN(FourPlanPagesTest)

} // namespace trevanor::tests::four_plan_pages_test

#include "four_plan_pages_test.moc"
