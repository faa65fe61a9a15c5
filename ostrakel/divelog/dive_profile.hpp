// The sampled depth profile of a logged dive: parallel integer series on one time base, with
// tank pressures, rebreather series, gas switches, events and the recording computer's model.
#pragma once

#include "ostrakel/divefile/fit_reader.hpp"
#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/divefile/tank_series.hpp"
#include "ostrakel/divelog/dive_tank.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ostrakel {

/// A switch to another breathing gas.
struct DiveGasSwitch {
    std::int64_t t = 0;  ///< seconds since the profile's start
    std::int64_t o2 = 0; ///< percent
    std::int64_t he = 0; ///< percent

    /// `t` ≥ 0, both fractions 0…100 and together at most 100.
    bool isValid() const;

    friend bool operator==(const DiveGasSwitch&, const DiveGasSwitch&) = default;
};

/// A marked moment of the dive.
struct DiveEvent {
    std::int64_t t = 0; ///< seconds since the profile's start
    std::string k;      ///< kind; a computer's events carry "deco", "alarm" or "mark"
    std::int64_t v = 0; ///< the value that came with the event

    friend bool operator==(const DiveEvent&, const DiveEvent&) = default;
};

/// A profile belongs to the log entry with the same `id`. Readers of outside profiles cannot
/// rely on the series having the same length: users read them only as far as all reach.
struct DiveProfile {
    Uuid id{};
    Date start{};                  ///< instant of time 0 of the series
    std::vector<std::int64_t> t{}; ///< seconds since `start`, strictly increasing
    std::vector<std::int64_t> d{}; ///< depth of the same sample, centimetres
    std::vector<std::int64_t> c{}; ///< tenths of a degree Celsius; empty when none is known
    std::string source = "fit";
    Date updatedAt{};
    std::optional<std::vector<DiveTank>> tanks{};  ///< cylinder pressures on the same time base
    std::optional<std::vector<std::int64_t>> sp{}; ///< setpoint, hundredths of a bar per sample
    std::optional<std::vector<std::int64_t>> po{}; ///< loop ppO2, hundredths of a bar per sample
    std::optional<std::vector<DiveGasSwitch>> sw{};
    std::optional<std::vector<DiveEvent>> ev{};
    std::optional<std::string> dc{}; ///< decompression model text of the recording computer

    /// The most samples a profile, and each of its tank tracks, holds.
    static constexpr std::size_t maxSamples = 2400;

    /// Samples with a depth, sorted by time, taken at least `stepS` (raised to 1) seconds apart
    /// plus the final one, thinned to `maxSamples` keeping first and last. Nothing for fewer
    /// than two samples with depth or a profile that is not valid (a depth beyond 400 m).
    static std::optional<DiveProfile> from(std::span<const FITSample> samples, const Uuid& id,
                                           std::int64_t stepS, Date now = Date::now());

    /// The profile of the dive's samples, with the computer's setpoints and loop ppO2 held per
    /// sample, its gas switches and events within the profile's time, and its model name,
    /// when the detail is valid and the result stays valid; otherwise the plain profile.
    /// Tank series are not added here (`withTanks`).
    static std::optional<DiveProfile> from(const RecordedDive& recorded, const Uuid& id,
                                           std::int64_t stepS, Date now = Date::now());

    /// The tank tracks of `series` at a 10 s step from `startMs` (milliseconds since 1970; the
    /// profile's start when none). Unchanged when `series` is absent or empty or the result
    /// would not be valid; no track at all leaves `tanks` absent.
    DiveProfile withTanks(const std::optional<std::vector<DiveTanks::Series>>& series,
                          std::optional<std::int64_t> startMs) const;

    /// Every bound of the stored record: sample counts, monotonic times, depths 0…40,000 cm,
    /// setpoint and ppO2 0…400, at most 6 valid tanks, 200 valid switches and 400 events in
    /// time order, text lengths.
    bool isValid() const;

    double maxDepthM() const;
    double durationMin() const;
    /// Time-weighted mean depth (trapezoids); the maximum with fewer than two samples.
    double averageDepthM() const;
    std::optional<double> minTempC() const;

    friend bool operator==(const DiveProfile&, const DiveProfile&) = default;
};

/// Keys "t", "o2", "he".
nlohmann::ordered_json toJson(const DiveGasSwitch& gasSwitch);
/// All three keys required, whole numbers; throws `DecodingError` otherwise.
DiveGasSwitch fromJson(const nlohmann::json& json, std::type_identity<DiveGasSwitch>);
/// Keys "t", "k", "v".
nlohmann::ordered_json toJson(const DiveEvent& event);
/// All three keys required and of their kind; throws `DecodingError` otherwise.
DiveEvent fromJson(const nlohmann::json& json, std::type_identity<DiveEvent>);

/// Keys in declaration order, absent optional fields left out. Throws `EncodingError` for a
/// date the coding cannot hold.
nlohmann::ordered_json toJson(const DiveProfile& profile, DateCoding coding);
/// "id", "start", "t", "d", "c", "source" and "updatedAt" are required; a missing optional key
/// reads as absent. A missing required key or a value of the wrong kind throws `DecodingError`.
DiveProfile diveProfileFromJson(const nlohmann::json& json, DateCoding coding);

} // namespace ostrakel

template <> struct std::hash<ostrakel::DiveGasSwitch> {
    std::size_t operator()(const ostrakel::DiveGasSwitch& gasSwitch) const noexcept;
};
template <> struct std::hash<ostrakel::DiveEvent> {
    std::size_t operator()(const ostrakel::DiveEvent& event) const noexcept;
};
template <> struct std::hash<ostrakel::DiveProfile> {
    std::size_t operator()(const ostrakel::DiveProfile& profile) const noexcept;
};
