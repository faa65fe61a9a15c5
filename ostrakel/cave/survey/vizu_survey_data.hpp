// Data orders, units, calibrations, shot flags and the conversion of data lines into shots
// (Survex and Therion).
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuSurvey {

/// Which reading stands in which position of a data line.
struct DataSpec {
    /// Lower case: "normal", "diving", "cylpolar" (a diving survey with a level tape),
    /// "cartesian" or any other word.
    std::string style;
    /// Lower case, synonyms applied; empty for a style without shots. Interleaved data holds
    /// "newline": the readings before it are on each station's line, those after on the leg's.
    std::vector<std::string> columns;

    bool operator==(const DataSpec&) const = default;
};

/// A reading's instrument correction: real = (reading − zero) × scale in the reading's units,
/// or, for a zero error measured apart in metres or degrees, real = reading × scale − zero.
struct Calibration {
    double zero = 0;
    double scale = 1;
    bool zeroMeasured = false;

    bool operator==(const Calibration&) const = default;
};

/// The readings a calibration applies to.
enum class Quantity {
    tape,
    compass,
    clino,
    backCompass,
    backClino,
    counter,
    depth,
    easting,
    northing,
    altitude,
};
inline constexpr std::size_t quantityCount = 10;

struct Units {
    double tape = 1;  ///< metres per tape unit
    double depth = 1; ///< metres per depth unit
    bool compassGrads = false;
    bool clinoGrads = false;
    bool clinoPercent = false;
    double declination = 0; ///< degrees added to every compass reading
    double counter = 1;     ///< metres per counter unit
    double easting = 1;     ///< metres per unit of cartesian readings
    double northing = 1;
    double altitude = 1;
    /// Depth readings are altitudes, up positive, as Survex reads them; else depths, down.
    bool depthIsAltitude = false;
    std::array<Calibration, quantityCount> calibration{};

    bool operator==(const Units&) const = default;
};

/// The shot flags in force.
struct ShotFlags {
    bool splay = false;
    bool surface = false;
    bool duplicate = false;

    bool operator==(const ShotFlags&) const = default;
};

/// Reads a station token as the full station name.
using StationName = std::function<std::string(std::string_view)>;

/// Tokens split at spaces and tabs outside double quotes; quotes removed, no empty tokens.
std::vector<std::string> tokens(std::string_view line);
/// The order a data command's arguments give; nothing without arguments.
std::optional<DataSpec> dataSpec(const std::vector<std::string>& args);
/// Applies a units command: quantities, an optional factor, then the unit word last;
/// "default" alone resets the units of every quantity.
void applyUnits(Units& units, const std::vector<std::string>& args);
/// Applies a calibrate command: quantities, the zero error, optionally the units it was
/// measured in, optionally the scale; "default" alone clears every calibration.
void applyCalibration(Units& units, const std::vector<std::string>& args);
/// Applies a flags command: "splay", "surface" and "duplicate", each turned off by a "not"
/// before it; other words change nothing.
void applyFlags(ShotFlags& flags, const std::vector<std::string>& args);
/// An inclination in degrees: "up", "down", "level" and the like, else a number in the units;
/// nothing for "-" (omitted), an empty or unreadable text.
std::optional<double> clinoValue(std::optional<std::string_view> text, bool grads, bool percent);
/// The shot of one non-interleaved data line, or nothing when the line cannot make one: no
/// stations, a splay station, no usable length, no vertical reading (clino, or depths when
/// diving), or no bearing for a leg that is not plumb.
std::optional<Shot> shotFrom(const DataSpec& order, const std::vector<std::string>& tokens,
                             const Units& units, const StationName& name);

/// Interleaved data: a station's line, the leg's line, the next station's line, and so on; a
/// blank line or a new order starts a new traverse.
class Traverse {
public:
    enum class Outcome { pending, shot, skipped };

    /// One data line under an order that holds "newline"; `shot` is set when it is `shot`.
    Outcome line(const DataSpec& order, std::vector<std::string> tokens, const Units& units,
                 const StationName& name, Shot& shot);
    /// One data line under any order: through the traverse when the order is interleaved, else
    /// on its own line.
    Outcome read(const DataSpec& order, std::vector<std::string> tokens, const Units& units,
                 const StationName& name, Shot& shot);
    /// Ends the traverse; gives the number of lines it set aside (a leg without its far station).
    std::int64_t end();

private:
    std::optional<std::vector<std::string>> station_;
    std::optional<std::vector<std::string>> leg_;
};

} // namespace ostrakel::VizuSurvey
