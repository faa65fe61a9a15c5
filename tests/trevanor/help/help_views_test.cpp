// In-place help: information buttons inside and outside a help screen, the help card with its
// sources, impact and glossary, help tips, the why block and the manual's card links.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/help/help_card.hpp"
#include "trevanor/help/help_debug.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_ui.hpp"
#include "trevanor/help/help_why_block.hpp"
#include "trevanor/help/manual_window.hpp"
#include "trevanor/tech/tech_planner_view.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::help_views_test {

using namespace trevanor;
using ostrakel::HelpText::Mode;

namespace {

// Turns the std::string texts of the catalogue into the QString the labels give, so QCOMPARE sees
// equal types.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

template <class Pred> bool waitFor(Pred ready, int timeoutMs = workBoundMs) {
    return waitUntil(ready, timeoutMs);
}

// Switches the interface language for one scope. A failed QVERIFY leaves the test by return, and
// the destructor still restores the language, so later tests keep the English set in initTestCase.
struct Language {
    // The old language is read in the initialiser list, before the body changes it.
    explicit Language(const char* code) : saved(ostrakel::I18n::language()) {
        ostrakel::I18n::setLanguage(code);
    }
    ~Language() { ostrakel::I18n::setLanguage(saved); }
    std::string saved;
};

// Input made for the edge cases of the why block: the first item names deco_ppo2 twice and so has
// two distinct drivers among three entries, the second has no drivers at all.
ostrakel::HelpWhy::Chain chain() {
    using L = ostrakel::VizuVerdict::Level;
    using K = ostrakel::HelpWhy::Kind;
    return {
        .level = L::yellow,
        .items = {{K::cns, "CNS is high.", {"deco_ppo2", "bottom_ppo2", "deco_ppo2"}, L::yellow},
                  {K::ok, "Gas is enough.", {}, L::unknown}}};
}

} // namespace

// Tests that need a screen attach one to a plain host widget; cards and the why block are also
// built alone. Child widgets are looked up by object name, so those names are part of what these
// tests fix.
class HelpViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        // Read once per process: set before any help view asks.
        qputenv("TREVANOR_HELP_SHOW", "card:depth");
    }

    // The launch hook opens the named card 2.5 s after its button shows, once per run; a button
    // gone before then opens nothing.
    void launchHookOpensTheNamedCardOnce() {
        QCOMPARE(HelpDebug::show(), std::string("card:depth"));
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* button = new HelpInfo("depth", &host);
        row->addWidget(button);
        auto* screen = HelpScreen::attach(&host, {"tech.oc"}, Mode::oc, std::nullopt);
        // Hidden within the delay: the hook is called off and opens nothing.
        HelpDebug::launchDelay() = std::chrono::hours(1);
        host.show();
        // With a delay of an hour the hook cannot fire during the check, so the pending state is
        // sure to be seen before the host is hidden.
        QTRY_VERIFY(button->launchPending());
        host.hide();
        QVERIFY(!button->launchPending());
        QVERIFY(!screen->card());
        QVERIFY(!HelpDebug::cardShown());

        // The cancelled start has not used up the one opening of this run, so showing the same
        // host again starts the hook, now after 100 ms.
        HelpDebug::launchDelay() = std::chrono::milliseconds(100);
        host.show();
        QTRY_VERIFY(screen->card() != nullptr);
        QCOMPARE(screen->card()->id(), std::string("depth"));
        QVERIFY(HelpDebug::cardShown());

        // Once per run: a second button of the same name never starts the hook.
        QWidget other;
        auto* otherRow = new QHBoxLayout(&other);
        auto* otherButton = new HelpInfo("depth", &other);
        otherRow->addWidget(otherButton);
        auto* otherScreen = HelpScreen::attach(&other, {"tech.oc"}, Mode::oc, std::nullopt);
        other.show();
        QTRY_VERIFY(otherButton->isVisible());
        // cardShown() is already true for the process, so this button does not even start waiting.
        // The two hosts have separate screens, and the second one's stays without a card.
        QVERIFY(!otherButton->launchPending());
        QVERIFY(!otherScreen->card());
        // The delay is one value shared by the whole process; later tests get back the usual 2.5
        // s.
        HelpDebug::launchDelay() = std::chrono::milliseconds(2500);
    }

    void screenParamsAndEditorScreens() {
        // An empty list and an unknown screen both give an empty set, not an error.
        QVERIFY(HelpUI::params({}).empty());
        QVERIFY(HelpUI::params({"no.such.screen"}).empty());
        const auto oc = HelpUI::params({"tech.oc"});
        QVERIFY(oc.contains("depth"));
        auto ccr = ostrakel::PlanInput::sampleCCR();
        QCOMPARE(HelpUI::editorScreens(ccr), std::vector<std::string>{"tech.ccr"});
        QCOMPARE(HelpUI::editorScreens(ostrakel::PlanInput::sampleTech()),
                 std::vector<std::string>{"tech.oc"});
        QVERIFY(HelpUI::hasImpact("depth", Mode::oc));
        QVERIFY(!HelpUI::hasImpact("no_such_param", Mode::oc));
    }

    // The button shows only where the screen lists its parameter, and then opens the card in
    // the screen's one sheet, in the interface language.
    void infoButtonOpensTheCardInTheScreensSheet() {
        const Language german("de");
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* listed = new HelpInfo("depth", &host);
        auto* unlisted = new HelpInfo("no_such_param", &host);
        row->addWidget(listed);
        row->addWidget(unlisted);
        // isVisibleTo(&host) tells whether the button would show if the host did, so it can be
        // asked before host.show(). Without an attached screen the answer is no.
        QVERIFY(!listed->isVisibleTo(&host));

        HelpScreen::attach(&host, {"tech.oc"}, Mode::oc, ostrakel::PlanInput::sampleTech());
        host.show();
        QVERIFY(listed->isVisible());
        QVERIFY(!unlisted->isVisibleTo(&host));
        // A button added later inside the screen finds it by itself.
        auto* late = new HelpInfo("water", &host);
        row->addWidget(late);
        QVERIFY(late->isVisibleTo(&host));

        QTest::mouseClick(listed, Qt::LeftButton);
        auto* screen = HelpScreen::of(listed);
        QVERIFY(screen && screen->card());
        auto* card = screen->card();
        // Fetched in German by its code, not through the current language, so the comparison fails
        // if the card falls back to another language.
        const auto expected = ostrakel::HelpText::Catalog::shared().card("depth", "de");
        QVERIFY(expected);
        QCOMPARE(card->findChild<QLabel*>("help.card.title")->text(), q(expected->title));
        QCOMPARE(card->findChild<QLabel*>("help.card.what")->text(), q(expected->what));
        QCOMPARE(card->findChild<QPushButton*>("help.card.close")->text(),
                 q(ostrakel::HelpText::textIn("de", "ui.close")));

        // A second card replaces the first: one sheet per screen.
        QPointer<HelpCardView> first(card);
        QTest::mouseClick(late, Qt::LeftButton);
        QVERIFY(screen->card() && screen->card()->id() == "water");
        // The old card may be deleted or only hidden. QPointer turns null on deletion, which keeps
        // the second half of the condition from touching a dead widget.
        QVERIFY(waitFor([&] { return !first || !first->isVisible(); }));
    }

    void infoButtonOutsideAScreenIsHidden() {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* button = new HelpInfo("depth", &host);
        layout->addWidget(button);
        host.show();
        // The host is visible here, so what hides the button is the missing screen alone.
        QVERIFY(!button->isVisible());
        QVERIFY(!HelpScreen::of(button));
    }

    void cardSections() {
        struct Case {
            const char* id;
            bool withPlan;
            bool sources;
            bool impact;
        };
        // The same card without and with a plan shows that the impact block depends on the plan;
        // water against depth shows that the sources heading depends on the card.
        const Case cases[] = {
            {"depth", false, false, false},
            {"depth", true, false, true},
            {"water", false, true, false},
        };
        for (const auto& c : cases) {
            std::optional<ostrakel::PlanInput> plan;
            if (c.withPlan) {
                plan = ostrakel::PlanInput::sampleTech();
            }
            HelpCardView card(c.id, Mode::oc, plan);
            const auto text = ostrakel::HelpText::Catalog::shared().card(c.id, "en");
            QVERIFY(text);
            bool sourcesHeading = false;
            for (auto* heading : card.findChildren<HelpHeading*>()) {
                // Headings are told apart by their text; |= keeps an earlier match when later
                // headings differ.
                sourcesHeading |= heading->text() == q(ostrakel::HelpText::text("ui.src"));
            }
            QCOMPARE(sourcesHeading, c.sources);
            QCOMPARE(card.impact() != nullptr && card.impact()->isVisibleTo(&card), c.impact);
            if (c.impact) {
                // The impact is worked out in the background, so its text is final only once
                // working() turns false.
                QVERIFY(waitFor([&] { return !card.impact()->working(); }));
                QVERIFY(card.impact()->announced().startsWith(
                    q(ostrakel::HelpText::text("ui.impact")) + ". "));
                // Either outcome passes: the base label exists, or the announced text contains the
                // ui.impact_na string.
                QVERIFY(card.findChild<QLabel*>("help.card.impact.base") ||
                        card.impact()->announced().contains(
                            q(ostrakel::HelpText::text("ui.impact_na"))));
            }
        }
    }

    void impactFollowsTheLanguageWhenShownAgain() {
        HelpCardView card("depth", Mode::oc, ostrakel::PlanInput::sampleTech());
        card.show();
        QVERIFY(waitFor([&] { return !card.impact()->working(); }));
        const QString english = card.impact()->announced();
        {
            const Language german("de");
            // Hiding and showing is the step that makes the card take up the new language; the
            // test asks nothing of a card that stays open.
            card.hide();
            card.show();
            QVERIFY(waitFor([&] { return !card.impact()->working(); }));
            QVERIFY(card.impact()->announced().startsWith(
                q(ostrakel::HelpText::textIn("de", "ui.impact")) + ". "));
            QVERIFY(card.impact()->announced() != english);
        }
    }

    void closingTheCardWhileTheImpactRunsIsSafe() {
        auto* card = new HelpCardView("depth", Mode::oc, ostrakel::PlanInput::sampleTech());
        // Makes sure a calculation is under way; otherwise the deletion that follows would not
        // meet the case under test.
        QVERIFY(card->impact() && card->impact()->working());
        delete card;
        QVERIFY(poolDrained());
    }

    void glossaryLinkOpensInsideTheCardAndBackReturns() {
        HelpCardView card("depth", Mode::oc, std::nullopt);
        card.show();
        const auto text = ostrakel::HelpText::Catalog::shared().card("depth", "en");
        QVERIFY(text && !text->glossary.empty());
        // Term buttons carry the glossary entry in their object name. The first entry is enough,
        // and the check above keeps front() from being called on an empty list.
        auto* link = card.findChild<QPushButton*>(q("help.card.term." + text->glossary.front()));
        QVERIFY(link);
        link->click();
        auto* glossary = card.findChild<QWidget*>("help.card.glossary");
        QVERIFY(glossary && glossary->isVisible());
        card.findChild<QPushButton*>("help.card.back")->click();
        QVERIFY(card.findChild<QLabel*>("help.card.title")->isVisible());
    }

    void unknownCardIsEmptyWithItsCloseButton() {
        HelpCardView card("no_such_param", Mode::oc, std::nullopt);
        // An unknown id builds no title label at all, yet the card still has the button that
        // closes it.
        QVERIFY(!card.findChild<QLabel*>("help.card.title"));
        QVERIFY(card.findChild<QPushButton*>("help.card.close"));
    }

    void tipOpensAndClosesItsPopover() {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* tip = new HelpTip("Title", "The tip's text.", &host);
        layout->addWidget(tip);
        host.show();
        tip->click();
        QVERIFY(tip->popover() && tip->popover()->isVisible());
        QCOMPARE(tip->popover()->findChild<QLabel*>("help.tip.text")->text(),
                 QString("The tip's text."));
        tip->popover()->findChild<QPushButton*>("help.tip.close")->click();
        // After the close button popover() itself has to become null. After Escape, below, a
        // popover that still exists but is hidden passes too, and the null test comes first so
        // that isVisible() is not called on null.
        QVERIFY(waitFor([&] { return !tip->popover(); }));
        // Escape closes it as well.
        tip->click();
        QVERIFY(tip->popover() && tip->popover()->isVisible());
        QTest::keyClick(tip->popover(), Qt::Key_Escape);
        QVERIFY(waitFor([&] { return !tip->popover() || !tip->popover()->isVisible(); }));
        QCOMPARE(tip->accessibleName(),
                 q(ostrakel::I18n::text(ostrakel::TextId{401})) + QString("Title"));
    }

    void whyBlock() {
        HelpWhyBlock block("help.why");
        QVERIFY(block.isHidden());
        // A chain without items gives nothing to explain, so a level alone does not bring the
        // block up.
        block.setChain(ostrakel::HelpWhy::Chain{.level = ostrakel::VizuVerdict::Level::green});
        QVERIFY(block.isHidden());

        block.setChain(chain());
        block.show();
        QVERIFY(block.isVisible());
        auto* toggle = block.findChild<QPushButton*>("help.why.toggle");
        QVERIFY(toggle && toggle->text().startsWith("▸ "));
        // Items are built on opening: while the block is closed they do not exist, which is why
        // these checks use findChild and not visibility.
        QVERIFY(!block.findChild<QWidget*>("help.why.item.0"));
        toggle->click();
        QVERIFY(toggle->text().startsWith("▾ "));
        QVERIFY(block.findChild<QWidget*>("help.why.item.0"));
        QVERIFY(block.findChild<QWidget*>("help.why.item.1"));
        // A parameter named twice has one button; an item without drivers has no row for them.
        QCOMPARE(block.findChildren<QPushButton*>("help.why.param.deco_ppo2").size(), 1);
        QCOMPARE(
            block.findChildren<QPushButton*>(QRegularExpression("^help\\.why\\.param\\.")).size(),
            2);
        // A new chain keeps the block open.
        auto other = chain();
        // Drops the item without drivers, so the new chain has item 0 only and item 1 must be gone
        // from the open block.
        other.items.pop_back();
        block.setChain(other);
        QVERIFY(block.isOpen());
        QVERIFY(!block.findChild<QWidget*>("help.why.item.1"));
        // The toggle found before setChain is used again: the block keeps this button when it
        // rebuilds its items.
        toggle->click();
        QVERIFY(!block.findChild<QWidget*>("help.why.item.0"));
    }

    void whyDriverOpensItsCard() {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* block = new HelpWhyBlock("help.why", &host);
        layout->addWidget(block);
        auto* screen = HelpScreen::attach(&host, {"tech.oc"}, Mode::oc, std::nullopt);
        block->setChain(chain());
        // The driver buttons are created after the screen was attached, so they have to find it on
        // their own.
        block->setOpen(true);
        host.show();
        block->findChild<QPushButton*>("help.why.param.bottom_ppo2")->click();
        QVERIFY(screen->card() && screen->card()->id() == "bottom_ppo2");
    }

    // The planner declares its help: the form's buttons open their cards in its one sheet, and
    // the form's tips open their popovers.
    void plannerFormHelp() {
        tests::Folders folders;
        tests::Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        view.resize(1400, 900);
        view.show();
        auto* role = view.findChild<HelpInfo*>("help.info.gas_role");
        QVERIFY(role && !role->isHidden());
        int fieldButtons = 0;
        for (auto* button : view.findChildren<HelpInfo*>()) {
            // Counts the buttons that are not hidden; a button whose parameter the planner's
            // screen does not list is in the form but hidden.
            fieldButtons += button->isHidden() ? 0 : 1;
        }
        QVERIFY(fieldButtons > 3);
        settleLayouts();
        QDir().mkpath(QDir::currentPath() + "/help_snapshots");
        view.grab().save(QDir::currentPath() + "/help_snapshots/en-planner.png");
        role->click();
        auto* screen = HelpScreen::of(&view);
        QVERIFY(screen && screen->card() && screen->card()->id() == "gas_role");
        // Reads as an implication: where gas_role has an impact, the card must have the block;
        // where it has none, nothing is asked.
        QVERIFY(screen->card()->impact() || !HelpUI::hasImpact("gas_role", Mode::oc));
        auto* tip = view.findChild<HelpTip*>("plan.levels.tip");
        QVERIFY(tip);
        QVERIFY(tip->accessibleName().endsWith(tip->text()));

        // A rebreather plan changes the screen's parameters: a button for a parameter only the
        // rebreather screen lists appears.
        session->setTech(ostrakel::PlanInput::sampleCCR());
        QVERIFY(session.settled());
        QCOMPARE(screen->mode(), Mode::ccr);
        const auto ccr = HelpUI::params({"tech.ccr"});
        for (auto* button : view.findChildren<HelpInfo*>()) {
            // Checked both ways for each button: one the rebreather screen lists must be shown,
            // and one it does not list must be hidden, even if the earlier plan showed it.
            QCOMPARE(!button->isHidden(), ccr.contains(button->id()));
        }
    }

    void snapshotsOfTheCard() {
        const QString dir = QDir::currentPath() + "/help_snapshots";
        QDir().mkpath(dir);
        for (const char* language : {"en", "de"}) {
            const Language scope(language);
            HelpCardView card("water", Mode::oc, ostrakel::PlanInput::sampleTech());
            card.show();
            // Waits for the finished impact so that the picture does not catch the card in
            // mid-calculation.
            QVERIFY(waitFor([&] { return card.impact() && !card.impact()->working(); }));
            settleLayouts();
            const QImage shot = card.grab().toImage();
            QVERIFY(!shot.isNull());
            shot.save(dir + QString("/%1-card.png").arg(language));
        }
    }

    void manualCardLinkOpensTheCard() {
        ManualWindow window(true);
        window.show();
        QVERIFY(window.openChapter("first_plan"));
        // The link's object name carries the card id, while its visible text is the card's title.
        auto* link = window.findChild<QPushButton*>("manual.card.depth");
        QVERIFY(link);
        QCOMPARE(link->text(), q(ostrakel::HelpText::Catalog::shared().card("depth", "en")->title));
        link->click();
        // The window itself gives access to the card here; the test attaches no HelpScreen.
        QVERIFY(window.card() && window.card()->id() == "depth");
        QVERIFY(window.card()->isVisible());
        // The manual gives no plan: no impact block.
        QVERIFY(!window.card()->impact());
    }
};

TREVANOR_QT_MAIN(HelpViewsTest)
} // namespace trevanor::tests::help_views_test
#include "help_views_test.moc"
