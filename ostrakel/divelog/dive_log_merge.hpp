// Folding Garmin activities into the log, and finding entries logged twice.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/garmin_dive.hpp"
#include "ostrakel/model/plan_settings.hpp"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace ostrakel::DiveLog {

/// The most entries a merge leaves in the log (the newest).
inline constexpr std::size_t maxEntries = 5000;

struct MergeResult {
    std::vector<DiveLogEntry> entries;
    int added = 0;
    int updated = 0;
};

struct DedupeResult {
    std::vector<DiveLogEntry> entries;
    std::set<Uuid> removed;
};

/// The namespace of the name-based identifiers of Garmin entries.
const Uuid& garminNamespace();

/// The fixed identifier of an activity's entry: a version-5 UUID of "garmin:<id>".
Uuid garminEntryID(std::int64_t activityId);

/// Known activities update their entry, new ones are appended with `garminEntryID`; new
/// entries take suit and ballast from `defaults`. The log comes back newest first (stable);
/// beyond `maxEntries` the oldest Garmin entries are dropped, never the others.
MergeResult merge(std::vector<DiveLogEntry> log, const std::vector<GarminDive>& garmin,
                  const PlanSettings& defaults);

/// Collapses the entries of one activity into one keeper (one with a profile, else the
/// canonical identifier, else the smallest identifier text), filling its blanks from the
/// others.
DedupeResult dedupeGarmin(const std::vector<DiveLogEntry>& log, const std::set<Uuid>& profileIDs);

/// Entries within 120 s, 1 m and 2 min of each other of which at least one is not from
/// Garmin, earlier first.
std::vector<std::pair<DiveLogEntry, DiveLogEntry>>
likelyDuplicates(const std::vector<DiveLogEntry>& log);

} // namespace ostrakel::DiveLog
