// Short phrases about one plan result or one step: stops, first stop, gas verdict, setpoint
// actions, level timing and severity marks.
#include "ostrakel/deco/plan_phrases.hpp"

#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::PlanFormatter {

namespace {

// Turns plan results and single steps into short display texts, using the current language and
// units and keeping no state of its own. ScheduleDisplay supplies the holds and tells which rows
// are folded together; the functions here choose the wording. The first-stop texts build on each
// other: firstStopItems() feeds firstStopChips(), and hasDecoStops() only asks whether chips came
// out. In the same way manualAction() supplies the wording for manualActionLine() and
// switchNote(). Where there is nothing to say, the result is mostly an empty string, list or
// optional.
std::string depthText(double depthM) {
    return Units::format(depthM, UnitQuantity::depth);
}

} // namespace

std::string recStopsValue(const PlanResult& result) {
    // The sum of the holds as the list beside it writes them, each to its second: 0:39 and
    // 3:39 make 4:18, not the unrounded total's 4:17.
    double seconds = 0;
    // Skips holds that are not finite or not positive, since one NaN or infinity would spoil the
    // whole sum. The list comes from the same call that recStopsList() uses; both have to keep
    // that source for the total to agree with its entries.
    for (const auto& hold : ScheduleDisplay::holdMinutesByDepth(result)) {
        if (std::isfinite(hold.minutes) && hold.minutes > 0) {
            seconds += std::round(hold.minutes * 60);
        }
    }
    return I18n::text(PlanPhraseText::recStopsValue, holdPrime(seconds / 60));
}

std::string recStopsList(const PlanResult& result) {
    std::string out;
    for (const auto& hold : ScheduleDisplay::holdMinutesByDepth(result)) {
        if (!out.empty()) {
            out += ", ";
        }
        // The depth in the diver's units from the unrounded metres: a 15 ft stop reads 15 ft.
        out +=
            I18n::text(PlanPhraseText::recStop, Units::format(hold.depthM, UnitQuantity::depth, 0),
                       holdPrime(hold.minutes));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> firstStopItems(const PlanResult& result) {
    // Written as a negated comparison so that a NaN depth also counts as no stop.
    if (!(result.firstStopM > 0)) {
        return {};
    }
    const std::string depth = depthText(result.firstStopM);
    const auto hold = ScheduleDisplay::holdBeforeFirstStop(result);
    if (!hold) {
        return {{I18n::text(PlanPhraseText::firstStop), depth}};
    }
    // With a hold the result is two items, the hold with its end depth and gas first, then the
    // decompression stop itself.
    return {
        {I18n::text(ScheduleText::firstHold), depthText(hold->endDepth) + " · " + hold->gasName},
        {I18n::text(ScheduleText::firstDecoStop), depth}};
}

std::vector<std::string> firstStopChips(const PlanResult& result) {
    if (!(result.firstStopM > 0)) {
        return {};
    }
    if (!ScheduleDisplay::holdBeforeFirstStop(result)) {
        // Imperial stops lie on the 10 ft grid: the depth goes to the conversion unrounded, so
        // the chip names the stop the table shows (30.48 m is 100 ft, not 98).
        if (Units::isImperial()) {
            return {I18n::text(PlanPhraseText::firstStopChip, result.firstStopM)};
        }
        // The metric chip takes a whole number of metres. A stop at 0.3 m would read as 0 but
        // still yields a chip, so hasDecoStops() stays true for it.
        const auto metres = clampedInt64(roundHalfAway(result.firstStopM), 0,
                                         std::numeric_limits<std::int64_t>::max(), 0);
        return {I18n::text(PlanPhraseText::firstStopChip, metres)};
    }
    // Reached only when a hold precedes the stop, so firstStopItems() returns its two-item form
    // and two chips result.
    std::vector<std::string> chips;
    for (const auto& [label, value] : firstStopItems(result)) {
        chips.push_back(label + " " + value);
    }
    return chips;
}

// Comes down to firstStopM being above zero, because every path past that test in firstStopChips()
// returns at least one chip.
bool hasDecoStops(const PlanResult& result) {
    return !firstStopChips(result).empty();
}

bool gasOk(const PlanResult& result, const PlanResult* bailout) {
    // The empty case needs its own test: std::all_of is true for an empty range, so a result
    // without gas use would otherwise pass.
    if (result.error || result.gasUsage.empty()) {
        return false;
    }
    if (!std::all_of(result.gasUsage.begin(), result.gasUsage.end(),
                     [](const GasUsage& usage) { return usage.sufficient; })) {
        return false;
    }
    // A bailout that cannot be planned is gas the diver does not have.
    return bailout == nullptr || (!bailout->error && bailout->hasGasReserve());
}

std::string stepGas(const PlanStep& step) {
    return GasWords::label(step.gasName, step.isLoop);
}

std::optional<std::string> manualAction(const PlanStep& step) {
    if (step.kind != StepKind::gasSwitch) {
        return std::nullopt;
    }
    // The setpoint is tested first, so a switch that sets one is described by its setpoints and
    // not by its gas. PlanIssues::manualIssue() decides by the same conditions; a change to one
    // alone would make the schedule and the issue list disagree about which switches need action.
    if (step.manualSetpoint) {
        return I18n::text(CcrText::spAction,
                          I18n::decimal(step.manualSetpointFrom.value_or(0), Digits{1}),
                          I18n::decimal(*step.manualSetpoint, Digits{1}));
    }
    if (!step.isLoop) {
        return I18n::text(CcrText::gasAction, GasWords::shown(step.gasName));
    }
    return std::nullopt;
}

std::optional<std::string> manualActionLine(const PlanStep& step) {
    const auto action = manualAction(step);
    if (!action) {
        return std::nullopt;
    }
    return "⚠ " + depthText(step.endDepth) + ": " + *action;
}

// Compares a row with the one directly before it. A switch from EAN50 in cylinder 1 to EAN50 in
// cylinder 2 qualifies; a switch to another gas, a row on the loop before or after, or a manual
// setpoint does not. Row 0 has no predecessor and gives false.
bool isCylinderChange(const std::vector<PlanStep>& steps, std::size_t index) {
    if (index == 0 || index >= steps.size()) {
        return false;
    }
    const PlanStep& step = steps[index];
    const PlanStep& before = steps[index - 1];
    return step.kind == StepKind::gasSwitch && !step.isLoop && !before.isLoop &&
           !step.manualSetpoint && step.cylinderIndex != before.cylinderIndex &&
           step.gasName == before.gasName;
}

std::string cylinderChangeText(const PlanStep& step) {
    return I18n::text(CcrText::cylinderAction, GasWords::shown(step.gasName));
}

std::string switchNote(const std::vector<PlanStep>& steps, std::size_t index) {
    // The folded switch is the row before `index`. Testing for 0 first keeps the unsigned `index -
    // 1` from wrapping round.
    if (index == 0 || index >= steps.size() || !ScheduleDisplay::mergesIntoNext(steps, index - 1)) {
        return {};
    }
    // Has to come before manualAction(), which would also return an action for this open-circuit
    // switch and so add the warning sign and the computer note.
    if (isCylinderChange(steps, index - 1)) {
        return "  " + cylinderChangeText(steps[index - 1]);
    }
    const auto action = manualAction(steps[index - 1]);
    if (!action) {
        return {};
    }
    return "  ⚠ " + *action + " · " + EquipmentText::computer();
}

// Names only the new setpoint, not the one before it, and skips gas switches without a manual
// setpoint.
std::vector<std::string> manualSetpointSummary(const PlanResult& result) {
    std::vector<std::string> lines;
    for (const PlanStep& step : result.steps) {
        if (step.kind == StepKind::gasSwitch && step.manualSetpoint) {
            lines.push_back(I18n::text(CcrText::spSummary, depthText(step.endDepth),
                                       I18n::decimal(*step.manualSetpoint, Digits{1})));
        }
    }
    return lines;
}

std::string levelTiming(const PlanInput& input, std::size_t index) {
    if (index >= input.levels.size()) {
        return {};
    }
    // The first level is reached from the surface, so its previous depth is 0.
    const double previous = index == 0 ? 0.0 : input.levels[index - 1].depthM;
    const double travel = input.travelMinutes(static_cast<std::int64_t>(index));
    double cumulative = 0;
    for (std::size_t i = 0; i <= index; ++i) {
        // Rounding up at each level can differ from rounding the sum: levels of 20.5 and 10.2
        // minutes give 21, then 31.2 and so 32, while 30.7 would give 31. The small subtraction
        // keeps floating-point noise just above a whole minute from adding another one.
        cumulative = std::ceil(cumulative + input.levels[i].durationMin - 0.000001);
    }
    // A level at the same depth as the one before takes the descent wording.
    const TextId travelText =
        input.levels[index].depthM >= previous ? CcrText::descent : CcrText::ascent;
    // The end of the last level is where the ascent begins, so it gets its own label.
    const TextId endText =
        index + 1 == input.levels.size() ? CcrText::ascentStart : CcrText::levelEnd;
    const auto end = clampedInt64(std::ceil(std::max(cumulative, 0.0) - 0.001), 0,
                                  std::numeric_limits<std::int64_t>::max(), 0);
    // The travel to its second, as the schedule and the totals line write it: a 60 m descent
    // at 18 m/min is 3:20, not 4 min.
    return I18n::text(travelText, holdClock(travel)) + " · " + I18n::text(endText, end);
}

std::string severityMark(WarningSeverity severity) {
    switch (severity) {
    case WarningSeverity::danger:
        return "‼";
    case WarningSeverity::warning:
        return "!";
    case WarningSeverity::info:
        return "·";
    }
    // Reached only by a value outside the enum, which is then marked like information.
    return "·";
}

} // namespace ostrakel::PlanFormatter
