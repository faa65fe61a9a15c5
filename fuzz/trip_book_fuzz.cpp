// Fuzz target: the trip book reading outside bytes as "trips.json". Every trip it keeps must be
// valid, write and read back equal, survive the order, status and flight checks, and save; the
// file must then load again with the same trips.
#include "fuzz_folder.hpp"

#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_safety.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

const fs::path& tripBookFolder() {
    return fuzz_folder::processFolder("trevanor-trips-fuzz-");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code error;
    fs::remove_all(tripBookFolder(), error);
    fs::create_directories(tripBookFolder(), error);
    {
        std::ofstream out(tripBookFolder() / "trips.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        std::vector<Trip> loaded;
        {
            TripBook book(tripBookFolder());
            loaded = book.trips();
            for (const Trip& trip : loaded) {
                if (!trip.isValid() || tripFromJson(toJson(trip)) != trip) {
                    std::abort();
                }
                std::vector<TripSafety::TripDive> dives;
                for (const auto& planned : trip.plannedDives) {
                    if (auto dive = TripSafety::planned(trip, planned, 50.0, false, "UTC")) {
                        dives.push_back(*dive);
                    }
                }
                for (const auto& check : TripSafety::checks(trip, dives, "Europe/Berlin")) {
                    (void)TripSafety::warningText(check, "UTC", "en");
                    (void)TripSafety::okText(check, "UTC", "zh");
                }
                (void)Trips::status(trip, 1'700'000'000'000, "Africa/Cairo");
            }
            (void)book.sorted(1'700'000'000'000, "UTC");
            (void)TripSafety::nextFlight(loaded, {}, 1'700'000'000'000, "UTC", 30);
            if (!loaded.empty() && !book.upsert(loaded.front())) {
                std::abort();
            }
        }
        TripBook again(tripBookFolder());
        if (again.trips().size() != loaded.size()) {
            std::abort();
        }
    } catch (...) {
        // Loading and saving valid trips report through results, never by throwing.
        std::abort();
    }
    return 0;
}
