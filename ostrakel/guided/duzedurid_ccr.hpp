// The rebreather step's answers: ranges, presets, missing and out-of-range answers, setpoint
// checks, the diluent check and the codes of a diluent breathing above a setpoint.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/units.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct TreeAnswers;

struct DiluentCheck {
    std::optional<Gas> gas{};
    double ppO2 = 0; ///< bar at `depth`
    double endM = 0; ///< oxygen and nitrogen both narcotic
    double depth = 0;
    std::optional<std::string> problem{}; ///< why no diluent could be read

    bool valid() const { return gas.has_value(); }
    bool ppO2High() const;
    bool endHigh() const;
    bool hypoxic() const;
    /// ppO₂ or narcotic depth too high; hypoxia alone is not a warning.
    bool warn() const;

    friend bool operator==(const DiluentCheck&, const DiluentCheck&) = default;
};

namespace DuzeduridCcr {

struct Range {
    double lo;
    double hi;
    bool contains(double v) const { return v >= lo && v <= hi; }
    friend bool operator==(const Range&, const Range&) = default;
};

inline constexpr double endMax = 30;
inline constexpr Range lowRange{0.4, 1.0};
inline constexpr Range highRange{1.0, 1.6};
inline constexpr double descentDefault = 12;
inline constexpr double ascentDefault = 6;
inline constexpr double switchMax = 200;
inline constexpr Range switchBounds{0, 200};
inline constexpr Range volumeRange{0.5, 20};
inline constexpr Range barRange{50, 300};

inline constexpr std::array<std::string_view, 5> diluents{"Air", "Tx 21/35", "Tx 18/45", "Tx 15/55",
                                                          "Tx 10/70"};
inline constexpr std::array<double, 2> lowChips{0.7, 0.8};
inline constexpr std::array<double, 3> highChips{1.2, 1.3, 1.4};
inline constexpr std::array<double, 3> descentChips{10, 12, 15};
inline constexpr std::array<double, 3> ascentChips{3, 6, 9};
inline constexpr std::array<double, 2> dilVolumeChips{2, 3};
inline constexpr std::array<double, 2> o2VolumeChips{2, 3};
inline constexpr std::array<double, 2> o2BarChips{200, 232};
/// The same presets as an imperial diver reads them, in feet and psi.
inline constexpr std::array<double, 3> descentChipsFt{30, 40, 50};
inline constexpr std::array<double, 3> ascentChipsFt{10, 20, 30};
inline constexpr std::array<double, 2> o2BarChipsPsi{3000, 3500};

/// The presets of the switch depths and of the oxygen fill offered in `system`, in the metres
/// and bar the answers are stored in and the planner uses: the round figures of that system.
std::vector<double> descentChipsIn(UnitSystem system);
std::vector<double> ascentChipsIn(UnitSystem system);
std::vector<double> o2BarChipsIn(UnitSystem system);

/// 0 … min(max(depth, 1), 200).
Range switchRange(double forDepth);

/// "Diluent", "SpLow", "SpHigh", "SpDescent", "SpAscent", "DilVolume", "O2Volume", "O2Bar" for
/// each answer not given; the switch depths are not asked in the cave mode.
std::vector<std::string> missing(const TreeAnswers& answers, ProvMode mode);
/// Given answers that cannot be planned: the setpoint and switch-depth errors, a diluent that
/// is not a gas ("DiluentUnknown"), and "SpDescentRange", "SpAscentRange", "DilVolumeRange",
/// "O2VolumeRange", "O2BarRange" for values outside their ranges.
std::vector<std::string> invalid(const TreeAnswers& answers, ProvMode mode);
std::optional<std::string> setpointError(std::optional<double> low, std::optional<double> high);
std::optional<std::string> switchDepthError(std::optional<double> descent,
                                            std::optional<double> ascent);
std::optional<std::string> switchNote(const TreeAnswers& answers);

/// Where the answered ascent switch lies against the last stop, both as the run plans them (on
/// the feet grid for an imperial diver). A switch at the last stop is made on leaving it; one
/// deeper plans the stops from it up on the low setpoint.
enum class SwitchPlace { shallower, atLastStop, deeper };
/// Nothing when the switch is unanswered or not a number.
std::optional<SwitchPlace> ascentSwitchPlace(const TreeAnswers& answers);
bool turnShareValid(std::optional<double> share);

/// A diluent breathing above a setpoint, with the exact partial pressure.
struct SetpointFinding {
    bool high = false; ///< against the high setpoint, else the low one
    double ppO2 = 0;
    double depth = 0;
    double setpoint = 0;
    /// "DilAboveLowSp(p,d,s)" or "DilAboveHighSp(p,d,s)", p with two decimals.
    std::string code() const;
};

/// Low first, at most one of each.
std::vector<SetpointFinding> setpointFindings(const TreeAnswers& answers,
                                              const DiveEnvironment& env);
std::vector<std::string> setpointChecks(const TreeAnswers& answers, const DiveEnvironment& env);
DiluentCheck diluent(std::optional<std::string_view> text, double depth, const DiveEnvironment& env,
                     const std::optional<Gas>& automatic);

} // namespace DuzeduridCcr

} // namespace ostrakel
