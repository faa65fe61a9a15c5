// The phone's marks of going into and coming out of the water, and what they tell the log:
// positions and site names for logged dives, and dives not logged yet.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/phone_dive.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace ostrakel {

/// Degrees, metres, minutes.
struct DiveMark {
    Uuid id = Uuid::random();
    Date time{};
    bool isExit = false;
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    std::optional<double> accuracyM{};
    /// An exit mark's summary of the dive.
    std::optional<double> maxDepthM{};
    std::optional<double> durationMin{};
    std::optional<bool> deco{};
    std::optional<BreathingMode> mode{};
    std::optional<std::string> gas{};

    /// Both coordinates, finite, within ±90 / ±180 and not both exactly 0.
    bool hasPosition() const;
    /// An entry mark has a position, an exit mark a position or none; a finite time; depth
    /// 0…400 m, duration 0…1440 min, accuracy ≥ 0 and a gas of at most 40 characters when given.
    bool isValid() const;

    friend bool operator==(const DiveMark&, const DiveMark&) = default;
};

/// The marks the phone delivered, and the entries that took or refused a position from them.
struct DiveMarkBook {
    std::vector<DiveMark> marks{}; ///< newest first after every `add`
    std::vector<Uuid> placed{};
    std::vector<Uuid> declined{};

    static constexpr std::size_t maxMarks = 2000;

    /// Keeps a valid mark, newest first (after older marks of the same time), and only the
    /// newest `maxMarks`; an invalid mark changes nothing.
    void add(const DiveMark& mark);

    friend bool operator==(const DiveMarkBook&, const DiveMarkBook&) = default;
};

namespace DiveMarks {

inline constexpr double entryWindowS = 5400;
inline constexpr double graceS = 300;
inline constexpr double exitWindowS = 3600;
inline constexpr double siteRadiusKm = 1.5;

/// The line added to an entry's notes: "Exit: {0}" with the position.
inline constexpr TextId exitNoteText{1072};

/// The dive an entry mark belongs to: of the entries starting from 300 s before it to 5400 s
/// after it, the earliest (the first in the log on a tie); none for a mark without position.
std::optional<std::size_t> entryTarget(const DiveMark& mark, std::span<const DiveLogEntry> log);
/// The dive an exit mark belongs to: of the entries ending from 3600 s before it to 300 s after
/// it, the one ending last (the first in the log on a tie).
std::optional<std::size_t> exitTarget(const DiveMark& mark, std::span<const DiveLogEntry> log);

struct Applied {
    std::vector<DiveLogEntry> entries;
    std::vector<Uuid> placed; ///< entries that took a position, in log order
};

/// Gives each entry without a position the position of its latest matching entry mark, else of
/// its earliest matching exit mark, and an empty site name the nearest site within 1.5 km; adds
/// the exit position to the notes once. Entries in `declined` are left as they are.
Applied apply(std::span<const DiveLogEntry> log, std::span<const DiveMark> marks,
              const std::vector<DiveSite>& sites, const std::set<Uuid>& declined);

/// A dive for every valid exit mark that no logged dive ends near, newest end first; it starts
/// the mark's duration earlier, else at the latest entry mark of the 4 hours before, else at
/// the exit.
std::vector<PhoneDive> pendingDives(std::span<const DiveMark> marks,
                                    std::span<const DiveLogEntry> log);

} // namespace DiveMarks

/// "id", "time" and "isExit", then the optional fields that are set.
nlohmann::ordered_json toJson(const DiveMark& mark, DateCoding coding);
/// "time" required; a missing "id" gets a new one, a missing "isExit" is false; an optional
/// field of the wrong kind throws `DecodingError`, an unknown "mode" reads as absent.
DiveMark diveMarkFromJson(const nlohmann::json& json, DateCoding coding);

nlohmann::ordered_json toJson(const DiveMarkBook& book, DateCoding coding);
/// Lenient: marks that cannot all be read give none, and only the valid ones are kept, in
/// stored order; unreadable id lists give empty ones. Throws `DecodingError` only for a value
/// that is not an object.
DiveMarkBook diveMarkBookFromJson(const nlohmann::json& json, DateCoding coding);

} // namespace ostrakel

template <> struct std::hash<ostrakel::DiveMark> {
    std::size_t operator()(const ostrakel::DiveMark& mark) const noexcept;
};
template <> struct std::hash<ostrakel::DiveMarkBook> {
    std::size_t operator()(const ostrakel::DiveMarkBook& book) const noexcept;
};
