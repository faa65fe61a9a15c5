// Fuzz target: the vendor's exported database read from outside bytes, in both layouts.
#include "dive_check_internal.hpp"

#include "ostrakel/divefile/shearwater_cloud_db.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace DB = ostrakel::ShearwaterCloudDB;
    // Tighter than an import's limits, so that one input cannot take the run's time or memory.
    DB::Limits limits;
    limits.seconds = 2;
    limits.memoryBytes = 128 << 20;
    limits.diveRows = 10'000;
    limits.samples = 1'000'000;
    try {
        for (const auto& dive : DB::dives(std::span<const std::uint8_t>(data, size), limits)) {
            if (!dive.floatingTime || dive.samples.size() < 2 || !dive.source) {
                std::abort();
            }
            fuzz_checks::checkDive(dive);
        }
    } catch (const DB::Unreadable&) {
    }
    return 0;
}
