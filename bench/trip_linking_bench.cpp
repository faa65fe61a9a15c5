// Trip suggestions over a large log, and the zone offsets every trip time is read through.
#include "ostrakel/trips/trip_linking.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace trevanor_bench::trip_linking_bench {

namespace {

using namespace ostrakel;

// Dives lie 12 hours apart (43'200'000 ms) from 2020-01-01 08:00 UTC, so 5000 of them reach late
// 2026. The fixed seed gives the same log on each run.
std::vector<TripLinking::LogDive> bigLog(int count) {
    std::vector<TripLinking::LogDive> log;
    std::mt19937 random(7);
    const std::int64_t start = *TripTime::epoch("2020-01-01T08:00", "UTC", "UTC");
    for (int i = 0; i < count; ++i) {
        // Latitude falls in 20.00 to 39.99 and longitude in 30.00 to 49.99; separate statements
        // fix the order of the two draws.
        const double lat = 20 + static_cast<double>(random() % 2000) / 100.0;
        const double lon = 30 + static_cast<double>(random() % 2000) / 100.0;
        log.emplace_back("dive-" + std::to_string(i), start + std::int64_t{i} * 43'200'000,
                         "Site " + std::to_string(i % 300), lat, lon);
    }
    return log;
}

// The 300 names match the `i % 300` names in bigLog, so each dive has a site of its name, though
// its random position is unrelated to that site's.
std::vector<TripLinking::Site> catalogue() {
    std::vector<TripLinking::Site> sites;
    for (int i = 0; i < 300; ++i) {
        sites.emplace_back("site-" + std::to_string(i), "Site " + std::to_string(i), 20 + i * 0.05,
                           30 + i * 0.05);
    }
    return sites;
}

// The two years cover about 1,460 of the 5000 dives: dive-1462, on the first morning, is 731 days
// after the start.
void SuggestDivesFiveThousand(benchmark::State& state) {
    const auto log = bigLog(5000);
    const auto sites = catalogue();
    Trip trip;
    trip.startDate = "2022-01-01";
    trip.endDate = "2023-12-31";
    trip.timeZone = "Africa/Cairo";
    for (int i = 0; i < 40; ++i) {
        trip.siteIds.push_back("site-" + std::to_string(i * 7));
    }
    // The copies share the trip's dates and sites; each then gets its own id and one dive, dive-0
    // to dive-1900, of which dive-1500 onwards fall inside those dates.
    std::vector<Trip> all(20, trip);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].id = "other-" + std::to_string(i);
        all[i].diveIds = {"dive-" + std::to_string(i * 100)};
    }
    for (auto _ : state) {
        auto ids = TripLinking::suggestDives(trip, all, log, sites, "UTC");
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(SuggestDivesFiveThousand)->Unit(benchmark::kMillisecond);

void SuggestSitesFiveThousand(benchmark::State& state) {
    const auto log = bigLog(5000);
    const auto sites = catalogue();
    Trip trip;
    // Every tenth dive, up to dive-4990, so all ids exist in the log; their names repeat over just
    // 30 sites.
    for (int i = 0; i < 500; ++i) {
        trip.diveIds.push_back("dive-" + std::to_string(i * 10));
    }
    for (auto _ : state) {
        auto ids = TripLinking::suggestSites(trip, log, sites);
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(SuggestSitesFiveThousand)->Unit(benchmark::kMillisecond);

// A list of trips reads local times by the thousand; the zone is read from its file once.
void LocalTimesYearOfHours(benchmark::State& state) {
    const std::int64_t start = *TripTime::epoch("2024-01-01T00:00", "UTC", "UTC");
    for (auto _ : state) {
        std::size_t length = 0;
        // 8760 hours are 365 days, one short of leap year 2024. Summing the lengths makes the
        // result depend on every conversion, and the reported time is for all of them.
        for (std::int64_t hour = 0; hour < 8760; ++hour) {
            length += TripTime::local(start + hour * 3'600'000, "Africa/Cairo", "UTC").size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(LocalTimesYearOfHours)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::trip_linking_bench
