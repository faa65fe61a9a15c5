// The extended-limits analysis on top of the cave engine: scooter failure rows and the team
// phases each run the planner again, so their cost is that of the runs they add.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace trevanor_bench::vizu_max_bench {

namespace {

using namespace ostrakel;

Uuid cylinderId(std::uint8_t n) {
    return Uuid(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, n});
}

/// Eight points over 1,400 m to about 30 m, ridden on scooters by a team of three.
PlanInput scooterTeam() {
    VizuPlan cave;
    for (int i = 0; i < 8; ++i) {
        cave.points.push_back(VizuPoint{
            .id = fmt::format("P{}", i), .distanceM = 200.0 * i, .depthM = 6.0 + 24.0 * i / 7});
    }
    cave.points[3].inFactor = 1.3;
    cave.points[5].outFactor = 1.4;
    cave.dpv = VizuDpv{.burnMin = 150, .spares = 0};
    std::vector<VizuDiver> team;
    for (const double sac : {16.0, 20.0, 24.0}) {
        VizuDiver d;
        d.name = fmt::format("D{}", sac);
        d.sacLpm = sac;
        d.cylinders = {TeamCylinder{Gas::nitrox(32), 12, 232, false},
                       TeamCylinder{Gas::nitrox(32), 12, 232, false}};
        team.push_back(d);
    }
    cave.team = team;
    PlanInput input(Uuid::random(), "Bench", DiveEnvironment(0, WaterType::fresh),
                    {Cylinder(cylinderId(0), Gas::nitrox(32), GasRole::bottom, 24, 232, true)}, {},
                    PlanSettings{}, std::nullopt, Date::now());
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu = std::move(cave);
    return Vizu::withCompiledLevels(input);
}

template <class Calculate>
void measure(benchmark::State& state, const PlanInput& input, Calculate calculate) {
    if (const auto first = calculate(input); first.error) {
        state.SkipWithError(first.error->c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate(input));
    }
}

void BM_MaxScooterTeamChecked(benchmark::State& state) {
    measure(state, scooterTeam(), [](const PlanInput& p) {
        return Vizu::plan(p, {.checks = true}, VizuMax::withAnalysis());
    });
}
BENCHMARK(BM_MaxScooterTeamChecked)->Unit(benchmark::kMillisecond);

void BM_MaxScooterTeamQuick(benchmark::State& state) {
    measure(state, scooterTeam(),
            [](const PlanInput& p) { return Vizu::plan(p, {}, VizuMax::withAnalysis()); });
}
BENCHMARK(BM_MaxScooterTeamQuick)->Unit(benchmark::kMillisecond);

/// The same quick plan without the analysis, for the difference it makes.
void BM_MaxScooterTeamEngineOnly(benchmark::State& state) {
    measure(state, scooterTeam(), [](const PlanInput& p) { return Vizu::plan(p); });
}
BENCHMARK(BM_MaxScooterTeamEngineOnly)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::vizu_max_bench
