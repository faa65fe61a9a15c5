// The dive team, scooter settings, slate options and rebreather bailout mode of a cave plan.
#pragma once

#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/physics/team_cylinder.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

enum class VizuSlateFormat { a5, twoColumn, bigFont };

/// How the bailout gas is provided: own gas only, the other divers' gas, or both.
enum class VizuBailoutMode { self, team, hybrid };

template <> struct RawEnum<VizuSlateFormat> {
    static constexpr std::array cases{
        std::pair{VizuSlateFormat::a5, std::string_view{"a5"}},
        std::pair{VizuSlateFormat::twoColumn, std::string_view{"twoColumn"}},
        std::pair{VizuSlateFormat::bigFont, std::string_view{"bigFont"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuBailoutMode> {
    static constexpr std::array cases{
        std::pair{VizuBailoutMode::self, std::string_view{"self"}},
        std::pair{VizuBailoutMode::team, std::string_view{"team"}},
        std::pair{VizuBailoutMode::hybrid, std::string_view{"hybrid"}},
    };
    static constexpr bool enumerable = true;
};

/// One diver of the dive team.
struct VizuDiver {
    /// The largest dive team.
    static constexpr int max = 4;

    std::string id = randomUuid(UuidCase::lower);
    std::string name{};
    std::optional<BreathingMode> mode{}; ///< absent: the plan's breathing mode
    double sacLpm = 20;
    std::vector<TeamCylinder> cylinders{};
    std::optional<double> scrubberMin{};
    std::optional<double> dpvBurnMin{};

    /// Every field within its range: an id of 1 to 64 characters, a name of at most 40, a
    /// breathing rate of 5 to 60 L/min, at most 8 sound cylinders, scrubber and scooter times
    /// in range when given. A value that is not a finite number fails.
    bool isValid() const;

    bool operator==(const VizuDiver&) const = default;
};

/// Scooter settings of the plan.
struct VizuDpv {
    double speedMpm = 45;
    double burnMin = 90;
    double batteryShare = 1.0 / 3.0; ///< share of the burn time the ride in may use
    double towSpeedMpm = 25;
    double towSacFactor = 1.2;
    std::optional<double> swimSpeedMpm{}; ///< absent: the line's own swimming speeds
    double swimSacFactor = 1.5;
    std::int64_t spares = 0;
    std::optional<std::int64_t> divers{}; ///< absent: derived from the dive team

    /// Nothing when every setting is within its range, else the one scooter-limits message,
    /// whichever setting failed.
    std::optional<std::string> validationError() const;

    bool operator==(const VizuDpv&) const = default;
};

/// Options of the extended slate pages.
struct VizuSlateOptions {
    VizuSlateFormat format = VizuSlateFormat::a5;
    bool emergency = true;

    bool operator==(const VizuSlateOptions&) const = default;
};

/// The three records read key by key from an object (anything else is a `DecodingError`): a
/// missing, null or unreadable key takes its default. A diver's cylinder list is read whole: one
/// unreadable cylinder empties it. A diver without a readable "id" gets a new one.
nlohmann::ordered_json toJson(const VizuDiver& diver);
VizuDiver fromJson(const nlohmann::json& json, std::type_identity<VizuDiver>);
nlohmann::ordered_json toJson(const VizuDpv& dpv);
VizuDpv fromJson(const nlohmann::json& json, std::type_identity<VizuDpv>);
nlohmann::ordered_json toJson(const VizuSlateOptions& options);
VizuSlateOptions fromJson(const nlohmann::json& json, std::type_identity<VizuSlateOptions>);

} // namespace ostrakel
