// The sample atlas route plans: the atlas-place sample and its draft, the Orda sample with and
// without demonstration values, their fixed identifiers and settings, and the launch switch.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/atlas_route_sample.hpp"

#include "tests/support/atlas_bundle_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/deco_model.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <QtTest>

namespace trevanor::tests::atlas_route_sample_test {

using namespace trevanor;
using ostrakel::LaunchEnvironment;
using ostrakel::VizuValueOrigin;

namespace {

// Builds sample route plans through AtlasRouteSample::plan and checks what they hold, down to ids,
// value origins, cylinders and settings. A draft flag, the launch environment and an atlas go in;
// a plan comes back, or nothing when the atlas lacks what the sample needs. The tests reshape
// their own fixture copies to reach the different paths, and the last one starts a whole session
// to see the sample arrive as the current plan. routeOf dereferences without a test, so it is for
// plans that hold a vizu part with an atlas route.
const ostrakel::VizuAtlasRoute& routeOf(const ostrakel::PlanInput& plan) {
    return *plan.vizu->atlasRoute;
}

} // namespace

class AtlasRouteSampleTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void atlasPlaceSampleAndItsDraft() {
        auto atlas = ostrakel::tests::atlasBundleFixture();
        // The preferred plan lists two entrances: the sample takes the first.
        auto records = atlas.plans->records();
        // Index 1 is the preferred plan. The records are a copy, so the edit counts only once a
        // new VizuAtlasPlans built from them is put into the atlas.
        records[0].plans[1].entrancesShown = {"Main", "Back door"};
        atlas.plans = ostrakel::VizuAtlasPlans("1", "2025-03-01", records, atlas.plans->plans());
        // An empty environment carries no Orda switch, which leads to the atlas-place sample; the
        // flag alone separates the full plan from the draft.
        const auto full = AtlasRouteSample::plan(false, LaunchEnvironment{}, atlas);
        const auto draft = AtlasRouteSample::plan(true, LaunchEnvironment{}, atlas);
        QVERIFY(full && draft);
        QCOMPARE(full->name, std::string("Cave A"));
        const auto& route = routeOf(*full);
        QCOMPARE(route.source.planId, std::optional<std::string>("a-best"));
        QCOMPARE(route.entryLabel, std::string("Main"));
        QCOMPARE(route.entryDepthM, std::optional<double>(5.0));
        QCOMPARE(route.entryDepthOrigin, VizuValueOrigin::user);
        QCOMPARE(route.createdAt, std::optional<std::string>("2026-10-15"));
        QCOMPARE(route.sections.size(), std::size_t{3});
        QCOMPARE(route.sections[0].toLabel, std::string("T1"));
        QCOMPARE(route.sections[0].lengthOrigin, VizuValueOrigin::source);
        QCOMPARE(route.sections[1].kind, ostrakel::VizuPointKind::restriction);
        QCOMPARE(route.sections[1].lengthOrigin, VizuValueOrigin::user);
        QCOMPARE(route.sections[2].depthM, std::optional<double>(15.0));
        QVERIFY(ostrakel::VizuAtlasRoutes::problems(route).empty());
        QCOMPARE(full->cylinders.size(), std::size_t{2});
        QCOMPARE(full->cylinders[0].gas, ostrakel::Gas::nitrox(32));
        QCOMPARE(full->cylinders[0].volumeL, 24.0);
        QCOMPARE(full->cylinders[1].gas, ostrakel::Gas::oxygen);
        QCOMPARE(full->cylinders[1].volumeL, 5.7);
        QCOMPARE(full->vizu->swimSpeedMpm, 10.0);
        QCOMPARE(full->vizu->points.size(), std::size_t{4}); // compiled: entry and three sections

        const auto& draftRoute = routeOf(*draft);
        // The draft leaves the last section's depth open: where the full plan has 15 m, it has no
        // value and the origin unknown.
        QVERIFY(!draftRoute.sections[2].depthM);
        QCOMPARE(draftRoute.sections[2].depthOrigin, VizuValueOrigin::unknown);
        // Apart from the random ids and the missing depth, the two are the same.
        auto a = route;
        auto b = draftRoute;
        b.id = a.id;
        b.entryId = a.entryId;
        // Ids are drawn anew on each call, so they are copied across before comparing. The loop
        // counts a's sections and indexes b, which relies on both having the same number.
        for (std::size_t i = 0; i < a.sections.size(); ++i) {
            b.sections[i].id = a.sections[i].id;
        }
        // Value and origin are copied together, so the comparison below covers the rest of the
        // route.
        b.sections[2].depthM = a.sections[2].depthM;
        b.sections[2].depthOrigin = a.sections[2].depthOrigin;
        QCOMPARE(a, b);

        // Two ways to get no sample: a record without a best plan id, and an atlas without plans.
        // Both give nothing rather than some other plan.
        auto nothingBest = ostrakel::tests::atlasBundleFixture();
        auto plain = nothingBest.plans->records();
        plain[0].bestPlanId.reset();
        nothingBest.plans = ostrakel::VizuAtlasPlans("1", "d", plain, nothingBest.plans->plans());
        QVERIFY(!AtlasRouteSample::plan(false, LaunchEnvironment{}, nothingBest));
        auto noPlans = ostrakel::tests::atlasBundleFixture();
        noPlans.plans.reset();
        QVERIFY(!AtlasRouteSample::plan(false, LaunchEnvironment{}, noPlans));
    }

    void ordaSamplesHaveFixedIdsAndTheirValues() {
        const auto atlas = ostrakel::tests::atlasBundleFixture();
        // The two runs differ in both the draft flag and the switch value, yet the loop below
        // expects the same ids, labels and settings of them.
        const auto demo =
            AtlasRouteSample::plan(false, LaunchEnvironment{{"TREVANOR_ORDA", "demo"}}, atlas);
        const auto source =
            AtlasRouteSample::plan(true, LaunchEnvironment{{"TREVANOR_ORDA", "source"}}, atlas);
        QVERIFY(demo && source);
        for (const auto* plan : {&*demo, &*source}) {
            const auto& route = routeOf(*plan);
            QCOMPARE(route.id, std::string("00000000-0000-4000-9000-000000000001"));
            QCOMPARE(route.entryId, std::string("00000000-0000-4000-9000-000000000002"));
            QCOMPARE(route.entryLabel, std::string("Вход"));
            QCOMPARE(route.sections.size(), std::size_t{5});
            QCOMPARE(route.sections[3].id, std::string("00000000-0000-4000-9000-000000000013"));
            QCOMPARE(route.sections[3].toLabel,
                     std::string("E · Северо-восточный угол Большого коль…"));
            QVERIFY(route.sections[0].junction);
            QCOMPARE(route.sections[1].branch, std::string("Правый Московский ход"));
            // Checked before the schematic is dereferenced: a failed QVERIFY returns from the test
            // function.
            QVERIFY(route.schematic);
            QCOMPARE(route.schematic->id, std::string("orda-simple-20261014"));
            QCOMPARE(route.schematic->routeId, std::string("example-A-F"));
            QCOMPARE(route.schematic->sectionIds.size(), std::size_t{5});
            QCOMPARE(plan->id.lowercaseText(), std::string("00000000-0000-4000-9000-000000000900"));
            QCOMPARE(plan->name, std::string("Орда — ДЕМОНСТРАЦИЯ (не съёмка)"));
            QCOMPARE(plan->cylinders.size(), std::size_t{1});
            QCOMPARE(plan->cylinders[0].id.lowercaseText(),
                     std::string("00000000-0000-4000-9000-000000000500"));
            QVERIFY(plan->env.water() == ostrakel::WaterType::fresh);
            QCOMPARE(plan->settings.sacBottom, 16.0);
            QCOMPARE(plan->settings.reserveBar, 50.0);
            QVERIFY(plan->settings.model == ostrakel::DecoModel::buhlmannGF(50, 80));
        }
        const auto& demoRoute = routeOf(*demo);
        QCOMPARE(demoRoute.entryDepthM, std::optional<double>(3.0));
        QCOMPARE(demoRoute.entryDepthOrigin, VizuValueOrigin::demo);
        QCOMPARE(demoRoute.sections[4].lengthM, std::optional<double>(150.0));
        QCOMPARE(demoRoute.sections[4].depthM, std::optional<double>(25.0));
        // The origin must be demo on each length and depth, so that demonstration values can be
        // told from those of a source or a user.
        for (const auto& s : demoRoute.sections) {
            QCOMPARE(s.lengthOrigin, VizuValueOrigin::demo);
            QCOMPARE(s.depthOrigin, VizuValueOrigin::demo);
        }
        // The source variant has the same five sections, but its entry depth, lengths and depths
        // are all empty.
        const auto& sourceRoute = routeOf(*source);
        QVERIFY(!sourceRoute.entryDepthM);
        for (const auto& s : sourceRoute.sections) {
            QVERIFY(!s.lengthM && !s.depthM);
        }

        // The Orda switch wins and does not fall back to the atlas-place sample.
        auto withoutOrda = atlas;
        // Only the first catalog record is kept, while the plans stay. That is enough for the
        // atlas-place sample, but demo finds nothing to build on and gives none. An unrecognised
        // switch value such as other still yields a plan.
        withoutOrda.catalog = ostrakel::VizuAtlasCatalog({atlas.catalog->records()[0]}, {});
        QVERIFY(!AtlasRouteSample::plan(false, LaunchEnvironment{{"TREVANOR_ORDA", "demo"}},
                                        withoutOrda));
        QVERIFY(AtlasRouteSample::plan(false, LaunchEnvironment{{"TREVANOR_ORDA", "other"}},
                                       withoutOrda));
    }

    void theLaunchSampleComesFromTheShippedAtlas() {
        const LaunchEnvironment env{{"TREVANOR_SAMPLE", "atlasroutebuilder"}};
        // No atlas is passed here, so the result may be empty; the session must then have no atlas
        // route either.
        const auto expected = AtlasRouteSample::plan(false, env);
        tests::Folders folders;
        tests::Session sample(folders, env);
        const auto& tech = sample.store->tech();
        // Without a shipped atlas the usual first plan stays.
        QCOMPARE(tech.vizu && tech.vizu->atlasRoute, expected.has_value());
        if (expected) {
            // Only the names are compared: the sample draws new random ids on each build, so whole
            // plans would differ.
            QCOMPARE(tech.name, expected->name);
        }
    }
};

TREVANOR_QT_MAIN(AtlasRouteSampleTest)
} // namespace trevanor::tests::atlas_route_sample_test
#include "atlas_route_sample_test.moc"
