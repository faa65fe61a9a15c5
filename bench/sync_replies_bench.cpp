// Reading pull replies of growing size: the time per item must stay flat.
#include "ostrakel/store/sync_item.hpp"
#include "ostrakel/sync/sync_replies.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::sync_replies_bench {

namespace {

// Called outside the timed loops, so building the text costs the measurements nothing. Items
// differ only in id and updatedAt, which keeps the body's size close to proportional to the count.
std::string pullReply(std::int64_t items) {
    nlohmann::json list = nlohmann::json::array();
    for (std::int64_t i = 0; i < items; ++i) {
        // Nested braces become JSON objects only where each element is a pair led by a string; the
        // two gas names are plain strings, so "gases" stays an array.
        list.push_back({{"collection", "divelog"},
                        {"id", std::string("D").append(std::to_string(i))},
                        {"updatedAt", 1'714'558'830'123 + i},
                        {"deleted", false},
                        {"data",
                         {{"depthM", 31.5},
                          {"durationMin", 48},
                          {"site", "Font Estramar"},
                          {"gases", {"EAN32", "EAN50"}}}}});
    }
    return nlohmann::json{{"items", list}, {"server_time", 1'714'558'900'000}}.dump();
}

void BM_PullReply(benchmark::State& state) {
    const std::string body = pullReply(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::SyncReplies::pull(body));
    }
    // Counting items per iteration makes the rates for 100, 10'000 and 100'000 items directly
    // comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}

void BM_PushBatchBody(benchmark::State& state) {
    const auto items = ostrakel::SyncReplies::pull(pullReply(500)).items;
    for (auto _ : state) {
        // Rebuilt in each iteration so that toJson is timed together with the encoding, as is the
        // copy of the batch into its wrapper object.
        nlohmann::json batch = nlohmann::json::array();
        for (const auto& item : items) {
            batch.push_back(ostrakel::toJson(item));
        }
        benchmark::DoNotOptimize(ostrakel::SyncCoding::encode(nlohmann::json{{"items", batch}}));
    }
    // Must match the count given to pullReply above, or the item rate is wrong.
    state.SetItemsProcessed(state.iterations() * 500);
}

} // namespace

BENCHMARK(BM_PullReply)->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushBatchBody)->Unit(benchmark::kMillisecond);

} // namespace trevanor_bench::sync_replies_bench
