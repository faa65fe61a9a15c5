// The site plan buttons and the planner's site menu: planning depths, the replaced plan with
// its undo, the menu's label, order and depth choice.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/sites/site_plan_buttons.hpp"

#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_plans.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace trevanor::tests::site_plan_buttons_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Builds dive sites with a chosen name and depth and puts them through two ways of starting a
// plan: the planning buttons and the planner's picker menu. The tests that need a store open their
// own Folders and Session, act on the widget, and read the result back from the session's current
// plan. The site id in lower-case text ties a plan to its site. Ordering and depth choice are
// checked directly on SitePickerMenu's functions.
ostrakel::DiveSite namedSite(const std::string& name, std::optional<double> maxDepthM) {
    ostrakel::DiveSite site;
    site.id = ostrakel::Uuid::random();
    site.name = name;
    site.latitude = 28.3;
    site.longitude = 34.4;
    site.maxDepthM = maxDepthM;
    return site;
}

// Gives -1 for a plan without levels, since front() on an empty list is undefined; no expected
// depth is negative, so such a plan fails the comparison.
double firstLevel(const ostrakel::PlanInput& plan) {
    return plan.levels.empty() ? -1 : plan.levels.front().depthM;
}

} // namespace

class SitePlanButtonsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void buttonsPlanAtTheSiteDepthOrTheDefaults() {
        struct Case {
            const char* name;
            std::optional<double> siteDepth;
            std::optional<double> logged;
            bool ccr;
            double expected;
            bool noDepthNote;
        };
        // With neither a site depth nor a logged one the start is 45 for open circuit and 60 for a
        // rebreather. A site depth of 0.0 counts as missing, so the logged 33 is used; a real 52
        // beats the same 33.
        const Case cases[] = {
            {"no depth, open circuit", std::nullopt, std::nullopt, false, 45, true},
            {"no depth, rebreather", std::nullopt, std::nullopt, true, 60, true},
            {"zero depth falls back to the log", 0.0, 33.0, false, 33, false},
            {"site depth wins", 52.0, 33.0, true, 52, false},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            // Taken by value, so its id still names the former plan after the click has replaced
            // the current one.
            const auto before = session->tech();
            int opened = 0;
            const auto site = namedSite("Canyon", c.siteDepth);
            SitePlanButtons buttons(*session.store, site, c.logged, [&opened] { ++opened; });
            QVERIFY2((buttons.findChild<QLabel*>("sitePlanNoDepth") != nullptr) == c.noDepthNote,
                     c.name);
            buttons.findChild<QPushButton*>(c.ccr ? "sitePlanCcr" : "sitePlanOc")->click();
            QVERIFY2(opened == 1, c.name);
            const auto& plan = session->tech();
            QVERIFY2(plan.isCCR() == c.ccr, c.name);
            QVERIFY2(std::abs(firstLevel(plan) - c.expected) < 1e-9, c.name);
            QVERIFY2(plan.siteId == site.id.lowercaseText(), c.name);
            // Replaced at once; the former plan waits for the undo.
            QVERIFY2(session->plans().planBeforeChange() &&
                         session->plans().planBeforeChange()->id == before.id,
                     c.name);
            QVERIFY2(session->showUndoMessage(), c.name);
        }
    }

    void pickerIsHiddenWithoutSitesAndNamesTheCurrentOne() {
        Folders folders;
        Session session(folders);
        SitePickerMenu picker(*session.store);
        QVERIFY(picker.isHidden());
        const auto site = namedSite("Blue Hole", std::nullopt);
        session->siteState().upsertSite(site);
        QVERIFY(!picker.isHidden());
        QVERIFY(picker.text().endsWith(QString::fromStdString(ostrakel::I18n::text(1379))));
        auto plan = session->tech();
        plan.siteId = site.id.lowercaseText();
        session->setTech(plan);
        QVERIFY(picker.text().endsWith(QStringLiteral("Blue Hole")));
        // A deleted site reads as none.
        session->siteState().deleteSite(site);
        // A picker without sites is hidden, so a second one is added; the plan does not point to
        // it, and the label must not pick it up.
        session->siteState().upsertSite(namedSite("Other", std::nullopt));
        QVERIFY(picker.text().endsWith(QString::fromStdString(ostrakel::I18n::text(1379))));
    }

    void pickerOrdersByCharacterCodes() {
        std::vector<ostrakel::DiveSite> sites = {namedSite("b", {}), namedSite("B", {}),
                                                 namedSite("A", {}), namedSite("a", {})};
        std::vector<std::string> names;
        for (const auto& s : SitePickerMenu::sorted(sites)) {
            names.push_back(s.name);
        }
        // Capital letters have lower codes than small ones (B is 66, a is 97), so B comes before
        // a, unlike in a dictionary.
        QCOMPARE(names, (std::vector<std::string>{"A", "B", "a", "b"}));
    }

    void pickerDepthAndModeFollowTheSiteAndThePlan() {
        // The site's own 41 beats the listed 20; without it 27 is taken from the list, and a depth
        // of 0 with an empty list ends at 30.
        QCOMPARE(SitePickerMenu::depthFor(namedSite("x", 41.0), {20}), 41.0);
        QCOMPARE(SitePickerMenu::depthFor(namedSite("x", std::nullopt), {27, 12}), 27.0);
        QCOMPARE(SitePickerMenu::depthFor(namedSite("x", 0.0), {}), 30.0);

        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // Starts from a rebreather plan, because picking a site must keep the mode of the plan it
        // replaces.
        session->plans().newTechPlan(true);
        const auto site = namedSite("Wall", std::nullopt);
        session->siteState().upsertSite(site);
        SitePickerMenu picker(*session.store);
        // The site is stored before the picker is built, and as the only one it is item 0.
        auto* item = picker.menu()->findChild<QAction*>("sitePicker.0");
        QVERIFY(item);
        item->trigger();
        QVERIFY(session->tech().isCCR());
        QCOMPARE(session->tech().siteId, std::optional(site.id.lowercaseText()));
        QVERIFY(session->plans().planBeforeChange());
    }
};

TREVANOR_QT_MAIN(SitePlanButtonsTest)
} // namespace trevanor::tests::site_plan_buttons_test
#include "site_plan_buttons_test.moc"
