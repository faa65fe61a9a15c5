// The three-action menu over a real state: its pages and the way back, where every item leads,
// the multilevel plan that could not be started, the guide item, the atlas sheet, the manual
// button and the titles of items without a text key.
#include "../guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/start/menu_three_actions.hpp"
#include "trevanor/help/manual_window.hpp"

#include "ostrakel/docs/menu_three_actions.hpp"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>

#include <vector>

namespace trevanor::tests::menu_three_actions_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace M3 = ostrakel::MenuThreeActions;

namespace {

// Members are built in the order written: the session takes the folders, and the context takes the
// session's store and a callback that appends to went, so each must stand above whatever uses it.
// Opening a section only records it here, which lets a test compare went with the exact list of
// sections asked for. The callback holds this, so a Pane has to stay where it was built.
struct Pane {
    Folders folders;
    Session session{folders};
    std::vector<AppSection> went;
    PlanTabContext ctx{*session.store, [this](AppSection s) { went.push_back(s); }};
};

/// The object names of the menu's buttons, top to bottom as laid out.
QStringList shownIds(MenuThreeActions& menu) {
    QStringList ids;
    // The page shown is the widget inside the scroll area. Without either, the list stays empty
    // and the caller's comparison fails with a readable difference instead of a crash.
    auto* scroll = menu.findChild<QScrollArea*>();
    if (!scroll || !scroll->widget()) {
        return ids;
    }
    // Buttons lying directly on the page are taken first, then those one level down in each holder
    // widget. The list matches the order on screen only while the loose buttons stand above the
    // grouped ones. Deeper buttons are not collected, so another level of nesting would need a
    // change here.
    auto buttons = scroll->widget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    for (auto* holder : scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        buttons += holder->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    }
    for (auto* button : buttons) {
        ids << button->objectName();
    }
    return ids;
}

// Finds the button by its object name at the moment of the click, so no pointer is kept over a
// page change that may replace the buttons. A missing button is reported under its name, but
// QVERIFY2 returns from this helper only, and the calling test goes on to its own checks.
void click(QWidget& root, const QString& name) {
    auto* button = root.findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The scroll area is named after the page it holds, so this tells which page is drawn, while
// menuPage in the state tells which one is asked for. The tests check both sides.
QString scrollName(MenuThreeActions& menu) {
    return menu.findChild<QScrollArea*>()->objectName();
}

} // namespace

class MenuThreeActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Titles are compared as English text below, so the language is fixed before the first test
    // runs.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void pagesAndTheWayBack() {
        Pane pane;
        MenuThreeActions menu(pane.ctx);
        QCOMPARE(scrollName(menu), QStringLiteral("menu3.home"));
        // The order counts as well as the names: QStringList compares item by item, so moving a
        // button in the menu fails here just as removing one does.
        QCOMPARE(shownIds(menu), (QStringList{"menu3.plan", "menu3.gases", "menu3.plans",
                                              "menu3.atlas", "menu3.log", "menu3.tools",
                                              "menu3.manual", "menu3.profile", "menu3.settings"}));
        QCOMPARE(menu.findChild<QLabel*>("menu3.more")->text(), QStringLiteral("More"));

        click(menu, "menu3.plan");
        QCOMPARE(pane.ctx.state().menuPage, MenuThreePage::plan);
        QCOMPARE(scrollName(menu), QStringLiteral("menu3.plan"));
        QCOMPARE(shownIds(menu),
                 (QStringList{"menu3.back", "menu3.rec", "menu3.tech", "menu3.ccr", "menu3.vizu"}));
        // The technical page is two steps deep, so back has to be pressed twice: the first press
        // returns to the plan page, the second to home. A back button that went straight home
        // would fail at the first check.
        click(menu, "menu3.tech");
        QCOMPARE(shownIds(menu), (QStringList{"menu3.back", "menu3.single", "menu3.multi"}));
        click(menu, "menu3.back");
        QCOMPARE(pane.ctx.state().menuPage, MenuThreePage::plan);
        click(menu, "menu3.back");
        QCOMPARE(pane.ctx.state().menuPage, MenuThreePage::home);

        // The account page lists six rows (never the cards) and goes back home, not to tools.
        click(menu, "menu3.tools");
        click(menu, "menu3.account");
        QCOMPARE(scrollName(menu), QStringLiteral("menu3.account"));
        QCOMPARE(shownIds(menu),
                 (QStringList{"menu3.back", "menu3.a.profile", "menu3.a.trips", "menu3.a.sites",
                              "menu3.a.import", "menu3.a.settings", "menu3.a.about"}));
        click(menu, "menu3.back");
        QCOMPARE(pane.ctx.state().menuPage, MenuThreePage::home);
        // All the clicks so far only turned pages, so no section may have been asked for.
        QVERIFY(pane.went.empty());

        // The page lives in the pane's state: a new menu shows the page left.
        pane.ctx.update([](PlanTabState& s) { s.menuPage = MenuThreePage::tools; });
        MenuThreeActions again(pane.ctx);
        QCOMPARE(scrollName(again), QStringLiteral("menu3.tools"));
    }

    // Runs through a table of items on one menu. The items for the multilevel plan, the guide, the
    // atlas and the manual are left out because they do more than open a section or open none;
    // each has its own test below. A new item that merely opens a section belongs in this table.
    void everyItemLeadsToItsSection() {
        struct Case {
            // The page that must be shown first, as an item's button can be clicked only on its
            // own page.
            MenuThreePage page;
            const char* id;
            AppSection section;
        };
        const Case cases[] = {
            {MenuThreePage::home, "menu3.gases", AppSection::gasSet},
            {MenuThreePage::home, "menu3.plans", AppSection::plans},
            {MenuThreePage::home, "menu3.log", AppSection::log},
            {MenuThreePage::home, "menu3.profile", AppSection::profile},
            {MenuThreePage::home, "menu3.settings", AppSection::settings},
            {MenuThreePage::plan, "menu3.rec", AppSection::noDeco},
            {MenuThreePage::plan, "menu3.ccr", AppSection::ccr},
            {MenuThreePage::plan, "menu3.vizu", AppSection::caves},
            {MenuThreePage::tech, "menu3.single", AppSection::ocTech},
            {MenuThreePage::tools, "menu3.team", AppSection::team},
            {MenuThreePage::tools, "menu3.calc", AppSection::tools},
            {MenuThreePage::account, "menu3.a.profile", AppSection::profile},
            {MenuThreePage::account, "menu3.a.trips", AppSection::trips},
            {MenuThreePage::account, "menu3.a.sites", AppSection::sites},
            {MenuThreePage::account, "menu3.a.import", AppSection::importDives},
            {MenuThreePage::account, "menu3.a.settings", AppSection::settings},
            {MenuThreePage::account, "menu3.a.about", AppSection::about},
        };
        Pane pane;
        MenuThreeActions menu(pane.ctx);
        for (const Case& c : cases) {
            // The page is set through the state instead of by clicking towards it. The button is
            // looked up right after this call with no event loop in between, so the menu has to
            // redraw within the update itself.
            pane.ctx.update([&c](PlanTabState& s) { s.menuPage = c.page; });
            // Cleared for each row, so that the comparison below proves one section and no more
            // was opened by this click.
            pane.went.clear();
            click(menu, c.id);
            QCOMPARE(pane.went, std::vector<AppSection>{c.section});
            // Opening a section leaves the page as it was.
            QCOMPARE(pane.ctx.state().menuPage, c.page);
        }
        // The card target, never listed, still opens the profile.
        pane.went.clear();
        // No button leads to this screen, so open() is called directly, the same target an item
        // would carry.
        menu.open(M3::Screen::certifications);
        QCOMPARE(pane.went, std::vector<AppSection>{AppSection::profile});
    }

    void aMultilevelPlanOpensThePlannerOnlyWhenStarted() {
        Pane pane;
        MenuThreeActions menu(pane.ctx);
        pane.ctx.update([](PlanTabState& s) { s.menuPage = MenuThreePage::tech; });
        // A copy of the plan before the click. The new plan is expected to have one level more
        // than this one.
        const auto left = pane.session->tech();
        click(menu, "menu3.multi");
        QCOMPARE(pane.went, std::vector<AppSection>{AppSection::ocTech});
        QCOMPARE(pane.session->tech().levels.size(), left.levels.size() + 1);

        // The plan left cannot be kept: no plan, no section.
        pane.session->undoPlanChange();
        // A folder with something in it now stands under the name of the draft file, so writing
        // the draft there fails. That is how the test makes it impossible to keep the plan being
        // left, and starting a multilevel plan then has to be refused as a whole.
        fs::remove(pane.folders.file("draft-oc.json"));
        fs::create_directories(pane.folders.file("draft-oc.json") / "inside");
        pane.went.clear();
        // Taken after the undo, since this is the plan that must still be open, unchanged in every
        // compared field, once the click is refused.
        const auto current = pane.session->tech();
        click(menu, "menu3.multi");
        QVERIFY(pane.went.empty());
        QCOMPARE(pane.session->tech(), current);
    }

    void theGuideLeavesTheMenuForTheModeCards() {
        Pane pane;
        MenuThreeActions menu(pane.ctx);
        pane.ctx.update([](PlanTabState& s) { s.menuPage = MenuThreePage::tools; });
        click(menu, "menu3.guide");
        // Both flags are needed: one takes the menu away, the other brings up the mode cards. The
        // page stays on tools, so the menu can come back where it was left.
        QVERIFY(pane.ctx.state().menuOff && pane.ctx.state().showModes);
        QCOMPARE(pane.ctx.state().menuPage, MenuThreePage::tools);
        QVERIFY(pane.went.empty());
    }

    void theAtlasSheetFollowsItsFlag() {
        Pane pane;
        MenuThreeActions menu(pane.ctx);
        menu.show();
        // The click raises atlasOpen3 in the state, and the sheet is opened from that flag. The
        // test then drives it from both ends: closing the sheet must lower the flag, and changing
        // the flag must open or drop the sheet.
        click(menu, "menu3.atlas");
        QVERIFY(pane.ctx.state().atlasOpen3);
        QDialog* sheet = menu.atlasSheet();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(sheet->findChild<QWidget*>());
        // Closing the sheet clears the flag; setting it again opens a new one.
        sheet->reject();
        QVERIFY(!pane.ctx.state().atlasOpen3);
        // The flag is down at once after the reject, but the dialog may live a little longer, so
        // its going is waited for. The next opening must not start before that, or the old sheet
        // could be taken for the new one.
        QTRY_VERIFY(!menu.atlasSheet());
        pane.ctx.update([](PlanTabState& s) { s.atlasOpen3 = true; });
        QVERIFY(menu.atlasSheet());
        pane.ctx.update([](PlanTabState& s) { s.atlasOpen3 = false; });
        QVERIFY(!menu.atlasSheet());
        QVERIFY(pane.went.empty());
    }

    void theManualItemOpensTheManualWindow() {
        Pane pane;
        MenuThreeActions menu(pane.ctx);
        menu.show();
        auto* manual = menu.findChild<QPushButton*>("menu3.manual");
        QVERIFY(manual);
        QCOMPARE(manual->text(), QStringLiteral("Instructions"));
        // A plain button, not a large card.
        QVERIFY(!manual->findChild<QLabel*>("start.title"));
        QTest::mouseClick(manual, Qt::LeftButton);
        ManualWindow* window = nullptr;
        // The manual is a window of its own and not looked for inside the menu. Only a visible one
        // counts, so a hidden manual window does not pass for an opened one.
        for (auto* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<ManualWindow*>(top); found && found->isVisible()) {
                window = found;
            }
        }
        QVERIFY(window);
        QCOMPARE(pane.ctx.state().menuPage, MenuThreePage::home);
        QVERIFY(pane.went.empty());
        // Closed so that no visible manual window is left for whatever looks at the top-level
        // widgets next.
        window->close();
    }

    void titlesAndSubtitles() {
        LocaleGuard locale;
        // An item's title comes from its text key if it has one, then from the title table by id,
        // and last from the id itself. Two rows share the gases screen: with the key m3Gases the
        // title is "Gases and cylinders", while menu3.odd without a key shows "menu3.odd". So the
        // screen alone never supplies a title.
        struct Case {
            M3::Item item;
            const char* en;
            const char* ru;
        };
        const Case cases[] = {
            {{"menu3.tech", M3::Page::tech}, "Tech · OC", "Техно · OC"},
            {{"menu3.rec", M3::Screen::rec}, "NDL", "NDL"},
            {{"menu3.a.sites", M3::Screen::sites}, "Places and map", "Места и карта"},
            {{"menu3.gases", M3::Screen::gases, "m3Gases"},
             "Gases and cylinders",
             "Газы и баллоны"},
            // Without a key and outside the title table: the id itself.
            {{"menu3.odd", M3::Screen::gases}, "menu3.odd", "menu3.odd"},
            {{"menu3.page", M3::Page::plan}, "menu3.page", "menu3.page"},
        };
        // Each item is asked in both languages in turn, so a title remembered from the first call
        // would fail on the second.
        for (const Case& c : cases) {
            ostrakel::I18n::setLanguage("en");
            QCOMPARE(MenuThreeActions::label(c.item), QString::fromUtf8(c.en));
            ostrakel::I18n::setLanguage("ru");
            QCOMPARE(MenuThreeActions::label(c.item), QString::fromUtf8(c.ru));
        }
        ostrakel::I18n::setLanguage("en");
        QCOMPARE(MenuThreeActions::subtitle({"menu3.vizu", M3::Screen::vizu}),
                 QStringLiteral("Gas rule, team, OC or CCR"));
        QVERIFY(MenuThreeActions::subtitle({"menu3.log", M3::Screen::log}).isEmpty());
        QCOMPARE(MenuThreeActions::icon(M3::Screen::trips), std::string_view("airplane.departure"));

        // The menu follows a change of language.
        Pane pane;
        MenuThreeActions menu(pane.ctx);
        // The global language is set to Russian by hand between the two changes, so the change
        // back to English has to bring the menu's names back with it.
        pane.session->changeLanguage("ru");
        ostrakel::I18n::setLanguage("ru");
        pane.session->changeLanguage("en");
        auto* plans = menu.findChild<QPushButton*>("menu3.plans");
        QCOMPARE(plans->accessibleName(), QStringLiteral("My plans"));
        pane.session->changeLanguage("ru");
        // Looked up again, because a redraw may have replaced the button and left the old pointer
        // dangling.
        plans = menu.findChild<QPushButton*>("menu3.plans");
        QCOMPARE(plans->accessibleName(), QStringLiteral("Мои планы"));
    }
};

TREVANOR_QT_MAIN(MenuThreeActionsTest)
} // namespace trevanor::tests::menu_three_actions_test
#include "menu_three_actions_test.moc"
