// The sync logic over a whole data folder: the push plan hashes every record on every sync, and
// the merge walks records with long identified lists.
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/sync_engine.hpp"
#include "ostrakel/sync/sync_merge.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace trevanor_bench::sync_plan_bench {

namespace {

using namespace ostrakel;

std::vector<SyncItem> planItems(std::int64_t count) {
    const AnyJSON plan = PlanRecordStyle::syncJson(PlanInput::sampleTech());
    std::vector<SyncItem> items;
    for (std::int64_t i = 0; i < count; ++i) {
        AnyJSON data = plan;
        data.asObject()->insert_or_assign("name",
                                          AnyJSON(std::string("Plan ").append(std::to_string(i))));
        items.push_back(SyncItem{"plans", std::string("p").append(std::to_string(i)),
                                 std::move(data), 0, false});
    }
    return items;
}

/// Nothing changed since the last sync: every record is hashed and found unchanged.
void BM_PushPlanUnchanged(benchmark::State& state) {
    const auto items = planItems(state.range(0));
    SyncEngine::HashTable hashes;
    for (const auto& item : items) {
        hashes[item.collection + "/" + item.id] = SyncEngine::recordHash(item.data);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(SyncEngine::plan(items, hashes, 1, {}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// A record with a long list identified by "id", changed on both sides.
void BM_ThreeWayMergeOfLongList(benchmark::State& state) {
    const auto list = [&](int bump) {
        AnyJSON::Array elements;
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            elements.emplace_back(
                AnyJSON::Object{{"id", AnyJSON(std::string("E").append(std::to_string(i)))},
                                {"depthM", AnyJSON(static_cast<double>(i % 60))},
                                {"note", AnyJSON(i % 7 == bump ? "changed" : "as before")}});
        }
        return AnyJSON(AnyJSON::Object{{"dives", AnyJSON(std::move(elements))}});
    };
    const AnyJSON base = list(-1);
    const AnyJSON mine = list(1);
    const AnyJSON theirs = list(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SyncMerge::merge(base, mine, theirs));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_PushPlanUnchanged)->Arg(100)->Arg(2'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeWayMergeOfLongList)->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace trevanor_bench::sync_plan_bench
