// The rebreather step's answers and their checks.
#include "ostrakel/guided/duzedurid_ccr.hpp"

#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/guided/tree_answers.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

// Judges the answers of the rebreather step and what a diluent does at depth. `missing` looks only
// at presence and `invalid` only at values that are given, so a caller who needs a complete and
// plannable step asks both. `setpointFindings` and `diluent` both multiply the gas's oxygen share
// by the ambient pressure, the first to compare it with the setpoints, the second to fill a
// `DiluentCheck`, whose predicates are false as long as it holds no gas. The preset functions
// return stored metric figures whichever unit system is shown. Nothing here keeps state between
// calls.
bool DiluentCheck::ppO2High() const {
    return valid() && ppO2 > 1.6 + 0.03;
}

// The margin keeps a depth of 30 m that returns from the pressure conversion a hair deeper from
// being flagged.
bool DiluentCheck::endHigh() const {
    return valid() && endM > DuzeduridCcr::endMax + 0.000000001;
}

// Goes by the oxygen share alone, not by depth: Tx 15/55 counts as hypoxic everywhere, Tx 18/45
// nowhere.
bool DiluentCheck::hypoxic() const {
    return valid() && gas->fO2 < 0.16;
}

// Spells out the limits of `ppO2High` and `endHigh` as numbers, so a change to either, or to
// `endMax`, has to be made here as well.
bool DiluentCheck::warn() const {
    return valid() && (ppO2 > 1.6 + 0.03 || endM > 30.000000001);
}

namespace DuzeduridCcr {

namespace {

bool outside(const Range& range, double value) {
    // A value that is not a number is outside every range.
    return !range.contains(value);
}

} // namespace

// A dive to 45 m allows 0 to 45, one to 0.4 m allows 0 to 1, one to 250 m allows 0 to 200. NaN is
// caught first because it would pass through min and max and leave a range that contains nothing.
Range switchRange(double forDepth) {
    const double deepest =
        std::isnan(forDepth) ? 1.0 : std::min(std::max(forDepth, 1.0), switchMax);
    return {0, deepest};
}

// Any given value counts as present, even NaN; judging it is left to `invalid`. The codes come in
// a fixed order.
std::vector<std::string> missing(const TreeAnswers& a, ProvMode mode) {
    std::vector<std::string> codes;
    const bool cave = mode == ProvMode::vizu;
    if (!a.diluent) {
        codes.emplace_back("Diluent");
    }
    if (!a.setpointLow) {
        codes.emplace_back("SpLow");
    }
    if (!a.setpointHigh) {
        codes.emplace_back("SpHigh");
    }
    if (!cave && !a.spDescentDepth) {
        codes.emplace_back("SpDescent");
    }
    if (!cave && !a.spAscentDepth) {
        codes.emplace_back("SpAscent");
    }
    if (!a.diluentVolumeL) {
        codes.emplace_back("DilVolume");
    }
    if (!a.o2VolumeL) {
        codes.emplace_back("O2Volume");
    }
    if (!a.o2Bar) {
        codes.emplace_back("O2Bar");
    }
    return codes;
}

std::vector<std::string> invalid(const TreeAnswers& a, ProvMode mode) {
    std::vector<std::string> codes;
    if (a.diluent && !GasInput::parse(*a.diluent)) {
        codes.emplace_back("DiluentUnknown");
    }
    if (auto error = setpointError(a.setpointLow, a.setpointHigh)) {
        codes.push_back(std::move(*error));
    }
    if (mode != ProvMode::vizu) {
        // The range follows the dive's depth, so shortening the dive can invalidate a switch
        // accepted earlier: a descent switch at 12 m fails once the depth becomes 10.
        const auto range = switchRange(a.depth);
        if (a.spDescentDepth && outside(range, *a.spDescentDepth)) {
            codes.emplace_back("SpDescentRange");
        }
        if (a.spAscentDepth && outside(range, *a.spAscentDepth)) {
            codes.emplace_back("SpAscentRange");
        }
        if (auto error = switchDepthError(a.spDescentDepth, a.spAscentDepth)) {
            codes.push_back(std::move(*error));
        }
    }
    if (a.diluentVolumeL && outside(volumeRange, *a.diluentVolumeL)) {
        codes.emplace_back("DilVolumeRange");
    }
    if (a.o2VolumeL && outside(volumeRange, *a.o2VolumeL)) {
        codes.emplace_back("O2VolumeRange");
    }
    if (a.o2Bar && outside(barRange, *a.o2Bar)) {
        codes.emplace_back("O2BarRange");
    }
    return codes;
}

// Reports only the first error, ranges before order: low 1.1 with high 1.0 gives "SpLowRange".
// Each value is judged even when the other is not yet given, but the order needs both.
std::optional<std::string> setpointError(std::optional<double> low, std::optional<double> high) {
    if (!low && !high) {
        return std::nullopt;
    }
    if (low && outside(lowRange, *low)) {
        return "SpLowRange";
    }
    if (high && outside(highRange, *high)) {
        return "SpHighRange";
    }
    if (!low || !high) {
        return std::nullopt;
    }
    if (*low > *high) {
        return "SpOrder";
    }
    return std::nullopt;
}

// Equal depths are an error too: 12 down and 12 up fails, 12 down and 6 up passes. NaN compares
// false and so passes here; the range check in `invalid` catches it.
std::optional<std::string> switchDepthError(std::optional<double> descent,
                                            std::optional<double> ascent) {
    if (descent && ascent && *ascent >= *descent) {
        return "SpDepthOrder";
    }
    return std::nullopt;
}

namespace {

// Sharing N forces both lists to one length, so a preset keeps its position in either unit system.
template <std::size_t N>
std::vector<double> presets(const std::array<double, N>& metric,
                            const std::array<double, N>& imperial, UnitQuantity quantity,
                            UnitSystem system) {
    switch (system) {
    case UnitSystem::metric:
        return {metric.begin(), metric.end()};
    case UnitSystem::imperial:
        break;
    }
    std::vector<double> stored;
    for (const double shown : imperial) {
        stored.push_back(Units::metricFromDisplay(shown, quantity, UnitSystem::imperial));
    }
    return stored;
}

} // namespace

std::vector<double> descentChipsIn(UnitSystem system) {
    return presets(descentChips, descentChipsFt, UnitQuantity::depth, system);
}

std::vector<double> ascentChipsIn(UnitSystem system) {
    return presets(ascentChips, ascentChipsFt, UnitQuantity::depth, system);
}

std::vector<double> o2BarChipsIn(UnitSystem system) {
    return presets(o2BarChips, o2BarChipsPsi, UnitQuantity::pressure, system);
}

// A switch at 0 gets no note, and the margin spares one at the last stop itself. With the last
// stop at 6 m, a switch at 3 m is noted.
std::optional<std::string> switchNote(const TreeAnswers& a) {
    if (a.spAscentDepth && *a.spAscentDepth > 0 && *a.spAscentDepth < a.lastStop - 0.000000001) {
        return "SpAscentBelowLastStop";
    }
    return std::nullopt;
}

std::optional<SwitchPlace> ascentSwitchPlace(const TreeAnswers& a) {
    if (!a.spAscentDepth || std::isnan(*a.spAscentDepth)) {
        return std::nullopt;
    }
    PlanSettings s;
    s.lastStopDepth = a.lastStop;
    // Filled in only to give `planningSettings` a whole set of switch depths; the answer below
    // reads the ascent switch and last stop alone.
    s.descentSwitchDepth = a.spDescentDepth.value_or(descentDefault);
    s.ascentSwitchDepth = *a.spAscentDepth;
    s = Units::planningSettings(s);
    // Tested before the order, so that rounding noise between two equal depths cannot turn them
    // into shallower or deeper.
    if (std::fabs(s.ascentSwitchDepth - s.lastStopDepth) < 1e-6) {
        return SwitchPlace::atLastStop;
    }
    return s.ascentSwitchDepth < s.lastStopDepth ? SwitchPlace::shallower : SwitchPlace::deeper;
}

// Accepts a tenth to a third, with a margin for a third that was computed slightly too large. An
// absent share and NaN are refused.
bool turnShareValid(std::optional<double> share) {
    return share && *share >= 0.1 && *share <= 1.0 / 3.0 + 0.000000001;
}

// Two decimals are for the text only; `ppO2` stays exact, and the setpoint advice rounds up from
// it.
std::string SetpointFinding::code() const {
    return std::string(high ? "DilAboveHighSp(" : "DilAboveLowSp(") + fixedText(ppO2, 2) + "," +
           ProvChange::fmt(depth) + "," + ProvChange::fmt(setpoint) + ")";
}

std::vector<SetpointFinding> setpointFindings(const TreeAnswers& a, const DiveEnvironment& env) {
    std::vector<SetpointFinding> found;
    const auto gas = a.diluent ? GasInput::parse(*a.diluent) : std::nullopt;
    if (!gas) {
        return found;
    }
    if (a.spDescentDepth && a.setpointLow) {
        // The low setpoint is judged at the descent switch, or at the bottom if the dive ends
        // above it: a 12 m switch on a 10 m dive is judged at 10.
        const double d = std::min(a.depth, *a.spDescentDepth);
        const double p = gas->fO2 * env.pressureAtDepth(d);
        if (p > *a.setpointLow + 0.000000001) {
            found.push_back({false, p, d, *a.setpointLow});
        }
    }
    if (a.setpointHigh) {
        // The high setpoint is judged at full depth. A share of 0.21 at 7 bar gives 1.47 and so
        // exceeds a setpoint of 1.4.
        const double d = a.depth;
        const double p = gas->fO2 * env.pressureAtDepth(d);
        if (p > *a.setpointHigh + 0.000000001) {
            found.push_back({true, p, d, *a.setpointHigh});
        }
    }
    return found;
}

std::vector<std::string> setpointChecks(const TreeAnswers& a, const DiveEnvironment& env) {
    std::vector<std::string> codes;
    for (const auto& finding : setpointFindings(a, env)) {
        codes.push_back(finding.code());
    }
    return codes;
}

// The automatic gas stands in only when no text is given. Text that cannot be read yields a
// problem, never the automatic gas, so a typing error is not hidden.
DiluentCheck diluent(std::optional<std::string_view> text, double depth, const DiveEnvironment& env,
                     const std::optional<Gas>& automatic) {
    std::optional<Gas> gas;
    const auto checked = GasInput::check(text);
    if (text) {
        if (const auto* ok = std::get_if<GasInput::Ok>(&checked)) {
            gas = ok->gas;
        }
    } else {
        gas = automatic;
    }
    DiluentCheck result;
    result.depth = depth;
    if (!gas) {
        const auto* bad = std::get_if<GasInput::Bad>(&checked);
        // A result without a gas always carries a problem, with the general code where the check
        // supplied none.
        result.problem = bad ? bad->code : std::string(GasInput::Code::unknown);
        return result;
    }
    const double p = env.pressureAtDepth(depth);
    result.gas = gas;
    result.ppO2 = gas->fO2 * p;
    // Helium is left out as not narcotic: at 5 bar with 35 % helium, 3.25 bar remains, which in
    // the sea is a depth of about 22 m.
    result.endM = env.depthAtPressure(p * (1 - gas->fHe));
    return result;
}

} // namespace DuzeduridCcr

} // namespace ostrakel
