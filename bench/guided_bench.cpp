// The guided planner: runs of the four modes' trees, the interview's cheap steps, the mapping,
// the advice, the dive log export and the logged breathing-rate scan.
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/guided/dive_log_export.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_advice.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_gear.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace trevanor_bench::guided_bench {

namespace {

using namespace ostrakel;

// Times the stages of the guided planner separately, from a single changed answer to a full run,
// and then the work on a dive log. Small builders make an interview tree for each mode, and most
// of them move it on to the plan with fastToPlan. The benchmarks prepare trees, context and logs
// before their loops, so only the named calls are measured. The mapper takes a tree with its
// context, and the advice also needs the run made from that same pair.
DuzeduridContext context() {
    return DuzeduridContext(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
}

// An empty switchDepth means that no switch depth is given. Every row gets 200.0 as its last
// value, so row("Tx 18/45", {}, 12, 2) stands for two 12-litre cylinders at 200 bar.
ManualGas row(std::string gas, std::optional<double> switchDepth, double volume,
              std::int64_t count = 1) {
    return ManualGas{std::move(gas), switchDepth, volume, count, 200.0};
}

// The rows are set on a fresh tree, then the branch, depth and time. fastToPlan comes last because
// it has to work on the finished answers.
ModeTree manualTree(ProvMode mode, double depth, double time, std::vector<ManualGas> rows) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(mode), std::move(rows));
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = depth;
    tree.answers.time = time;
    return Duzedurid::fastToPlan(tree);
}

ModeTree recTree() {
    return Duzedurid::fastToPlan(Duzedurid::newTree(ProvMode::rec));
}

ModeTree trimixTree() {
    return manualTree(ProvMode::ocTech, 60, 20,
                      {row("Tx 18/45", {}, 12, 2), row("EAN50", 21, 11.1), row("O2", 6, 7)});
}

ModeTree rebreatherTree() {
    auto tree =
        manualTree(ProvMode::ccrTech, 60, 30, {row("Tx 18/45", {}, 11.1), row("EAN50", 21, 7)});
    // manualTree has already moved the tree to its plan, but these answers are written directly
    // afterwards. The second fastToPlan below therefore runs on the tree that includes them.
    auto& a = tree.answers;
    a.diluent = "Tx 18/45";
    a.spDescentDepth = 12;
    a.spAscentDepth = 6;
    a.diluentVolumeL = 3;
    a.o2VolumeL = 3;
    a.o2Bar = 200;
    return Duzedurid::fastToPlan(tree);
}

ModeTree caveTree() {
    return manualTree(ProvMode::vizu, 30, 50, {row("EAN32", {}, 12, 2), row("EAN50", {}, 11.1)});
}

// The tree comes from a function pointer, so one body serves all four modes. It is called once
// before the loop, which leaves the building of the tree out of the time.
void BM_Run(benchmark::State& state, ModeTree (*makeTree)()) {
    const auto tree = makeTree();
    const auto c = context();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridMapper::run(tree, c));
    }
}
BENCHMARK_CAPTURE(BM_Run, Recreational, recTree)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, OpenCircuitTrimix, trimixTree)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, RebreatherWithBailout, rebreatherTree)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, Cave, caveTree)->Unit(benchmark::kMillisecond);

void BM_CalcCards(benchmark::State& state) {
    // Only depth and time are filled in and fastToPlan is not called, so the cards are worked out
    // from an interview still in progress.
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 50;
    tree.answers.time = 20;
    const auto c = context();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridGasFork::calcCards(tree, c));
    }
}
BENCHMARK(BM_CalcCards)->Unit(benchmark::kMillisecond);

// What the hand-entered cylinders editor works out on every keystroke: the checks of ten rows.
void BM_ManualChecksTenRows(benchmark::State& state) {
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 60;
    tree.answers.time = 25;
    // The rows mix names with and without a switch depth, and the last name is not a gas, so the
    // checks also meet text that cannot be read as one.
    const std::vector<ManualGas> rows{
        {"Tx 18/45", {}, 12.0, 2, 200},       {"Tx 21/35", 36.0, 11.1, 1, 200, "deco"},
        {"EAN50", 21.0, 7.0, 1, 200, "deco"}, {"O2", 6.0, 7.0, 1, 200, "deco"},
        {"Tx 15/55", {}, 12.0, 1, 200},       {"EAN32", 33.0, 11.1, 1, 200, "deco"},
        {"Air", 40.0, 11.1, 1, 200, "deco"},  {"Tx 30/30", 27.0, 7.0, 1, 200, "deco"},
        {"EAN80", 9.0, 7.0, 1, 200, "deco"},  {"nonsense", 12.0, 7.0, 1, 200, "deco"},
    };
    const auto c = context();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridGasFork::checks(tree, rows, c));
    }
}
BENCHMARK(BM_ManualChecksTenRows)->Unit(benchmark::kMicrosecond);

void BM_Answer(benchmark::State& state) {
    const auto tree = caveTree();
    for (auto _ : state) {
        // The edit works on a copy of the answers and the tree is const, so each pass goes from 30
        // m to 31 m and the depth does not climb from pass to pass.
        benchmark::DoNotOptimize(Duzedurid::answer(tree, [](TreeAnswers a) {
            a.depth += 1;
            return a;
        }));
    }
}
BENCHMARK(BM_Answer)->Unit(benchmark::kMicrosecond);

void BM_Sig(benchmark::State& state) {
    const auto tree = caveTree();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridEdit::sig(tree.answers));
    }
}
BENCHMARK(BM_Sig)->Unit(benchmark::kMicrosecond);

void BM_MarksAndStates(benchmark::State& state) {
    // The edit is made once before timing, so both calls below read a tree that was changed after
    // it had reached its plan. The reported time is the sum of the two calls.
    auto tree = DuzeduridEdit::edit(caveTree(), ProvNode::gas, [](TreeAnswers a) {
        a.lastStop = 3;
        return a;
    });
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridEdit::marks(tree));
        benchmark::DoNotOptimize(Duzedurid::states(tree));
    }
}
BENCHMARK(BM_MarksAndStates)->Unit(benchmark::kMicrosecond);

void BM_Advice(benchmark::State& state) {
    const auto tree = trimixTree();
    const auto c = context();
    // The run is computed outside the loop because it would otherwise be counted in the time of
    // the advice.
    const auto run = DuzeduridMapper::run(tree, c);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridAdvice::all(tree, run, c));
    }
}
BENCHMARK(BM_Advice)->Unit(benchmark::kMicrosecond);

void BM_MappingWithoutProposal(benchmark::State& state) {
    // This tree is on the manual branch and brings its own cylinders, so the mapping has gases to
    // work from.
    const auto tree = trimixTree();
    const auto c = context();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridMapper::input(tree, c));
    }
}
BENCHMARK(BM_MappingWithoutProposal)->Unit(benchmark::kMicrosecond);

std::vector<DiveLogEntry> logOf(std::size_t count) {
    std::vector<DiveLogEntry> log(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& e = log[i];
        // Entries run from newest to oldest, three a day: entry 3 is one day before entry 0, and
        // 10,000 entries reach back about nine years.
        e.date = Date::fromSecondsSince1970(1.7e9 - static_cast<double>(i) * 86400.0 / 3);
        // Every seventh site contains a comma, and every fifth note below contains a line break
        // and quotes. These are the characters a CSV field must be quoted for; entry 0 and each
        // 35th after it have both.
        e.site = i % 7 == 0 ? "Reef, north" : "Blue Hole";
        e.maxDepthM = 20 + static_cast<double>(i % 30);
        // The average stays at least 8 m below the maximum, since i % 10 is never larger than i %
        // 30.
        e.avgDepthM = 12 + static_cast<double>(i % 10);
        e.durationMin = 45;
        e.gases = {"EAN32", "O2"};
        e.notes = i % 5 == 0 ? "first line\r\nsecond \"line\"" : "ok";
        e.cylinders = {
            LoggedCylinder("EAN32", 12, false, CylinderUse::bottom, 200.0, 70.0, std::nullopt)};
    }
    return log;
}

void BM_LogExportCsv(benchmark::State& state) {
    const auto log = logOf(10'000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DiveLogExport::csv(log, "Europe/Berlin"));
    }
}
BENCHMARK(BM_LogExportCsv)->Unit(benchmark::kMillisecond);

void BM_LogExportText(benchmark::State& state) {
    const auto log = logOf(10'000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DiveLogExport::text(log, "Plan", "Europe/Berlin"));
    }
}
BENCHMARK(BM_LogExportText)->Unit(benchmark::kMillisecond);

void BM_LoggedRmvScan(benchmark::State& state) {
    auto log = logOf(1'000);
    const Date now = Date::fromSecondsSince1970(1.7e9);
    std::map<Uuid, DiveProfile> profiles;
    for (auto& e : log) {
        // Replaces the spread of dates from logOf, which would cover about 333 days for 1,000
        // entries, so that every dive lies exactly one day before now.
        e.date = Date{now.secondsSince2001 - 86400.0};
        DiveProfile p;
        for (std::int64_t s = 0; s < 5000; ++s) {
            p.t.push_back(s * 2);
            // The first 4,000 samples are level and the rest fall by 3 each. The last one, s =
            // 4999, is 3000 - 999 * 3 = 3, so the depth never reaches zero or turns negative.
            const double depth = s < 4000 ? 3000 : 3000 - (s - 4000) * 3;
            p.d.push_back(static_cast<std::int64_t>(depth));
        }
        profiles.emplace(e.id, std::move(p));
    }
    // Returns a pointer into the map, or null when an entry has no profile. The pointers stay
    // valid because the map outlives the loop and is not changed after this point.
    const auto lookup = [&profiles](const DiveLogEntry& e) -> const DiveProfile* {
        const auto found = profiles.find(e.id);
        return found == profiles.end() ? nullptr : &found->second;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(DuzeduridGear::loggedRmv(log, lookup, now));
    }
}
BENCHMARK(BM_LoggedRmvScan)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::guided_bench
