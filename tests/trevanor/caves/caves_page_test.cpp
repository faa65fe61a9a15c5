// The caves page and the state's cave plan operations: own caves, the picked place and its
// plans, new and reopened cave plans, the save-first question, the atlas card's route and the
// photo entry.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/caves/caves_page.hpp"

#include "trevanor/atlas/atlas_route_from_card_view.hpp"
#include "trevanor/atlas/vizu_atlas_entry.hpp"
#include "trevanor/atlas/vizu_atlas_map_page_view.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"
#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_plans.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace trevanor::tests::caves_page_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Each call draws a new random id, so two sites built with the same name and place are still
// different sites; the tests with namesakes count on that. The default type is the one
// CavesPage::mine keeps, so a test that wants a site left out passes another type.
ostrakel::DiveSite caveSite(const std::string& name, double lat, double lon,
                            ostrakel::SiteType type = ostrakel::SiteType::vizu) {
    ostrakel::DiveSite site;
    site.id = ostrakel::Uuid::random();
    site.name = name;
    site.latitude = lat;
    site.longitude = lon;
    site.type = type;
    return site;
}

// Starts from the technical sample and lets VizuEdit::enable add the cave part, which is what
// makes the plan count as a cave plan. The site id is text rather than a Uuid, so a test can pass
// one in capitals or one that belongs to no stored site.
ostrakel::PlanInput cavePlan(const std::string& name, double savedAt,
                             std::optional<std::string> siteId = std::nullopt) {
    auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
    plan.id = ostrakel::Uuid::random();
    plan.name = name;
    plan.savedAt = ostrakel::Date{savedAt};
    plan.siteId = std::move(siteId);
    return plan;
}

// Finds buttons below root by the start of their object name, at any depth and whether shown or
// hidden; root itself is not searched. A button without text of its own gives its labels joined
// with "|", so a row with two labels reads "name|details" and a caller can cut out the first part.
QStringList buttonTexts(QWidget* root, const QString& prefix) {
    QStringList out;
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (button->objectName().startsWith(prefix)) {
            QString text = button->text();
            if (text.isEmpty()) {
                // Two-line rows carry their words in labels.
                for (auto* label : button->findChildren<QLabel*>()) {
                    text += (text.isEmpty() ? QString() : QStringLiteral("|")) + label->text();
                }
            }
            out << text;
        }
    }
    return out;
}

// The second pass lets work run that was queued while the first one was handling events. Nothing
// is waited for here, so a result that may come later needs QTRY_VERIFY or QTRY_COMPARE instead.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Tests that need a store build their own Folders and Session, in that order, so the session is
// gone before its folders. Pages get the store and a callback in place of the real window; most
// tests record the requested section in a variable, and an empty one means no navigation was asked
// for.
class CavesPageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so texts do not depend on a language set by an
    // earlier one.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void vizuPlansAreCaveOnesNewestFirstStable() {
        Folders folders;
        Session session(folders);
        QVERIFY(session->places().vizuPlans().empty());
        auto plain = ostrakel::PlanInput::sampleTech();
        plain.name = "Open water";
        // The two plans at 50 are the point of this list: with equal times they must keep the
        // order in which they were saved, so the sort has to be stable. "Open water" has no cave
        // part and must drop out.
        session->plans().setSaved({plain, cavePlan("Old", 10), cavePlan("Twin A", 50),
                                   cavePlan("New", 90), cavePlan("Twin B", 50)});
        std::vector<std::string> names;
        for (const auto& plan : session->places().vizuPlans()) {
            names.push_back(plan.name);
        }
        // Times in this order are 90, 50, 50, 10.
        QCOMPARE(names, (std::vector<std::string>{"New", "Twin A", "Twin B", "Old"}));
    }

    void newVizuPlanKeepsOneSiteAndOffersUndo() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // A copy taken now, because newVizuPlan replaces the current plan and the undo check below
        // needs the id of the one replaced.
        const auto before = session->tech();
        auto existing = caveSite("Blue Grotto", 44.10, 15.20);
        session->siteState().upsertSite(existing);
        // The same place found again under another id repeats the stored site.
        auto again = existing;
        // With a new id, only the name and the coordinates are left to tell that this is the
        // stored site.
        again.id = ostrakel::Uuid::random();
        const std::string longName(100, 'x');
        again.name = existing.name;
        session->places().newVizuPlan(again, false);
        QCOMPARE(session->siteState().sites().size(), std::size_t(1));
        QVERIFY(session->tech().vizu);
        // The plan must point to the stored site's id, not to the one just handed in; otherwise it
        // would name a site that is not in the list.
        QCOMPARE(session->tech().siteId, std::optional(existing.id.lowercaseText()));
        QCOMPARE(session->tech().name, existing.name);
        // Undo has two halves: the replaced plan is held, and the message that offers to bring it
        // back is showing.
        QVERIFY(session->plans().planBeforeChange());
        QCOMPARE(session->plans().planBeforeChange()->id, before.id);
        QVERIFY(session->showUndoMessage());
        QCOMPARE(session->message(), ostrakel::I18n::text(2629, existing.name));

        // A new place is kept; its long name is cut for the plan, whole in the message.
        auto fresh = caveSite(longName, 20.5, -87.3);
        session->places().newVizuPlan(fresh, false);
        QCOMPARE(session->siteState().sites().size(), std::size_t(2));
        // Of 100 characters 80 remain. The name is one repeated letter, so this checks the length
        // and not which end was cut.
        QCOMPARE(session->tech().name, std::string(80, 'x'));
        QCOMPARE(session->message(), ostrakel::I18n::text(2629, longName));
    }

    // Creates two plans at the same site and changes just the default in between, so a difference
    // in their lines comes from the switch.
    void newVizuPlanFollowsTheDrawingSwitch() {
        Folders folders;
        Session session(folders);
        const auto site = caveSite("Cenote", 20.2, -87.4);
        session->places().newVizuPlan(site, false);
        // Copies the cave part, since the next newVizuPlan replaces the plan it belongs to.
        const auto drawn = session->tech().vizu;
        session->defaults().setBool("vizuFix181", false);
        session->places().newVizuPlan(site, false);
        const auto simple = session->tech().vizu;
        QVERIFY(drawn && simple);
        // The switch off starts from the simple line of the levels, not the placeholder one.
        QVERIFY(drawn->points != simple->points);
        // Builds the expected line from the same levels: copy the current plan, drop its cave part
        // and enable it afresh. Without the reset, enable would be handed a plan that already has
        // a line.
        const auto expected = ostrakel::VizuEdit::enable([&] {
            auto p = session->tech();
            p.vizu.reset();
            return p;
        }());
        QCOMPARE(simple->points.size(), expected.vizu->points.size());
    }

    // The second argument asks for the current plan to be saved before it is replaced. The count
    // grows by one, not two: the old plan is stored, while the new one is just opened.
    void saveFirstKeepsTheCurrentPlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const auto savedBefore = session->saved().size();
        session->places().newVizuPlan(caveSite("Cave", 10, 10), true);
        QCOMPARE(session->saved().size(), savedBefore + 1);
    }

    // The message takes the site's name when the plan's site id matches a stored site, and falls
    // back to the plan's own name when it does not.
    void openVizuPlanNamesItsSiteOrItself() {
        Folders folders;
        Session session(folders);
        auto site = caveSite("Emergence", 44.0, 1.5);
        session->siteState().upsertSite(site);
        // The plan's site id in capitals still names the site.
        std::string upper = site.id.lowercaseText();
        // The lambda takes unsigned char because std::toupper is undefined for negative values,
        // which a plain char can hold.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const auto mine = cavePlan("Plan at the spring", 5, upper);
        session->places().openVizuPlan(mine);
        QCOMPARE(session->tech().id, mine.id);
        QVERIFY(session->plans().planBeforeChange());
        QCOMPARE(session->message(), ostrakel::I18n::text(2629, site.name));
        // A random id matches no stored site, so this plan takes the fallback.
        const auto orphan = cavePlan("Lost plan", 6, ostrakel::Uuid::random().lowercaseText());
        session->places().openVizuPlan(orphan);
        QCOMPARE(session->message(), ostrakel::I18n::text(2629, orphan.name));
    }

    // CavesPage::mine works on a plain list, so no store or page is needed. Two entries must go:
    // the reef for its type, and the cave at 0, 0, which counts as having no position even though
    // its type fits.
    void ownCavesAreFilteredAndSortedIgnoringCase() {
        std::vector<ostrakel::DiveSite> sites = {
            caveSite("zeta cave", 1, 1),   caveSite("Alpha", 2, 2),
            caveSite("no position", 0, 0), caveSite("Reef", 3, 3, ostrakel::SiteType::reef),
            caveSite("beta", 4, 4),
        };
        std::vector<std::string> names;
        for (const auto& site : CavesPage::mine(sites)) {
            names.push_back(site.name);
        }
        QCOMPARE(names, (std::vector<std::string>{"Alpha", "beta", "zeta cave"}));
    }

    // One long walk through the page in which each step builds on the one before: empty page, two
    // namesake caves, a pick, a plan over the untouched sample, then a plan over a changed one.
    // Moving a step changes what the later checks start from.
    void pageListsOwnCavesPicksAndCreates() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        std::optional<AppSection> went;
        // The callback writes to went by reference, so went has to be declared before the page and
        // outlive it.
        CavesPage page(*session.store, [&went](AppSection s) { went = s; });
        page.resize(800, 900);
        page.show();
        // No own caves: the note and the add button; no plans group.
        QVERIFY(page.findChild<QLabel*>("cavesMineEmpty"));
        QVERIFY(page.findChild<QPushButton*>("cavesAdd"));
        QVERIFY(!page.findChild<QGroupBox*>("cavesPlans"));

        auto first = caveSite("Grotte", 44.1, 1.1);
        // The region is what tells the two rows apart on screen, since both sites are called
        // "Grotte".
        first.region = "Lot";
        auto twin = caveSite("Grotte", 45.2, 2.2);
        session->siteState().upsertSite(first);
        session->siteState().upsertSite(twin);
        settle();
        QVERIFY(!page.findChild<QLabel*>("cavesMineEmpty"));
        auto* row = page.findChild<QPushButton*>("cavesMineSite.0");
        QVERIFY(row);
        // The rows sort by name; pick the one in the Lot.
        for (auto* button : page.findChildren<QPushButton*>()) {
            // findChildren does not return the widget it is called on, so the row's text is read
            // by searching its parent for the row's full object name.
            if (button->objectName().startsWith("cavesMineSite.") &&
                buttonTexts(button->parentWidget(), button->objectName())
                    .join("")
                    .contains("Lot")) {
                row = button;
            }
        }
        row->click();
        settle();
        QVERIFY(page.picked());
        // Compares ids because both sites have the same name.
        QCOMPARE(page.picked()->id, first.id);
        // Only the picked site, not its namesake, carries the mark.
        const auto rows = buttonTexts(&page, "cavesMineSite.");
        QCOMPARE(rows.filter(QStringLiteral("✓ ")).size(), 1);
        QVERIFY(rows.filter(QStringLiteral("✓ ")).front().contains("Lot"));
        auto* card = page.findChild<QGroupBox*>("cavesPicked");
        QVERIFY(card);
        QCOMPARE(card->title(), QStringLiteral("Grotte"));

        // New plan over the first start's sample, a plan the diver never saw ("Tx 45 m"): no
        // question about keeping it; the plan starts and the planner opens.
        const auto sample = session->tech();
        // This is the precondition for the next click: an untouched plan may be replaced without
        // asking, a changed one may not.
        QVERIFY(session->plans().untouched(sample));
        page.findChild<QPushButton*>("cavesNewPlan")->click();
        QTRY_COMPARE(went, std::optional(AppSection::ocTech));
        QVERIFY(!page.question());
        QCOMPARE(session->tech().siteId, std::optional(first.id.lowercaseText()));

        // A plan the diver changed: the question, then "create without saving" starts the new
        // one. Saved, the plan shows in the picked card and in the plans group with its depth
        // (the simple line: a placeholder line to draw on is kept as a draft, not saved).
        auto changed = session->tech();
        // A new name alone is enough to make the plan count as changed.
        changed.name = "My line";
        session->setTech(changed);
        QVERIFY(!session->plans().untouched(session->tech()));
        session->defaults().setBool("vizuFix181", false);
        page.findChild<QPushButton*>("cavesNewPlan")->click();
        QTRY_VERIFY(page.question());
        // The question must name the plan that would be lost, so the diver knows what is being
        // decided.
        QVERIFY(page.question()->informativeText().contains(QStringLiteral("My line")));
        page.question()->findChild<QPushButton*>("cavesCreateOnly")->click();
        // The section and the presence of a cave part cannot serve as the signal here, as both are
        // already there from the first plan. The wait is therefore on the number of points in the
        // new line.
        QTRY_VERIFY(session->tech().vizu && session->tech().vizu->points.size() > 2);
        QVERIFY(session.settled());
        session->plans().saveCurrent();
        settle();
        QVERIFY(page.findChild<QGroupBox*>("cavesPlans"));
        const auto plans = buttonTexts(&page, "cavesPlan.");
        QCOMPARE(plans.size(), 1);
        // Asks Units for the depth label instead of writing one out, so the check follows the
        // units in use.
        QVERIFY(plans.front().contains(
            QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::depth))));
        // The same saved plan is listed in two places under two prefixes: "cavesPlan." in the
        // group and "cavesPickedPlan." in the picked card.
        QCOMPARE(buttonTexts(&page, "cavesPickedPlan.").size(), 1);
    }

    // Cancel must do more than close the question: the creation that was waiting for the answer
    // has to be dropped as well.
    void cancellingTheQuestionLeavesThePlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        std::optional<AppSection> went;
        CavesPage page(*session.store, [&went](AppSection s) { went = s; });
        page.show();
        auto mine = session->tech();
        // Renamed so that the plan counts as changed; an untouched one would be replaced without a
        // question.
        mine.name = "My line";
        session->setTech(mine);
        const auto before = session->tech();
        page.pick(caveSite("Sump", 1, 2));
        settle();
        page.askNewPlan();
        QVERIFY(page.question());
        page.question()->findChild<QPushButton*>("cavesCreateCancel")->click();
        settle();
        // Calls the step that follows the question directly. If Cancel had left the request
        // pending, this would start the new plan, change the id and set went.
        page.create(false); // nothing waits any more
        QCOMPARE(session->tech().id, before.id);
        QVERIFY(!went);
    }

    // The breathing mode decides which planner opens: ccr goes to the rebreather planner, and the
    // sample's own mode to the technical one.
    void openingARebreatherPlanGoesToItsPlanner() {
        Folders folders;
        Session session(folders);
        std::optional<AppSection> went;
        CavesPage page(*session.store, [&went](AppSection s) { went = s; });
        auto ccr = cavePlan("Loop cave", 3);
        ccr.settings.mode = ostrakel::BreathingMode::ccr;
        page.open(ccr);
        QCOMPARE(went, std::optional(AppSection::ccr));
        page.open(cavePlan("OC cave", 4));
        QCOMPARE(went, std::optional(AppSection::ocTech));
    }

    void addButtonOpensAFreshSheetEachTime() {
        Folders folders;
        Session session(folders);
        CavesPage page(*session.store, [](AppSection) {});
        page.show();
        page.startCreating("Typed name");
        QVERIFY(page.ownPlaceSheet());
        // A QPointer turns null when its sheet is destroyed, so the wait below holds both when the
        // old sheet is deleted and when it lives on beside a new one.
        QPointer<OwnPlaceSheet> first = page.ownPlaceSheet();
        page.findChild<QPushButton*>("cavesAdd")->click();
        QTRY_VERIFY(first.isNull() || first != page.ownPlaceSheet());
        QVERIFY(page.ownPlaceSheet());
        // "Typed name" belonged to the first sheet and must not carry over to the one opened by
        // the button.
        QVERIFY(page.ownPlaceSheet()->draft().name().empty());
        page.ownPlaceSheet()->close();
    }

    void atlasCardRouteMakesAPlanAndOpensThePlanner() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        std::optional<AppSection> went;
        CavesPage page(*session.store, [&went](AppSection s) { went = s; });
        QVERIFY(page.atlasEntry());
        const auto& bundle = ostrakel::VizuAtlas::bundled();
        QVERIFY(bundle.catalog);
        std::optional<ostrakel::VizuAtlasRoute> route;
        // Not every record has to give a route, so the search stops at the first that does; if
        // none did, route stays empty and the check after the loop fails.
        for (const auto& record : bundle.catalog->records()) {
            route = AtlasRouteStart::forRecord(record, bundle, "2026-01-01");
            if (route) {
                break;
            }
        }
        QVERIFY(route);
        page.createFromRoute(*route, false);
        // The atlas route has to stay attached to the new plan's cave part, not just shape its
        // line.
        QVERIFY(session->tech().vizu && session->tech().vizu->atlasRoute);
        QCOMPARE(went, std::optional(AppSection::ocTech));
        QVERIFY(session->plans().planBeforeChange());
    }

    void theAtlasHandsAMapPageToThePhotoWizard() {
        Folders folders;
        Session session(folders);
        CavesPage page(*session.store, [](AppSection) {});
        QVERIFY(page.atlasEntry());
        // The atlas entry carries the means to open the wizard, so a map page can start it without
        // knowing the caves page.
        const auto& host = page.atlasEntry()->values().mapHost;
        QVERIFY(host && host->wizard && host->repo);
        // "Use page" of a map sheet opened from this atlas starts the wizard on that page.
        VizuPhotoPlanPreset preset;
        preset.image.width = 40;
        preset.image.height = 30;
        // Three bytes for each pixel: 40 x 30 x 3 = 3600, all white. The buffer has to agree with
        // the width and height set above.
        preset.image.rgb.assign(40 * 30 * 3, 255);
        // Declared before the holder, so it is still alive if the wizard calls back while the
        // holder is being destroyed.
        bool closed = false;
        QWidget holder;
        auto* content = host->wizard(
            preset, [&closed] { closed = true; }, &holder);
        auto* wizard = qobject_cast<PhotoPlanWizard*>(content);
        QVERIFY(wizard);
        // The sheet may arrive after the wizard is built, so the test waits for it before reading
        // its size.
        QTRY_VERIFY(wizard->model().sheet());
        QCOMPARE(wizard->model().sheet()->image().size(), QSize(40, 30));
        wizard->done(QDialog::Rejected); // as "Create the plan" or closing ends it
        QVERIFY(closed);
    }

    // The wizard's own steps are not played through: the test puts the finished plan in the store
    // and accepts the dialog, which leaves the page's reaction to be checked.
    void aPlanCreatedInThePhotoWizardOpensAndIsListed() {
        Folders folders;
        Session session(folders);
        std::optional<AppSection> went;
        CavesPage page(*session.store, [&went](AppSection s) { went = s; });
        page.findChild<QPushButton*>("photoPlanOpen")->click();
        PhotoPlanWizard* wizard = nullptr;
        // The search sits inside the condition so that each retry looks again and the pointer is
        // set once the wizard exists.
        QTRY_VERIFY((wizard = page.window()->findChild<PhotoPlanWizard*>()) != nullptr);
        // What "Create the plan" leaves behind: a new cave plan, open and not saved yet.
        session.store->setTech(cavePlan("Blue Spring from the photo", 100));
        wizard->accept();
        QCOMPARE(went, std::optional(AppSection::ocTech));
        settle();
        // Takes the part before the first "|", the row's name. With no rows, value(0) gives an
        // empty string, so the test fails on the comparison instead of reading past the list.
        QCOMPARE(buttonTexts(&page, "cavesPlan.").value(0).section('|', 0, 0),
                 QStringLiteral("Blue Spring from the photo"));
        // Once saved it is listed once, as a saved plan.
        session->plans().setSaved({session->tech()});
        // The plan is now both the open one and a saved one, and must not be listed twice.
        QCOMPARE(session->places().vizuPlans().size(), std::size_t{1});
    }

    void photoEntryLivesOnThePage() {
        Folders folders;
        Session session(folders);
        CavesPage page(*session.store, [](AppSection) {});
        auto* photo = page.findChild<QPushButton*>("photoPlanOpen");
        QVERIFY(photo);
        photo->click();
        PhotoPlanWizard* wizard = nullptr;
        // The page has no parent here, so page.window() is the page itself.
        QTRY_VERIFY((wizard = page.window()->findChild<PhotoPlanWizard*>()) != nullptr);
        wizard->close();
    }
};

TREVANOR_QT_MAIN(CavesPageTest)
} // namespace trevanor::tests::caves_page_test
#include "caves_page_test.moc"
