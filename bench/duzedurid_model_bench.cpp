// The guided planner model: an answer edit with its compare, encode and write of the planner
// file, and with the write gathered; last plans and plans of a mode among 500 saved plans; the
// run cache and pending gear checks; saving a guided plan among 500 saved plans.
#include "bench_folder.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace trevanor_bench::duzedurid_model_bench {

namespace {

using namespace ostrakel;

/// Runs everything at once on the calling thread.
class InlineExecutor : public DuzeduridExecutor {
public:
    void main(std::function<void()> task) override { task(); }
    void background(std::function<void()> task) override { task(); }
    void mainAfter(std::chrono::milliseconds, std::function<void()>) override {}
};

struct Bed {
    bench_folder::Folder folder;
    JSONFileStore store{folder.path()};
    std::shared_ptr<std::vector<PlanInput>> saved = std::make_shared<std::vector<PlanInput>>();
    std::shared_ptr<const std::vector<PlanInput>> snapshot; // as the state keeps it
    std::shared_ptr<DuzeduridViewModel> model;

    explicit Bed(std::size_t plans, std::chrono::milliseconds writeDelay = {}) {
        auto sample = PlanInput::sampleTech();
        for (std::size_t i = 0; i < plans; ++i) {
            sample.id = Uuid::random();
            sample.savedAt = Date::fromSecondsSince1970(1.7e9 + static_cast<double>(i));
            saved->push_back(sample);
        }
        DuzeduridViewModel::Hooks hooks;
        hooks.plans = [this] {
            if (!snapshot) {
                snapshot = std::make_shared<const std::vector<PlanInput>>(*saved);
            }
            return snapshot;
        };
        hooks.addPlan = [this](const PlanInput& p) {
            snapshot.reset();
            std::erase_if(*saved, [&](const PlanInput& q) { return q.id == p.id; });
            saved->insert(saved->begin(), p);
        };
        hooks.context = [] {
            const auto s = PlanInput::sampleTech();
            return DuzeduridContext(s.settings, s.env);
        };
        hooks.writeDelay = writeDelay;
        model =
            DuzeduridViewModel::create(store, std::move(hooks), std::make_shared<InlineExecutor>());
        for (const auto mode :
             {ProvMode::rec, ProvMode::ocTech, ProvMode::ccrTech, ProvMode::vizu}) {
            model->computePlan(mode, true, true);
        }
    }
};

// The argument is the span in milliseconds over which writes are gathered. With 0 every edit
// writes the file; with 200, as the application runs it, the write waits for its span (this
// executor never fires it), so an edit costs the compare and the encode that refuses numbers
// which cannot be written.
void answerEdit(benchmark::State& state) {
    Bed bed(0, std::chrono::milliseconds(state.range(0)));
    double depth = 20;
    for (auto _ : state) {
        depth = depth > 40 ? 20 : depth + 0.5;
        bed.model->edit(ProvMode::ocTech, ProvNode::dt, [depth](TreeAnswers a) {
            a.depth = depth;
            return a;
        });
    }
}
BENCHMARK(answerEdit)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void lastPlanOf500(benchmark::State& state) {
    Bed bed(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.model->lastPlan(ProvMode::ocTech));
    }
}
BENCHMARK(lastPlanOf500)->Unit(benchmark::kMicrosecond);

void plansOfModeOf500(benchmark::State& state) {
    Bed bed(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.model->plansOfMode(ProvMode::ocTech));
    }
}
BENCHMARK(plansOfModeOf500)->Unit(benchmark::kMicrosecond);

void cachedRun(benchmark::State& state) {
    Bed bed(500);
    bed.model->runAsync(ProvMode::ocTech, [](std::optional<DuzeduridRun>) {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.model->cachedRun(ProvMode::ocTech));
    }
}
BENCHMARK(cachedRun)->Unit(benchmark::kMicrosecond);

void gearPendingOf500(benchmark::State& state) {
    Bed bed(500);
    bed.model->setGearPending(
        GearPending{"k", "c", "Air", 12, 200, 232, {bed.saved->front().id.lowercaseText()}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.model->gearPending());
    }
}
BENCHMARK(gearPendingOf500)->Unit(benchmark::kMicrosecond);

void savePlanAmong500(benchmark::State& state) {
    Bed bed(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.model->savePlan(ProvMode::ocTech, "Reef"));
    }
}
BENCHMARK(savePlanAmong500)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::duzedurid_model_bench
