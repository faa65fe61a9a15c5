// What a dive computer reports beyond depth and temperature: setpoints, loop oxygen, gas
// switches, events and its decompression model.
#pragma once

#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// A breathing gas as the computer reports it, in whole percent. Producers check the
/// computer's numbers before they build one: 0 ≤ o2, 0 ≤ he, o2 + he ≤ 100.
struct DcGas {
    int o2 = 21;
    int he = 0;

    DcGas(int o2Percent, int hePercent);

    /// The conventional name of the mixture ("Air", "EAN32", "Tx18/45").
    std::string name() const;

    friend bool operator==(const DcGas&, const DcGas&) = default;
};

/// Times are milliseconds from the dive's start.
struct DcGasSwitch {
    std::int64_t timeMs = 0;
    DcGas gas{21, 0}; ///< the gas switched to

    friend bool operator==(const DcGasSwitch&, const DcGasSwitch&) = default;
};

enum class DcEventKind { decoStop, alarm, bookmark };

struct DcEvent {
    std::int64_t timeMs = 0;
    DcEventKind kind = DcEventKind::bookmark;
    /// Its meaning depends on the kind; carried unchanged into the profile.
    int value = 0;

    friend bool operator==(const DcEvent&, const DcEvent&) = default;
};

/// An oxygen pressure in bar from `timeMs` on.
struct DcPressure {
    std::int64_t timeMs = 0;
    double bar = 0;

    friend bool operator==(const DcPressure&, const DcPressure&) = default;
};

struct DcDetail {
    std::optional<BreathingMode> mode{};
    std::vector<DcPressure> setpoints{}; ///< the loop was held at this pressure from then on
    std::vector<DcPressure> loopPpo2{};  ///< measured loop oxygen pressure
    std::vector<DcGasSwitch> switches{};
    std::vector<DcEvent> events{};
    std::optional<std::string> decoModel{};

    /// Setpoints 0.1…4.0 bar and loop readings 0…4.0 bar at times ≥ 0; each list in
    /// non-decreasing time order; a model name of at most 24 characters. Values that are not
    /// numbers fail; an empty detail is valid.
    bool isValid() const;

    friend bool operator==(const DcDetail&, const DcDetail&) = default;
};

template <> struct RawEnum<DcEventKind> {
    static constexpr std::array cases{
        std::pair{DcEventKind::decoStop, std::string_view{"deco"}},
        std::pair{DcEventKind::alarm, std::string_view{"alarm"}},
        std::pair{DcEventKind::bookmark, std::string_view{"mark"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::DcGas> {
    std::size_t operator()(const ostrakel::DcGas& gas) const noexcept;
};
template <> struct std::hash<ostrakel::DcGasSwitch> {
    std::size_t operator()(const ostrakel::DcGasSwitch& gasSwitch) const noexcept;
};
template <> struct std::hash<ostrakel::DcEvent> {
    std::size_t operator()(const ostrakel::DcEvent& event) const noexcept;
};
