// The window's navigation rules, without any widget.
#include "trevanor/shell/navigation.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"

#include <QtTest>

#include <functional>

using trevanor::AppSection;
using trevanor::GoFrom;
using trevanor::MacPane;
using trevanor::Navigation;

namespace {

// Drives Navigation by its calls alone and reads back the pane, the section, the lit row and the
// back title. Pane and section move together: a section page appears as MacPane::old(section),
// while a fixed pane such as the log or the atlas leaves the section empty. The constructor's
// first flag picks the four-section sidebar or the classic one, and the same move can end
// differently in each. A page also remembers where it was opened from, which decides the lit row
// and where back() leads, so the order of calls within a case matters.
const char* describe(const std::optional<MacPane>& pane) {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    // The suffix is needed because a pane and a page can share one id, as the profile does.
    static std::string text;
    text = pane ? pane->id() + (pane->isOld() ? " (page)" : " (pane)") : "none";
    return text.c_str();
}

} // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    // backTitle("en") is later compared with I18n::text(529), which reads the current language, so
    // that has to be English before the tests start.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void sectionTexts() {
        struct Case {
            const char* text;
            std::optional<AppSection> section;
        };
        // Matching is exact on a fixed set of words: "log" is known but "Log" and " log" are not,
        // while "CCR" and "ccr" both are. The words are not the enumerators' names: "plans" opens
        // ocTech, AppSection::plans answers to "saved", and "ocTech" gives nothing. Russian titles
        // are accepted even though the current language is English.
        const Case cases[] = {
            {"plans", AppSection::ocTech},
            {"saved", AppSection::plans},
            {"Log", std::nullopt},
            {"log", AppSection::log},
            {"CCR", AppSection::ccr},
            {"ccr", AppSection::ccr},
            {"cylinders", AppSection::gasSet},
            {"gasset", AppSection::gasSet},
            {"noDeco", std::nullopt},
            {"nodeco", AppSection::noDeco},
            {"rec", AppSection::noDeco},
            {"Планировщик", AppSection::noDeco},
            {"importDives", std::nullopt},
            {"import", AppSection::importDives},
            {"ocTech", std::nullopt},
            {"gasSet", std::nullopt},
            {" log", std::nullopt},
            {"", std::nullopt},
            {"Пещеры", AppSection::caves},
            {"Поездки", AppSection::trips},
            {"about", AppSection::about},
            {"Сохранённые", AppSection::plans},
        };
        for (const auto& c : cases) {
            QVERIFY2(trevanor::parseSection(c.text) == c.section, c.text);
        }
        // A section added to allSections without a title or a subtitle fails here.
        for (const auto section : trevanor::allSections) {
            QVERIFY(!trevanor::sectionTitle(section).empty());
            QVERIFY(!trevanor::sectionSubtitle(section).empty());
        }
    }

    void firstPageFromLaunch() {
        struct Case {
            ostrakel::LaunchEnvironment env;
            bool fourSection;
            std::optional<AppSection> section;
            MacPane pane;
        };
        // A section that parses wins over the pane: "saved" with pane "log" opens the plans page.
        // "Log" does not parse, so there the pane decides and the log pane opens. The classic
        // sidebar falls back to the plan pane for "atlas" and "more", as the four-section one does
        // for an unknown word.
        const Case cases[] = {
            {{}, true, std::nullopt, MacPane::plan()},
            {{{"TREVANOR_SECTION", "plans"}},
             true,
             AppSection::ocTech,
             MacPane::old(AppSection::ocTech)},
            {{{"TREVANOR_SECTION", "profile"}},
             true,
             AppSection::profile,
             MacPane::old(AppSection::profile)},
            {{{"TREVANOR_PANE", "profile"}}, true, std::nullopt, MacPane::profile()},
            {{{"TREVANOR_SECTION", "saved"}, {"TREVANOR_PANE", "log"}},
             true,
             AppSection::plans,
             MacPane::old(AppSection::plans)},
            {{{"TREVANOR_SECTION", "Log"}, {"TREVANOR_PANE", "log"}},
             true,
             std::nullopt,
             MacPane::log()},
            {{{"TREVANOR_PANE", "atlas"}}, true, std::nullopt, MacPane::atlas()},
            {{{"TREVANOR_PANE", "atlas"}}, false, std::nullopt, MacPane::plan()},
            {{{"TREVANOR_PANE", "trips"}}, true, std::nullopt, MacPane::old(AppSection::trips)},
            {{{"TREVANOR_PANE", "more"}}, false, std::nullopt, MacPane::plan()},
            {{{"TREVANOR_PANE", "nowhere"}}, true, std::nullopt, MacPane::plan()},
        };
        for (const auto& c : cases) {
            const auto nav = Navigation::fromLaunch(c.env, c.fourSection, false);
            QCOMPARE(nav.section(), c.section);
            QVERIFY2(nav.pane() == c.pane, describe(nav.pane()));
            // Whatever page the launch opens, the way back starts out as the plan pane.
            QVERIFY(nav.backPane() == MacPane::plan());
        }
    }

    void sectionChangeAndSidebar() {
        Navigation nav(true, false);
        nav.setSection(AppSection::tools);
        QVERIFY(nav.pane() == MacPane::old(AppSection::tools));
        // Leaving a section page lands on the home pane; on a fixed pane nothing moves.
        nav.setSection(std::nullopt);
        QVERIFY(nav.pane() == MacPane::home());
        nav.choose(MacPane::log());
        nav.setSection(std::nullopt);
        QVERIFY(nav.pane() == MacPane::log());
        // Choosing a row keeps the section in step: a page's row sets its section, and a fixed
        // pane's row clears it.
        nav.choose(MacPane::old(AppSection::trips));
        QCOMPARE(nav.section(), std::optional(AppSection::trips));
        nav.choose(MacPane::more());
        QCOMPARE(nav.section(), std::nullopt);
        QVERIFY(nav.pane() == MacPane::more());
    }

    void highlightedRow() {
        struct Case {
            MacPane pane;
            bool fourSection;
            MacPane lit;
        };
        // In the four-section sidebar a page without a row of its own lights the row it belongs
        // to: gasSet lights the plan, importDives the log, settings More. Trips has its own row
        // and lights that. In the classic sidebar home and settings light themselves.
        const Case cases[] = {
            {MacPane::profile(), true, MacPane::more()},
            {MacPane::home(), true, MacPane::plan()},
            {MacPane::home(), false, MacPane::home()},
            {MacPane::old(AppSection::gasSet), true, MacPane::plan()},
            {MacPane::old(AppSection::importDives), true, MacPane::log()},
            {MacPane::old(AppSection::trips), true, MacPane::old(AppSection::trips)},
            {MacPane::old(AppSection::settings), true, MacPane::more()},
            {MacPane::old(AppSection::sites), true, MacPane::more()},
            {MacPane::old(AppSection::settings), false, MacPane::old(AppSection::settings)},
            {MacPane::atlas(), true, MacPane::atlas()},
        };
        for (const auto& c : cases) {
            Navigation nav(c.fourSection, false);
            // Set directly, without an origin, so the lit row follows from the pane and the
            // sidebar kind alone.
            nav.setPane(c.pane);
            QVERIFY2(nav.highlighted() == c.lit, c.pane.id().c_str());
        }
    }

    void aPageOpenedFromMoreLightsMore() {
        struct Case {
            const char* name;
            std::function<void(Navigation&)> open;
            MacPane lit;
        };
        // The origin decides for a page without its own row: caves lights More when opened from
        // More and the plan when opened from the plan pane. A row of its own beats the origin, so
        // trips opened from More still lights trips.
        const Case cases[] = {
            {"caves from More", [](Navigation& n) { n.go(GoFrom::morePane, AppSection::caves); },
             MacPane::more()},
            {"team from More", [](Navigation& n) { n.go(GoFrom::morePane, AppSection::team); },
             MacPane::more()},
            {"trips from More", [](Navigation& n) { n.go(GoFrom::morePane, AppSection::trips); },
             MacPane::old(AppSection::trips)},
            {"caves from the plan pane",
             [](Navigation& n) { n.go(GoFrom::planPane, AppSection::caves); }, MacPane::plan()},
            {"caves from More, then the plan row",
             [](Navigation& n) {
                 n.go(GoFrom::morePane, AppSection::caves);
                 n.choose(MacPane::plan());
             },
             MacPane::plan()},
            {"caves from More, then another section",
             [](Navigation& n) {
                 n.go(GoFrom::morePane, AppSection::caves);
                 // Moving on to another section drops the More origin, and gasSet lights the plan
                 // row, as it does with no origin at all.
                 n.setSection(AppSection::gasSet);
             },
             MacPane::plan()},
        };
        for (const auto& c : cases) {
            Navigation nav(true, false);
            c.open(nav);
            QVERIFY2(nav.highlighted() == c.lit, c.name);
        }
    }

    void theBackItemNamesTheRowTheSidebarLights() {
        // Opened from one row and moved on inside the page, the back item named one row while
        // the sidebar lit another: "‹ Plan" beside a lit More.
        struct Case {
            const char* name;
            std::function<void(Navigation&)> open;
            // The one row that must be lit, named by the back item and reached by back().
            MacPane row;
        };
        // Settings shows both sides of the rule: opened from the plan pane it belongs to the plan
        // row, but opened by setSection, with no origin given, it falls to More.
        const Case cases[] = {
            {"planner from More", [](Navigation& n) { n.go(GoFrom::morePane, AppSection::ocTech); },
             MacPane::more()},
            {"planner from More, switched to the rebreather",
             [](Navigation& n) {
                 n.go(GoFrom::morePane, AppSection::ocTech);
                 n.setSection(AppSection::ccr);
             },
             MacPane::plan()},
            {"settings from the plan pane",
             [](Navigation& n) { n.go(GoFrom::planPane, AppSection::settings); }, MacPane::plan()},
            {"settings opened by a page", [](Navigation& n) { n.setSection(AppSection::settings); },
             MacPane::more()},
            {"caves from the plan pane, then the planner",
             [](Navigation& n) {
                 n.go(GoFrom::planPane, AppSection::caves);
                 n.setSection(AppSection::ocTech);
             },
             MacPane::plan()},
            {"settings from the menu on the trips page",
             [](Navigation& n) {
                 n.setSection(AppSection::trips);
                 // The menu takes the row lit at this moment as the origin, here trips, so
                 // settings does not light More.
                 n.goFromMenu(AppSection::settings);
             },
             MacPane::old(AppSection::trips)},
            {"tools from the atlas by the menu",
             [](Navigation& n) {
                 n.choose(MacPane::atlas());
                 n.goFromMenu(AppSection::tools);
             },
             MacPane::atlas()},
        };
        for (const auto& c : cases) {
            Navigation nav(true, false);
            c.open(nav);
            QVERIFY2(nav.highlighted() == c.row, c.name);
            QVERIFY2(nav.backTitle("en") == c.row.title("en"), c.name);
            // back() changes the state, so the lit row and the title have to be read before it.
            nav.back();
            QVERIFY2(nav.shownPane() == c.row, c.name);
        }
    }

    void goActionsAndBack() {
        {
            Navigation nav(true, false);
            // The log has a fixed pane in this sidebar, so go() opens that and leaves the section
            // empty; tools, below, has none and opens as a section page.
            nav.go(GoFrom::morePane, AppSection::log);
            QVERIFY(nav.pane() == MacPane::log());
            QCOMPARE(nav.section(), std::nullopt);
            nav.go(GoFrom::morePane, AppSection::tools);
            QVERIFY(nav.pane() == MacPane::old(AppSection::tools));
            QCOMPARE(nav.backTitle("en"), std::optional<std::string>("More"));
            nav.back();
            QVERIFY(nav.pane() == MacPane::more());
            QCOMPARE(nav.section(), std::nullopt);
            nav.go(GoFrom::planPane, AppSection::team);
            QCOMPARE(nav.backTitle("en"), std::optional<std::string>("Plan"));
            nav.back();
            QVERIFY(nav.pane() == MacPane::plan());
        }
        {
            // Back from the import page leads to the log page, not to the back pane.
            Navigation nav(true, false);
            nav.go(GoFrom::morePane, AppSection::importDives);
            QCOMPARE(nav.backTitle("en"), std::optional(ostrakel::I18n::text(529)));
            nav.back();
            QCOMPARE(nav.section(), std::optional(AppSection::log));
            // This is the log's section page, not MacPane::log(): the two compare as different
            // panes.
            QVERIFY(nav.pane() == MacPane::old(AppSection::log));
        }
        {
            Navigation classic(false, false);
            // The same kind of move as above, but the classic sidebar opens the log as a section
            // page.
            classic.go(GoFrom::planPane, AppSection::log);
            QCOMPARE(classic.section(), std::optional(AppSection::log));
            classic.setSection(AppSection::sites);
            QCOMPARE(classic.backTitle("en"), std::nullopt);
            classic.setSection(AppSection::trips);
            // The title follows the language passed in, not the current one, which is still
            // English.
            QCOMPARE(classic.backTitle("ru"), std::optional<std::string>("План"));
            classic.back();
            QVERIFY(classic.pane() == MacPane::plan());

            // With the second flag set, the profile opens from the plan pane as a fixed pane with
            // no section, even in the classic sidebar.
            Navigation threeActions(false, true);
            threeActions.go(GoFrom::planPane, AppSection::profile);
            QVERIFY(threeActions.pane() == MacPane::profile());
            QCOMPARE(threeActions.section(), std::nullopt);
        }
        Navigation four(true, false);
        four.setSection(AppSection::trips);
        // Trips is a row of the four-section sidebar, so it has nothing to go back to; the classic
        // sidebar gave it a back item to the plan.
        QCOMPARE(four.backTitle("en"), std::nullopt);
        // The menu's settings lead back to the row the user was in, with its section.
        four.goFromMenu(AppSection::settings);
        QCOMPARE(four.section(), std::optional(AppSection::settings));
        // Asked for again while settings is already open, the menu must keep the first origin; if
        // settings became its own origin, back() would not reach trips.
        four.goFromMenu(AppSection::settings);
        four.back();
        QVERIFY(four.pane() == MacPane::old(AppSection::trips));
        QCOMPARE(four.section(), std::optional(AppSection::trips));
        four.choose(MacPane::atlas());
        four.goFromMenu(AppSection::settings);
        four.back();
        QVERIFY(four.pane() == MacPane::atlas());
        QCOMPARE(four.section(), std::nullopt);
    }

    void requestsAndLinks() {
        Navigation nav(true, false);
        nav.setSection(AppSection::tools);
        // Zero counts as no request and leaves the tools page open; 2 moves to the plan pane.
        nav.guideRequested(0);
        QVERIFY(nav.pane() == MacPane::old(AppSection::tools));
        nav.guideRequested(2);
        QVERIFY(nav.pane() == MacPane::plan());
        nav.equipmentRequested(false);
        QVERIFY(nav.pane() == MacPane::plan());
        // Only true opens the profile section; the false before it left the plan pane in place.
        nav.equipmentRequested(true);
        QCOMPARE(nav.section(), std::optional(AppSection::profile));

        using Kind = ostrakel::DeepLink::Kind;
        Navigation links(true, false);
        // The result does not tell whether the window moved: the site and cert links return false
        // and still open their sections. For the plan link, true as the second argument leads to
        // the ccr section.
        QVERIFY(links.linkOpened(Kind::sharedPlan, false));
        QVERIFY(links.pane() == MacPane::plan());
        QVERIFY(!links.linkOpened(Kind::site, false));
        QCOMPARE(links.section(), std::optional(AppSection::sites));
        QVERIFY(links.linkOpened(Kind::plan, true));
        QCOMPARE(links.section(), std::optional(AppSection::ccr));
        QVERIFY(!links.linkOpened(Kind::cert, false));
        QCOMPARE(links.section(), std::optional(AppSection::profile));
    }

    void sidebarLists() {
        const auto four = trevanor::sidebarGroups(true, "en");
        QCOMPARE(four.size(), std::size_t{1});
        // The row counts here and below are exact, so adding or removing a sidebar row means
        // changing them too.
        QCOMPARE(four[0].rows.size(), std::size_t{5});
        const auto classic = trevanor::sidebarGroups(false, "ru");
        QCOMPARE(classic.size(), std::size_t{2});
        QCOMPARE(classic[1].header, std::string("Все параметры"));
        QCOMPARE(classic[1].rows.size(), std::size_t{13});
        QVERIFY(classic[1].rows.back() == MacPane::home());
        // The profile pane and the profile page share an identifier but are different panes.
        QCOMPARE(MacPane::profile().id(), MacPane::old(AppSection::profile).id());
        // Equality has to look past the identifier, or a test expecting the page would pass on the
        // pane.
        QVERIFY(!(MacPane::profile() == MacPane::old(AppSection::profile)));
    }
};

#include "navigation_test.moc"

namespace trevanor::tests::navigation_test {

// The test class is in the global namespace, so its moc file is included before this namespace
// opens; inside it, the generated definitions would not match the class.
TREVANOR_QT_MAIN(NavigationTest)
} // namespace trevanor::tests::navigation_test
