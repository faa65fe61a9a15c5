// Mix keys, the hazard on the way out of a run, and cylinder labels of the itinerary texts.
#include "ostrakel/cave/engine/vizu_itinerary.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace ostrakel::VizuItinerary {

namespace {

// Rounding to whole millionths lets fractions that differ only by calculation noise compare as
// equal: 0.21 and 0.2100000001 both give 210000.
std::int64_t millionths(double fraction) {
    // Half away from zero, like the mix keys of the through-trip and what-if rows.
    return clampedInt64(std::round(fraction * 1'000'000), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

} // namespace

// Oxygen comes first, then helium; the name of the gas plays no part. The integer pair can be
// compared exactly and serves as a map key in evaluate().
std::array<std::int64_t, 2> mixKey(const Gas& gas) {
    return {millionths(gas.fO2), millionths(gas.fHe)};
}

// Returns the first breach in step order, not the worst one. The higher of the bottom and switch
// limits applies to every gas whatever its role: 1.4 and 1.6 bar allow up to 1.65.
std::optional<WarningArg> unsafeSegment(const Vizu::Run& run, double t, const PlanInput& input) {
    const double limit =
        std::max(input.settings.bottomPpO2Max, input.settings.decoSwitchPpO2) + 0.05 + 1e-9;
    for (const auto& step : run.steps) {
        // A step that began before `t` but ends after it is checked as a whole, including its
        // start depth. Loop steps are passed over, as the oxygen there does not follow from the
        // cylinder's gas.
        if (step.isLoop || step.cylinderIndex < 0 || !(step.runtimeMin > t + 1e-9) ||
            static_cast<std::size_t>(step.cylinderIndex) >= run.input.cylinders.size()) {
            continue;
        }
        const Gas& gas = run.input.cylinders[static_cast<std::size_t>(step.cylinderIndex)].gas;
        // The two ends hold the extremes of pressure in a step. Half oxygen at about 4 bar ambient
        // gives 2.0 and is reported against a limit of 1.65.
        for (const double depth : {step.startDepth, step.endDepth}) {
            const double ppO2 = input.env.pressureAtDepth(depth) * gas.fO2;
            // The lean limit sits just below 0.18 so that a value meant to be exactly 0.18 passes
            // despite rounding.
            if (ppO2 < 0.179999999 || ppO2 > limit) {
                return WarningArg::nested(VizuAtlasRoutes::tableName, "CHK_SEGMENT",
                                          {WarningArg::gas(gas.name()),
                                           WarningArg::of(TextArg(I18n::decimal(ppO2, Digits{2}))),
                                           WarningArg::measure(depth, UnitQuantity::depth)});
            }
        }
    }
    return std::nullopt;
}

// A breach of the oxygen limits after the turn comes first, then the first danger warning of the
// run that is not about the reserve. The reserve is left aside because evaluate() judges the back
// gas against its own floor.
std::optional<WarningArg> wayOutHazard(const Vizu::Run& run, const PlanInput& input) {
    std::set<std::string, std::less<>> reserve;
    for (const auto& usage : run.result.gasUsage) {
        if (usage.cylinderIndex >= 0 &&
            static_cast<std::size_t>(usage.cylinderIndex) < input.cylinders.size()) {
            // Reserve warnings are recognised by their text alone, so this call must give exactly
            // the wording of the warning. If the two differ, a plain reserve warning counts as a
            // hazard and fails the dive.
            reserve.insert(GasWords::reserveText(usage.gasName, usage.barUsed,
                                                 fillOf(input, usage.cylinderIndex),
                                                 input.settings.reserveBar));
        }
    }
    if (auto segment = unsafeSegment(run, run.turnTime(), input)) {
        return segment;
    }
    for (const auto& warning : run.result.warnings) {
        // Warnings below danger do not count as hazards.
        if (warning.severity == WarningSeverity::danger && !reserve.contains(warning.text)) {
            return warning.kept();
        }
    }
    return std::nullopt;
}

// A sidemount side is named as the bottom gas with left for the first of the pair and right for
// the second; any other cylinder gets the general label. The pair is looked up in `input`, so
// `cylinder` must be an index into that same input.
WarningArg labelArg(const PlanInput& input, const VizuPlan& cave, std::int64_t cylinder) {
    if (const auto pair = VizuRoute::sidemountPair(input, cave)) {
        if (cylinder == pair->first || cylinder == pair->second) {
            return WarningArg::joined(
                {WarningArg::nested(VizuText::bottomName), Vizu::plainArg(" "),
                 WarningArg::nested(cylinder == pair->first ? VizuText::left : VizuText::right)});
        }
    }
    return Vizu::cylinderLabelArg(input, cave, cylinder);
}

std::string label(const PlanInput& input, const VizuPlan& cave, std::int64_t cylinder) {
    return labelArg(input, cave, cylinder).shownText();
}

namespace {

/// A pressure left, or one the diver turns at; a shortfall is taken up either way and counted
/// keeping the cylinder's reserve.
WarningArg pressureArg(double bar, const PlanInput& input, std::int64_t cylinder, bool turn) {
    // Shortfalls of up to half a bar are not reported as such: -0.3 goes on to read as 0, while
    // -12 reads as short by 12.
    if (bar < -0.5) {
        const double shortfall = -bar;
        return GasWords::withMoreArg(
            WarningArg::nested(VizuText::shortBy, {WarningArg::format("pressureUp", shortfall)}),
            shortfall, VizuFormatter::shortFill(input, cylinder));
    }
    // A value that is not finite is passed on as it is, because std::max(0.0, NaN) would give 0
    // and show an unknown pressure as an empty cylinder.
    const double shown = std::isfinite(bar) ? std::max(0.0, bar) : bar;
    // Only a pressure left is formatted together with the cylinder's fill; turnBarC() brings the
    // fill in by itself.
    return turn ? WarningArg::format("pressureUp", shown)
                : WarningArg::format("pressureLeft", shown, VizuFormatter::fill(input, cylinder));
}

} // namespace

WarningArg barCArg(double bar, const PlanInput& input, std::int64_t cylinder) {
    return pressureArg(bar, input, cylinder, false);
}

std::string turnBarC(double bar, const PlanInput& input, std::int64_t cylinder) {
    // Shortfalls and values that are not finite keep the wording of pressureArg(). The rest,
    // including -0.3 raised to 0, are shown as a turn pressure with the unit added here.
    if (bar < -0.5 || !std::isfinite(bar)) {
        return pressureArg(bar, input, cylinder, true).shownText();
    }
    // Capped at the fill's own figure as the turn line is, so a turn at the fill reads the fill.
    return VizuFormat::turnPressure(std::max(0.0, bar), VizuFormatter::fill(input, cylinder)) +
           " " + Units::label(UnitQuantity::pressure);
}

// Gives barCArg() as finished text, for callers that do not nest it in another message.
std::string barC(double bar, const PlanInput& input, std::int64_t cylinder) {
    return barCArg(bar, input, cylinder).shownText();
}

} // namespace ostrakel::VizuItinerary
