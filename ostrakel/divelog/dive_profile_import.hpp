// Where imported profiles belong in the log: the entry they record, a new entry made from one,
// and the pairing of a second dive computer's profiles with the Garmin entries across clock
// shifts.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::DiveProfileImport {

/// Where one profile of a second computer goes.
struct SecondPlace {
    enum class Kind { attach, duplicate, newEntry };
    Kind kind = Kind::newEntry;
    std::size_t index = 0; ///< the entry of `attach`; 0 otherwise

    static SecondPlace attach(std::size_t index) { return {Kind::attach, index}; }
    static SecondPlace duplicate() { return {Kind::duplicate, 0}; }
    /// The dive needs an entry of its own.
    static SecondPlace newEntry() { return {Kind::newEntry, 0}; }

    friend bool operator==(const SecondPlace&, const SecondPlace&) = default;
};

/// One element per input profile, in input order.
struct SecondComputerPlan {
    /// The Garmin entry that records the same dive; none when the profile has no twin.
    std::vector<std::optional<std::size_t>> garminIndex;
    /// Added to the profile's start to put it on the Garmin clock; 0 for paired profiles and
    /// for profiles whose start is not floating.
    std::vector<std::int64_t> shiftMs;

    friend bool operator==(const SecondComputerPlan&, const SecondComputerPlan&) = default;
};

/// A new entry sharing the profile's id: its start, depths to 0.1 m, duration to the minute,
/// lowest temperature, the given gases and mode, and, with a source, the import line in notes.
DiveLogEntry entry(const DiveProfile& profile, const std::optional<std::string>& source,
                   const std::vector<std::string>& gases, std::optional<BreathingMode> mode);

/// The first entry of the Garmin activity when one carries it; else the entry starting nearest
/// to `start` (the earlier in the log on a tie) when it lies within `toleranceMin`.
std::optional<std::size_t> entryIndex(Date start, std::optional<std::int64_t> garminActivityId,
                                      std::span<const DiveLogEntry> log, double toleranceMin);

/// Pairs each profile (with its floating-start flag) with a Garmin entry of the same dive:
/// within 15 min, or for a floating start within 14 h on a whole half-hour shift within 15 min,
/// depth within 0.8 m or 3 %, the entry 3 min shorter to 8 min longer. The best-scoring
/// profiles choose first, and the shift most of a profile's neighbours (within 96 h) agree on
/// wins over a better score. An unpaired floating profile takes the shift its paired
/// neighbours chose most often.
SecondComputerPlan planSecondComputer(std::span<const std::pair<DiveProfile, bool>> profiles,
                                      std::span<const DiveLogEntry> log);

/// `duplicate` when an entry lies within 120 s, 0.5 m and 2 min of the profile; else `attach`
/// to the nearest entry not from Garmin and without a profile within 900 s and 0.8 m or 3 %;
/// else `newEntry`.
SecondPlace placeSecondComputer(const DiveProfile& profile, std::span<const DiveLogEntry> log,
                                const std::function<bool(const DiveLogEntry&)>& hasProfile);

/// Catalogue text of the import line "Imported from {0}".
inline constexpr TextId importedText{917};

} // namespace ostrakel::DiveProfileImport
