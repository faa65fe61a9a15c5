// Plans the benchmarks share, so figures from different benchmarks describe the same dives.
#pragma once

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <utility>

namespace bench_plans {

/// `depthM` for `minutes` on Tx18/45 (24 L at `bottomBar`) with EAN50 (11 L) for
/// decompression, and oxygen (7 L) when `withOxygen`.
inline ostrakel::PlanInput trimixPlan(ostrakel::DecoModel model, double depthM = 60,
                                      double minutes = 25, double bottomBar = 200,
                                      bool withOxygen = true) {
    using namespace ostrakel;
    PlanSettings settings;
    settings.model = model;
    std::vector<Cylinder> cylinders{
        Cylinder(Uuid::random(), Gas(0.18, 0.45), GasRole::bottom, 24, bottomBar, true),
        Cylinder(Uuid::random(), Gas(0.5, 0), GasRole::deco, 11, 200, true)};
    if (withOxygen) {
        cylinders.emplace_back(Uuid::random(), Gas(1, 0), GasRole::deco, 7, 200, true);
    }
    return PlanInput(Uuid::random(), "bench", DiveEnvironment(0, WaterType::salt),
                     std::move(cylinders), {DiveLevel(Uuid::random(), depthM, minutes, 0)},
                     settings, std::nullopt, Date::fromSecondsSince1970(0));
}

/// The technical sample with a cave plan of 40 points and a 400-point navigation path, after a
/// round trip through two equipment configurations (so it carries snapshots).
inline ostrakel::PlanInput cavePlan() {
    using namespace ostrakel;
    auto plan = PlanInput::sampleTech();
    VizuPlan vizu;
    for (int i = 0; i < 40; ++i) {
        vizu.points.push_back(VizuPoint{.distanceM = 25.0 * i, .depthM = 3.0 + 0.5 * i});
    }
    VizuNav nav;
    for (int i = 0; i < 400; ++i) {
        nav.path.push_back(VizuNavXY{2.5 * i, 2.0 * i, -0.3 * i, 3.0 + 0.05 * i});
    }
    vizu.nav = std::move(nav);
    plan.vizu = std::move(vizu);
    return plan.switchingEquipment(EquipmentConfiguration::sidemount)
        .switchingEquipment(EquipmentConfiguration::backmount);
}

} // namespace bench_plans
