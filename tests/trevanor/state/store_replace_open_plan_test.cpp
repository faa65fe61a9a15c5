// Every road that puts a new plan in place of the open one: an edit the diver did not save
// stays out of "My plans", and Undo brings the edited plan back.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_place.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"

#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QImage>

#include <algorithm>
#include <functional>

namespace trevanor::tests::store_replace_open_plan_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// Takes just the session, so it fits the table of roads directly. The two points, an entrance at 4
// m and a station at 18 m, are enough for a plan to be built.
void photoPlan(Session& s) {
    ostrakel::VizuPhotoPlan::Built built;
    built.points = {ostrakel::VizuPoint{.id = "E", .name = "Entrance", .depthM = 4},
                    ostrakel::VizuPoint{.id = "T", .name = "T", .distanceM = 80, .depthM = 18}};
    QImage image(40, 40, QImage::Format_RGB888);
    image.fill(Qt::white);
    s->photoPlan().newPhotoPlan(built, image, ostrakel::VizuPhotoPlan::Scale{.mPerPx = 0.1},
                                ostrakel::VizuPhotoPlan::Px{}, std::nullopt);
}

// Gets a random id on each call, so a plan made for it belongs to a site that the session has not
// met before.
ostrakel::DiveSite site() {
    ostrakel::DiveSite site;
    site.id = ostrakel::Uuid::random();
    site.name = "Blue Grotto";
    site.latitude = 44.1;
    site.longitude = 15.2;
    site.type = ostrakel::SiteType::vizu;
    return site;
}

ostrakel::VizuAtlasRoute route() {
    auto route =
        ostrakel::testing::atlasRoute(3.0, {ostrakel::testing::atlasSection("x", 150.0, 18.0)});
    route.source.placeName = "Route cave";
    return route;
}

// Looks the plan up by id, because its name and levels change during the test. The pointer leads
// into the session's list, so the test asks again after each step that may change the list and
// copies what it wants to keep.
const PlanInput* stored(const Session& s, const ostrakel::Uuid& id) {
    const auto& plans = s->saved();
    const auto found =
        std::find_if(plans.begin(), plans.end(), [&id](const auto& p) { return p.id == id; });
    return found == plans.end() ? nullptr : &*found;
}

} // namespace

// Tells two things apart throughout: the open plan, which edits change, and the saved list, which
// changes when the diver saves.
class StoreReplaceOpenPlanTest : public QObject {
    Q_OBJECT

private slots:
    // Messages are compared as text and depths belong to metric plans, so language and units are
    // fixed before each test.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void anUnsavedEditIsNeverSavedByTheRoadThatReplacesItsPlan() {
        // A photo plan made over an edited "Tx 60m 25" stored it at 62 m: the diver's unsaved
        // change took the place of the saved plan, with nothing to take it back.
        struct Case {
            const char* name;
            std::function<void(Session&)> replace;
            bool savesFirst; ///< the diver chose "Save and create"
        };
        // The roads that offer saving first appear twice, with their last argument false and true;
        // the other two replace the plan without that choice.
        const Case cases[] = {
            {"plan from a map photo", photoPlan, false},
            {"new plan", [](Session& s) { s->plans().startNewPlan(); }, false},
            {"plan for a site", [](Session& s) { s->places().newVizuPlan(site(), false); }, false},
            {"plan for a site, saved first",
             [](Session& s) { s->places().newVizuPlan(site(), true); }, true},
            {"route plan", [](Session& s) { s->atlas().newAtlasRoutePlan(route(), false); }, false},
            {"route plan, saved first",
             [](Session& s) { s->atlas().newAtlasRoutePlan(route(), true); }, true},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            // Every case starts from its own folder and a new plan, so the saved list of one road
            // cannot hide a fault of another.
            session->plans().newTechPlan(false);
            PlanInput plan = session->tech();
            plan.name = "Tx 60m 25";
            plan.levels.front().depthM = 60;
            plan.levels.front().durationMin = 25;
            session->setTech(plan);
            QVERIFY2(session.settled(), c.name);
            session->plans().saveCurrent();
            QVERIFY2(stored(session, plan.id) != nullptr, c.name);
            // A copy, not the pointer: the road under test may change the list, and the old
            // content is needed for the comparison.
            const PlanInput saved = *stored(session, plan.id);

            PlanInput edited = session->tech();
            // The edit is one number, 60 m to 62 m, and it is not saved. Afterwards 60 in the list
            // means the edit stayed out, and 62 means it was stored.
            edited.levels.front().depthM = 62;
            session->setTech(edited);
            QVERIFY2(session.settled(), c.name);
            // Read back after settling, because Undo is compared with the plan as the state holds
            // it and not as the test handed it in.
            edited = session->tech();
            // Clears what the first save announced; it would name the same plan and could be taken
            // for a second save below.
            session->setShowMessage(false);

            c.replace(session);
            // A different id proves that the road really opened a new plan; otherwise the checks
            // on the saved one would say little.
            QVERIFY2(session->tech().id != plan.id, c.name);
            const PlanInput* after = stored(session, plan.id);
            QVERIFY2(after != nullptr, c.name);
            QVERIFY2(after->levels.front().depthM == (c.savesFirst ? 62.0 : 60.0), c.name);
            if (!c.savesFirst) {
                // Compares the whole plan, as a stray save could change more than the first depth.
                QVERIFY2(*after == saved, c.name);
            }
            const auto notices = session->notices();
            // The notice must agree with what happened: it appears when the diver chose to save
            // first and is absent otherwise.
            const bool saidSaved =
                std::ranges::count(
                    notices, ostrakel::I18n::text(11, ostrakel::PlanCodes::shownName(edited))) > 0;
            QVERIFY2(saidSaved == c.savesFirst, c.name);
            QVERIFY2(session->showUndoMessage(), c.name);

            // Undo brings back the open plan with its 62 m in both kinds of case, and leaves the
            // saved list alone: 60 m where nothing was saved, 62 m where the diver saved first.
            session->plans().undoPlanChange();
            QVERIFY2(session->tech() == edited, c.name);
            QVERIFY2(stored(session, plan.id)->levels.front().depthM ==
                         (c.savesFirst ? 62.0 : 60.0),
                     c.name);
            // The data folder holds what the list shows, after a restart too.
            session.start();
            // The restarted session has to finish loading before the list is read again, now from
            // the data folder.
            QVERIFY2(session.settled(), c.name);
            QVERIFY2(stored(session, plan.id) != nullptr, c.name);
            QVERIFY2(stored(session, plan.id)->levels.front().depthM ==
                         (c.savesFirst ? 62.0 : 60.0),
                     c.name);
        }
    }
};

TREVANOR_QT_MAIN(StoreReplaceOpenPlanTest)
} // namespace trevanor::tests::store_replace_open_plan_test
#include "store_replace_open_plan_test.moc"
