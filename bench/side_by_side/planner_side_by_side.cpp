// Our planner on a fixed table of dives, timed the way an outside planner is timed from a
// script: each dive planned many times in one process, the median wall time of a plan printed
// with the schedule's run time, so the figures can be held against any other planner's on the
// same dives, with the slowest round beside them for a ratio that must hold in every round. Usage:
// planner_side_by_side [rounds [text]] (200 rounds; only the dives whose name holds `text`).
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/util/heap_tuning.hpp"

#include "../bench_plans.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ostrakel;

struct Dive {
    const char* name;
    PlanInput input;
};

PlanInput onGas(DecoModel model, double depthM, double minutes, Gas bottom, bool decoGases) {
    PlanSettings settings;
    settings.model = model;
    std::vector<Cylinder> cylinders{
        Cylinder(Uuid::random(), bottom, GasRole::bottom, 24, 200, true)};
    if (decoGases) {
        cylinders.emplace_back(Uuid::random(), Gas(0.5, 0), GasRole::deco, 11, 200, true);
        cylinders.emplace_back(Uuid::random(), Gas(1, 0), GasRole::deco, 7, 200, true);
    }
    return PlanInput(Uuid::random(), "side by side", DiveEnvironment(0, WaterType::salt),
                     std::move(cylinders), {DiveLevel(Uuid::random(), depthM, minutes, 0)},
                     settings, std::nullopt, Date::fromSecondsSince1970(0));
}

std::vector<Dive> dives() {
    using bench_plans::trimixPlan;
    const DecoModel vpm = DecoModel::vpmB(2);
    const DecoModel gf = DecoModel::buhlmannGF(30, 70);
    std::vector<Dive> out;
    out.push_back({"60 m / 25 min Tx18/45 + EAN50 + O2, VPM-B +2", trimixPlan(vpm, 60, 25)});
    out.push_back({"40 m / 20 min air, VPM-B +2", onGas(vpm, 40, 20, Gas::air, false)});
    out.push_back({"60 m / 10 min Tx18/45 + EAN50 + O2, VPM-B +2", trimixPlan(vpm, 60, 10)});
    out.push_back({"60 m / 120 min Tx18/45 + EAN50 + O2, VPM-B +2", trimixPlan(vpm, 60, 120)});
    out.push_back({"30 m / 25 min Tx18/45 + EAN50 + O2, VPM-B +2", trimixPlan(vpm, 30, 25)});
    out.push_back({"30 m / 25 min Tx21/35 + EAN50 + O2, VPM-B +2",
                   onGas(vpm, 30, 25, Gas(0.21, 0.35), true)});
    out.push_back({"90 m / 25 min Tx18/45 + EAN50 + O2, VPM-B +2", trimixPlan(vpm, 90, 25)});
    out.push_back({"60 m / 60 min Tx18/45 + EAN50 + O2, VPM-B +2", trimixPlan(vpm, 60, 60)});
    out.push_back({"60 m / 25 min Tx18/45 + EAN50 + O2, GF 30/70", trimixPlan(gf, 60, 25)});
    out.push_back({"40 m / 20 min air, GF 30/70", onGas(gf, 40, 20, Gas::air, false)});
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::string only = argc > 2 ? argv[2] : "";
    // The allocator settings the application makes at start-up: without them every plan maps
    // fresh pages for its profile and the figures carry page faults the application never takes.
    ostrakel::holdPlanBlocksInHeap();
    std::printf("%-50s %12s %12s %12s %10s\n", "dive", "median ms", "best ms", "worst ms",
                "run time");
    for (const Dive& dive : dives()) {
        if (std::string(dive.name).find(only) == std::string::npos) {
            continue;
        }
        std::vector<double> ms;
        ms.reserve(static_cast<std::size_t>(rounds));
        double runTime = 0;
        std::string error;
        // One plan untimed first: the first plan of a process also pays once for what no later
        // round repeats (the texts its warnings name, cold caches).
        (void)Planning::plan(dive.input);
        for (int i = 0; i < rounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const PlanResult result = Planning::plan(dive.input);
            const auto end = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            if (result.error) {
                error = *result.error;
                break;
            }
            runTime = result.runtimeMin;
        }
        if (!error.empty()) {
            std::printf("%-50s failed: %s\n", dive.name, error.c_str());
            continue;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-50s %12.4f %12.4f %12.4f %7.0f min\n", dive.name, ms[ms.size() / 2],
                    ms.front(), ms.back(), runTime);
    }
    return 0;
}
