// Small plans and planners for the planner tests.
#pragma once

#include "ostrakel/deco/planner.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <utility>
#include <vector>

namespace planner_test {

using namespace ostrakel;

// Each call draws a fresh random id, so a test comparing two planners should build one PlanInput
// and hand it to both.
inline Cylinder cylinder(Gas gas, GasRole role, double volumeL = 12, double startBar = 200) {
    return Cylinder(Uuid::random(), gas, role, volumeL, startBar, true);
}

inline DiveLevel level(double depthM, double durationMin, std::int64_t cyl = 0) {
    return DiveLevel(Uuid::random(), depthM, durationMin, cyl);
}

/// Sea level, salt water (0.101 bar/m), the given settings.
inline PlanInput plan(std::vector<Cylinder> cylinders, std::vector<DiveLevel> levels,
                      PlanSettings settings = {}) {
    // The fixed epoch date keeps the plan independent of the clock.
    return PlanInput(Uuid::random(), "test", DiveEnvironment(0, WaterType::salt),
                     std::move(cylinders), std::move(levels), std::move(settings), std::nullopt,
                     Date::fromSecondsSince1970(0));
}

// Gradient factors are whole percentages: buhlmann(30, 80) gives the fractions 0.3 and 0.8.
// Default PlanSettings select VPM instead, so Bühlmann tests must pass these settings.
inline PlanSettings buhlmann(std::int64_t low, std::int64_t high) {
    PlanSettings settings;
    settings.model = DecoModel::buhlmannGF(low, high);
    return settings;
}

struct Options {
    bool bailout = false;
    bool scrBailout = false;
    std::int64_t ocBottomFromLevel = -1;
    bool recordProfile = true;
};

// The planner takes up the cancellation token in scope while it is constructed, so a test that
// cancels must make this call inside a CancellationToken::Scope.
inline Trevanorner planner(PlanInput input, Options options = {}) {
    return Trevanorner(std::move(input), options.bailout, options.scrBailout, false,
                       options.ocBottomFromLevel, std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt, true, options.recordProfile);
}

/// A run state at the surface, saturated with air, on cylinder `cyl`.
inline Trevanorner::Sim surfaceSim(const Trevanorner& p, std::int64_t cyl = 0) {
    Trevanorner::Sim sim;
    // The tissues start from this planner's own surface pressure and VPM parameters; depth and
    // time keep their defaults of zero, so the first travel is a descent from the surface.
    sim.state = TissueState(p.surfacePressure(), p.wv, p.vpm);
    sim.cyl = cyl;
    return sim;
}

using UnitScope = ostrakel::tests::ScopedUnits;

} // namespace planner_test
