// The diver's trips, kept in "trips.json", with the fly-after-dive inputs the book gathers.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/phone_dive.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/trips/trip.hpp"
#include "ostrakel/trips/trip_safety.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// One store of trips. Not thread-safe: driven from one thread. Every edit writes the whole
/// file at once; a failed write throws `FileStoreError` with the change already in `trips()`.
class TripBook {
public:
    static constexpr std::string_view fileName = "trips.json";

    /// Whether a logged dive needed stops, and when the tissue model clears it to fly.
    using Judge =
        std::function<std::pair<std::optional<bool>, std::optional<Date>>(const DiveLogEntry&)>;
    using PlanLookup = std::function<std::optional<TripSafety::PlanInfo>(std::string_view)>;

    /// Loads "trips.json" from `directory`: damaged or invalid trips are held aside by the
    /// store and reported in `issues()`; an unreadable file gives no trips.
    explicit TripBook(std::filesystem::path directory, JSONFileStore::Clock clock = Date::now);

    const std::vector<Trip>& trips() const { return trips_; }
    std::vector<std::string> issues() const { return storage_.issues(); }
    bool isEmpty() const { return trips_.empty(); }
    JSONFileStore& storage() { return storage_; }

    /// Called after every change of `trips()`.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    std::optional<Trip> trip(std::string_view id) const;
    std::vector<Trip> sorted(std::int64_t nowMs, std::string_view deviceZone) const;
    std::optional<Trip> tripOfDive(std::string_view diveId) const;

    /// False, with nothing changed, for an invalid trip; otherwise stores it (a new id at the
    /// front, a known one in place) with `updatedAt` now.
    bool upsert(const Trip& trip);
    void remove(std::string_view id);
    void link(const std::vector<std::string>& diveIds, std::string_view tripId);
    void unlink(std::string_view diveId, std::string_view tripId);
    void exclude(std::string_view diveId, std::string_view tripId);
    void restore(std::string_view diveId, std::string_view tripId);
    /// Empties the book; a failed write is ignored.
    void wipe();

    /// Run time and deco flag of a plan, from the cache while the plan is unchanged.
    TripSafety::PlanInfo planInfo(const PlanInput& plan);
    static std::optional<PlanInput> plan(std::string_view id, const std::vector<PlanInput>& plans);
    std::vector<TripSafety::TripDive> checkDives(const Trip& trip,
                                                 const std::vector<DiveLogEntry>& log,
                                                 const std::vector<PhoneDive>& pending,
                                                 const Judge& judge, const PlanLookup& plan,
                                                 std::string_view deviceZone) const;
    std::map<std::string, std::vector<TripSafety::FlightCheck>>
    allChecks(const std::vector<DiveLogEntry>& log, const std::vector<PhoneDive>& pending,
              const Judge& judge, const std::vector<PlanInput>& plans, std::string_view deviceZone);

private:
    struct PlanRun {
        PlanInput plan;
        TripSafety::PlanInfo info;
    };

    void save();
    void changed();

    JSONFileStore storage_;
    std::vector<Trip> trips_;
    std::map<std::string, PlanRun> planRuns_;
    std::function<void()> onChange_;
};

} // namespace ostrakel
