// Record hashing and canonical text of a plan-sized value: the work of every sync per record.
#include "ostrakel/util/canonical_json.hpp"
#include "ostrakel/util/sha256.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::canonical_json_bench {

using ostrakel::AnyJSON;
using Array = AnyJSON::Array;
using Object = AnyJSON::Object;

namespace {

// Roughly a cave plan: settings, cylinders, levels and a few hundred drawn line points.
AnyJSON planSizedValue() {
    Object settings;
    for (int i = 0; i < 40; ++i) {
        // Every third setting is a fraction, the others are integers, so both number forms get
        // written. Some products are not round: 3 * 0.1 gives 0.30000000000000004, which needs 17
        // significant digits.
        settings.emplace("setting" + std::to_string(i), i % 3 == 0 ? AnyJSON(i * 0.1) : AnyJSON(i));
    }
    Array cylinders;
    for (int i = 0; i < 6; ++i) {
        cylinders.push_back(
            Object{{"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5" + std::to_string(i)},
                   {"volumeL", 11.1},
                   {"fillBar", 232},
                   {"o2", 0.32},
                   {"he", 0.0},
                   {"name", "EAN32 stage"}});
    }
    Array levels;
    for (int i = 0; i < 20; ++i) {
        levels.push_back(
            Object{{"id", "A0B1C2D3-0000-4000-8000-00000000000" + std::to_string(i % 10)},
                   {"depthM", 3.0 * i + 0.5},
                   {"durationMin", 1.5 * i},
                   {"cylinderIndex", i % 6}});
    }
    Array points;
    for (int i = 0; i < 300; ++i) {
        // The ids repeat after 100 points, so each occurs three times among the 300. One note in
        // seven holds a non-ASCII letter and the others are null, so text output meets multi-byte
        // characters as well as empty values.
        points.push_back(
            Object{{"id", "B0B1C2D3-0000-4000-8000-0000000000" + std::to_string(i % 100)},
                   {"distanceM", 12.25 * i},
                   {"depthM", 20.0 + (i % 17) * 0.37},
                   {"kind", i % 5 == 0 ? "jump" : "line"},
                   {"note", i % 7 == 0 ? AnyJSON("Restriction \u00e9troite") : AnyJSON()}});
    }
    // savedAt is a whole number held as a double and too large for 32 bits. The arrays are moved
    // in, so they must not be used after this.
    return Object{{"name", "Font Estramar"},
                  {"savedAt", 1'714'558'830'123.0},
                  {"settings", std::move(settings)},
                  {"cylinders", std::move(cylinders)},
                  {"levels", std::move(levels)},
                  {"vizu", Object{{"points", std::move(points)}, {"turnRule", "thirds"}}}};
}

} // namespace

// The value is encoded once beforehand just to learn its size, so the throughput is given in bytes
// of encoded text. The loop times the hash alone.
static void BM_SyncHash(benchmark::State& state) {
    const AnyJSON value = planSizedValue();
    const std::size_t bytes = ostrakel::SyncCoding::encode(value).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::SyncCoding::hash(value));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SyncHash);

// Throughput here counts bytes of canonical text, not of encoded text as in BM_SyncHash, so
// compare the two by time per iteration if those sizes differ.
static void BM_CanonicalHash(benchmark::State& state) {
    const AnyJSON value = planSizedValue();
    const std::size_t bytes = ostrakel::SyncCoding::canonical(value).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::SyncCoding::canonicalHash(value));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CanonicalHash);

// The nlohmann record is made before the loop, leaving only its conversion by SyncCoding::json in
// the figure.
static void BM_RecordToValue(benchmark::State& state) {
    const nlohmann::json record = toJson(planSizedValue());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::SyncCoding::json(record));
    }
}
BENCHMARK(BM_RecordToValue);

// Encoding starts from an nlohmann record here, whereas BM_SyncHash encodes an AnyJSON.
static void BM_EncodeRecord(benchmark::State& state) {
    const nlohmann::json record = toJson(planSizedValue());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::SyncCoding::encode(record));
    }
}
BENCHMARK(BM_EncodeRecord);

} // namespace trevanor_bench::canonical_json_bench
