// Hand-built runs and plans for the extended-limits tests, with numbers checkable by pencil.
#pragma once

#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/ostrakel/cave/vizu_synthetic_run.hpp"

#include <utility>
#include <vector>

namespace ostrakel::testing {

/// Points at 0, 100 and 200 m, all at 10 m; a 12 L air back cylinder at 200 bar.
inline PlanInput flatLine() {
    return inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200)},
                   lineOf({{0, 10}, {100, 10}, {200, 10}}));
}

/// The two-leg line swum in 10-minute levels, 200 L of back gas per level: in 0-20, out 20-40.
inline Vizu::Run flatRun(const PlanInput& input) {
    return syntheticRun(input, twoLegLine(),
                        {{10, 10, 10, 10, 0, 200},
                         {10, 10, 10, 20, 0, 200},
                         {10, 10, 10, 30, 0, 200},
                         {10, 10, 10, 40, 0, 200}},
                        {10, 20, 30, 40});
}

/// A cave result with nothing in it but the input.
inline Vizu::VizuResult blankResult(const PlanInput& input) {
    return Vizu::VizuResult{.plan = Planning::failure(input, ""), .input = input};
}

inline TeamCylinder back(double volumeL = 12, double startBar = 200, bool stage = false) {
    return TeamCylinder{Gas::air, volumeL, startBar, stage};
}

inline VizuDiver diverOf(std::string name, double sacLpm, std::vector<TeamCylinder> cylinders) {
    VizuDiver d;
    d.name = std::move(name);
    d.sacLpm = sacLpm;
    d.cylinders = std::move(cylinders);
    return d;
}

/// Puts a scrubber lookup in place for one test and the default back afterwards.
class ScopedScrubberLookup {
public:
    explicit ScopedScrubberLookup(VizuMax::ScrubberLookup lookup) {
        VizuMax::setScrubberFromEquipment(std::move(lookup));
    }
    ~ScopedScrubberLookup() { VizuMax::setScrubberFromEquipment(VizuMax::defaultScrubberSource); }
    ScopedScrubberLookup(const ScopedScrubberLookup&) = delete;
    ScopedScrubberLookup& operator=(const ScopedScrubberLookup&) = delete;
};

} // namespace ostrakel::testing
