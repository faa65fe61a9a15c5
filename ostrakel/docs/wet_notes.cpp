// The wet notes of a computed plan.
#include "ostrakel/docs/wet_notes.hpp"

#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <limits>

namespace ostrakel::PlanFormatter {

namespace {

std::int64_t truncated(double value) {
    return clampedInt64(value, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::string wetJoined(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += lines[i];
    }
    return out;
}

TextId kindLabel(const PlanStep& step) {
    switch (step.kind) {
    case StepKind::descent:
        return WetNotesText::descent;
    case StepKind::level:
        return WetNotesText::level;
    case StepKind::ascent:
        return WetNotesText::ascent;
    case StepKind::stop:
        return WetNotesText::stop;
    case StepKind::gasSwitch:
        return step.isLoop ? WetNotesText::loopSwitch : WetNotesText::gasSwitch;
    case StepKind::safetyStop:
        return WetNotesText::safetyStop;
    case StepKind::airBreak:
        return WetNotesText::airBreak;
    case StepKind::check:
        return WetNotesText::check;
    }
    return WetNotesText::level;
}

std::string cylinderLine(const PlanInput& input) {
    std::string line = I18n::text(WetNotesText::cylinders);
    const auto kinds = GasRemaining::alike(input.cylinders);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const Cylinder& cylinder = input.cylinders[kinds[k].index];
        if (k > 0) {
            line += " · ";
        }
        // Rounded as every other pressure of the notes: 3 000 psi is 207 bar on each line.
        const std::string fill =
            Units::format(cylinder.startPressureBar, UnitQuantity::pressure, 0);
        line += I18n::text(WetNotesText::cylinder,
                           SetName::counted(kinds[k].count, GasWords::shown(cylinder.gas.name())),
                           SetName::of(cylinder), fill);
        if (!cylinder.enabled) {
            line += I18n::text(WetNotesText::cylinderOff);
        }
    }
    return line;
}

std::vector<std::string> planTotals(const PlanInput& input, const PlanResult& result,
                                    const Vizu::VizuResult* cave) {
    if (cave == nullptr) {
        return {I18n::text(WetNotesText::totals, clock(result.runtimeMin),
                           clock(result.decoTimeMin),
                           holdClock(ScheduleDisplay::holdMinutes(result)), cnsPercent(result.cns),
                           truncated(result.otu))};
    }
    // The turn and the stages' drop pressures are figures the diver acts on: the notes carry
    // them as the slate does.
    std::vector<std::string> lines = VizuSheet::turnLines(input, *cave);
    const auto times = VizuTimePresentation::totals(*cave, false);
    lines.insert(lines.end(), times.begin(), times.end());
    lines.push_back("CNS " + std::to_string(cnsPercent(result.cns)) + "% · OTU " +
                    std::to_string(truncated(result.otu)));
    return lines;
}

} // namespace

std::string wetNotes(const PlanInput& input, const PlanResult& result, const Vizu::VizuResult* cave,
                     std::string_view name, GasRemaining::Scenario scenario) {
    if (result.error) {
        return I18n::text(WetNotesText::failed, *result.error);
    }
    std::vector<std::string> lines;
    lines.push_back(std::string(name) + " — " + result.modelLabel);
    lines.push_back(cylinderLine(input));
    const DiveEnvironment& env = input.env;
    if (env.altitudeM() > 0 || WaterDensity::isValid(env.waterDensity())) {
        const double density = WaterDensity::isValid(env.waterDensity())
                                   ? *env.waterDensity()
                                   : nominalDensity(env.water());
        // Whole metres as written before; feet from the unrounded metres, so 1000 ft typed
        // reads 1000 ft.
        const double altitude = Units::isImperial() ? env.altitudeM() : std::trunc(env.altitudeM());
        lines.push_back(I18n::text(WetNotesText::environment,
                                   Units::format(altitude, UnitQuantity::depth, 0),
                                   WaterDensity::shortText(density)));
    }
    if (!(input.settings.weightsKg > 0)) {
        // No weights set: a "0.0" would read as a dive without ballast.
        lines.push_back(I18n::text(WetNotesText::suitOnly, input.settings.exposureLabel()));
    } else if (Units::isImperial()) {
        const double pounds =
            std::floor(input.settings.weightsKg * Units::poundsPerKilogram * 10 + 0.5) / 10;
        lines.push_back(I18n::text(WetNotesText::suitImperial, input.settings.exposureLabel(),
                                   WaterDensity::decimalText(pounds, 1)));
    } else {
        lines.push_back(I18n::text(WetNotesText::suit, input.settings.exposureLabel(),
                                   WaterDensity::decimalText(input.settings.weightsKg, 1)));
    }
    lines.emplace_back();

    const std::vector<PlanStep> display = ScheduleDisplay::steps(result);
    const ScheduleTimes times = scheduleTimes(display);
    // The cells hold bare depths: the header names their unit.
    lines.push_back(I18n::text(times.exact ? WetNotesText::headerHolds : WetNotesText::header,
                               Units::label(UnitQuantity::depth)));
    const std::string minSec = I18n::text(ScheduleText::minSec);
    for (std::size_t i = 0; i < display.size(); ++i) {
        const PlanStep& step = display[i];
        const std::string when =
            times.exact ? times.duration[i] + " " + minSec + " | " + times.runtime[i] + " " + minSec
                        : clock(step.durationMin) + " | " + clock(step.runtimeMin);
        // Onto the next cylinder of the gas already breathed is no gas switch.
        const TextId kind =
            isCylinderChange(display, i) ? CcrText::cylinderChange : kindLabel(step);
        lines.push_back(I18n::text(kind) + " | " +
                        Units::number(step.startDepth, UnitQuantity::depth) + "→" +
                        Units::number(step.endDepth, UnitQuantity::depth) + " | " + when + " | " +
                        stepGas(step));
    }
    lines.emplace_back();

    for (std::string& line : planTotals(input, result, cave)) {
        lines.push_back(std::move(line));
    }
    // A held plan's figures here are the plan as written's, its gas left named so.
    const auto heading = cave && scenario == GasRemaining::Scenario::plan
                             ? VizuWrittenPlan::gasLeftHeading(*cave)
                             : std::nullopt;
    for (std::string& line : GasRemaining::lines(input, result, scenario, {}, heading)) {
        lines.push_back(std::move(line));
    }
    if (const auto diluent = GasRemaining::diluentUsedText(input, result)) {
        lines.push_back(I18n::text(WetNotesText::diluent, *diluent));
    }
    // A cave plan's warnings are the cave result's: the planner's own judge each cylinder by
    // the general reserve, which the cave's rules replace.
    // Each warning carries its grade's mark, as on the slate: a danger never reads as a caution.
    // One limit is said once, as the slate says it.
    for (const PlanWarning& warning :
         ShownWarnings::once(cave ? cave->warnings : result.warnings)) {
        lines.push_back(severityMark(warning.severity) + " " + warning.text);
    }
    return wetJoined(lines, "\n");
}

} // namespace ostrakel::PlanFormatter
