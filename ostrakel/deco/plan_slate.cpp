// The slate a diver takes underwater: plan lines and fixed-width schedule tables.
#include "ostrakel/deco/plan_slate.hpp"

#include "ostrakel/deco/ccr_descent.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ostrakel::PlanFormatter {

namespace {

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', i);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(text.find(' ', start), text.size());
        out.emplace_back(text.substr(start, end - start));
        i = end;
    }
    return out;
}

std::string pad(const std::string& text, std::size_t width) {
    const std::size_t length = graphemeCount(text);
    return length >= width ? text : std::string(width - length, ' ') + text;
}

std::string row(const std::string& a, std::size_t aw, const std::string& b, std::size_t bw,
                const std::string& c, std::size_t cw, const std::string& tail) {
    return pad(a, aw) + "  " + pad(b, bw) + "  " + pad(c, cw) + "  " + tail;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += i > 0 ? std::string(separator) + parts[i] : parts[i];
    }
    return out;
}

std::string depthLabel() {
    return Units::label(UnitQuantity::depth);
}

std::size_t depthWidth() {
    return Units::isImperial() ? 4 : 3;
}

std::string paddingNote(const PlanStep& step, const ScheduleTimes& times, std::size_t index) {
    if (!(step.paddingMin > 0)) {
        return {};
    }
    const std::string text =
        times.exact ? times.padding[index].value_or(std::string()) : minutes(step.paddingMin);
    return " (+" + text + ")";
}

std::string rowTail(const std::vector<PlanStep>& display, const ScheduleTimes& times,
                    std::size_t i) {
    const PlanStep& step = display[i];
    const std::string gas = stepGas(step);
    switch (step.kind) {
    case StepKind::descent:
    case StepKind::ascent:
        return gas;
    case StepKind::level:
        return gas + switchNote(display, i);
    case StepKind::gasSwitch:
        if (isCylinderChange(display, i)) {
            return gas + "  " + cylinderChangeText(step);
        }
        if (const auto action = manualAction(step)) {
            return "⚠ " + *action + (step.isLoop ? "" : " · " + EquipmentText::computer());
        }
        return gas;
    case StepKind::check:
        return gas + " ✓ " + I18n::text(WetNotesText::check);
    case StepKind::stop:
    case StepKind::safetyStop:
        return gas + paddingNote(step, times, i) + switchNote(display, i);
    case StepKind::airBreak:
        return gas + " ✱" + paddingNote(step, times, i) + switchNote(display, i);
    }
    return gas;
}

/// The setpoints the loop runs on. Switched by depth, the low ones are breathed as well, and a
/// bottom setpoint that is also the decompression one would name the same figure twice while
/// leaving the low one out; so they read from the lowest up, each once.
std::string setpointsText(const PlanSettings& s) {
    if (!s.setpointByDepth) {
        return I18n::decimal(s.bottomSetpoint, Digits(1)) + "/" +
               I18n::decimal(s.decoSetpoint, Digits(1));
    }
    std::vector<std::string> shown;
    std::vector<double> values{s.descentLowSetpoint, s.ascentLowSetpoint, s.bottomSetpoint,
                               s.decoSetpoint};
    std::sort(values.begin(), values.end());
    for (const double value : values) {
        std::string text = I18n::decimal(value, Digits(1));
        if (std::find(shown.begin(), shown.end(), text) == shown.end()) {
            shown.push_back(std::move(text));
        }
    }
    return joined(shown, "/");
}

std::vector<std::string> groupedUsageLines(const PlanResult& result) {
    const auto groups = groupedUsage(result.gasUsage);
    if (groups.empty()) {
        return {};
    }
    const std::size_t chunk = groups.size() < 5 ? 4 : 2;
    const std::string prefix = I18n::text(WetNotesText::cylinders);
    const std::string blanks(graphemeCount(prefix), ' ');
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < groups.size(); start += chunk) {
        std::vector<std::string> items;
        for (std::size_t i = start; i < std::min(start + chunk, groups.size()); ++i) {
            const auto& [count, usage] = groups[i];
            std::string item = count >= 2 ? std::to_string(count) + " × " : std::string();
            // A use is a need: taken up as on every other output, so 120.4 bar never reads 120.
            item +=
                usage.gasName + " " +
                GasWords::use(usage.barUsed, GasWords::Fill(usage.barUsed + usage.barRemaining));
            if (!usage.sufficient) {
                item += " ‼";
            }
            items.push_back(std::move(item));
        }
        lines.push_back((start == 0 ? prefix : blanks) + joined(items, " · "));
    }
    return lines;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

/// Positions of the level rows of the table, used only when they pair up with the plan's
/// levels one for one.
std::optional<std::vector<std::size_t>> levelRows(const std::vector<PlanStep>& display,
                                                  const PlanInput& input) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < display.size(); ++i) {
        if (display[i].kind == StepKind::level) {
            rows.push_back(i);
        }
    }
    if (rows.size() != input.levels.size()) {
        return std::nullopt;
    }
    return rows;
}

/// A cave leg is swum along the line from the depth of the leg before to its own: it reads with
/// both depths and its whole time, in the table's time unit, so legs of one length read alike.
std::string caveLeg(const PlanInput& input, std::size_t index, const ScheduleTimes& times,
                    const std::string& minLabel) {
    const DiveLevel& level = input.levels[index];
    const double from = index == 0 ? 0.0 : input.levels[index - 1].depthM;
    std::string depth = Units::number(from, UnitQuantity::depth);
    const std::string to = Units::number(level.depthM, UnitQuantity::depth);
    depth = depth == to ? to : depth + "–" + to;
    const double duration = std::isfinite(level.durationMin) ? std::max(level.durationMin, 0.0) : 0;
    std::string time;
    if (times.exact) {
        const double scale = 60 * std::pow(10.0, times.decimals);
        time = clockText(clampedInt64(roundHalfAway(duration * scale), 0,
                                      std::numeric_limits<std::int64_t>::max(), 0),
                         times.decimals) +
               " " + I18n::text(ScheduleText::minSec);
    } else {
        time = slateMinutes(duration) + " " + minLabel;
    }
    return depth + " " + depthLabel() + " " + time;
}

std::string levelsLine(const PlanInput& input, const std::vector<std::size_t>* rows,
                       const ScheduleTimes& times, const std::string& minLabel) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < input.levels.size(); ++i) {
        const DiveLevel& level = input.levels[i];
        std::string time;
        if (input.vizu) {
            time = caveLeg(input, i, times, minLabel);
        } else if (rows != nullptr) {
            time = times.duration[(*rows)[i]] + " " +
                   (times.exact ? I18n::text(ScheduleText::minSec) : Units::minuteLabel());
        } else {
            const double atDepth =
                level.durationMin - input.travelMinutes(static_cast<std::int64_t>(i));
            time = slateMinutes(atDepth < 0 ? 0.0 : atDepth) + " " + minLabel;
        }
        std::string gas;
        if (level.cylinderIndex >= 0 &&
            static_cast<std::uint64_t>(level.cylinderIndex) < input.cylinders.size()) {
            gas = GasWords::shown(
                input.cylinders[static_cast<std::size_t>(level.cylinderIndex)].gas.name());
        }
        parts.push_back((input.vizu ? time
                                    : Units::number(level.depthM, UnitQuantity::depth) + " " +
                                          depthLabel() + " " + time) +
                        " " + gas);
    }
    std::string line = I18n::text(SlateText::levels) + ": " + joined(parts, " / ");
    if (input.settings.mode == BreathingMode::ccr) {
        line += " · SP " + setpointsText(input.settings);
    }
    return line;
}

/// The levels the table shows longer at depth than the plan gives them (the travel eats into the
/// typed time, and a level's hold ends on the run's next whole minute); nothing when none is. A
/// whole-minute table names the typed time; a table in minutes and seconds names it with the
/// hold its row shows, so the two figures read as one level's.
std::optional<std::string> shortLevelsLine(const PlanInput& input,
                                           const std::vector<std::size_t>& rows,
                                           const ScheduleTimes& times,
                                           const std::string& minLabel) {
    const double scale = times.exact ? 60 * std::pow(10.0, times.decimals) : 1.0;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < input.levels.size(); ++i) {
        const double atDepth =
            input.levels[i].durationMin - input.travelMinutes(static_cast<std::int64_t>(i));
        const double planned = atDepth < 0 ? 0.0 : atDepth;
        const std::int64_t plannedUnits =
            times.exact ? clampedInt64(roundHalfAway(planned * scale),
                                       std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(), 0)
                        : javaRound(planned);
        if (plannedUnits < times.durationUnits[rows[i]]) {
            const double tenths = static_cast<double>(javaRound(planned * 10)) / 10;
            std::string value = I18n::localizeDecimal(fixedText(tenths, 1));
            if (times.exact) {
                if (value.size() >= 2 && value.back() == '0' &&
                    (value[value.size() - 2] == '.' || value[value.size() - 2] == ',')) {
                    value.resize(value.size() - 2);
                }
                value += " " + minLabel + " " +
                         OwUiText::text("owBottomLonger", times.duration[rows[i]]);
            }
            values.push_back(std::move(value));
        }
    }
    if (values.empty()) {
        return std::nullopt;
    }
    return OwText::text("SLATE_BOTTOM", times.exact ? joined(values, " / ")
                                                    : joined(values, " / ") + " " + minLabel);
}

} // namespace

std::string slateHeader() {
    const std::string language = I18n::language();
    const std::string header = I18n::templateText(&I18n::catalog(language), SlateText::header);
    if (!Units::isImperial()) {
        return header;
    }
    const auto parts = words(header);
    if (parts.empty()) {
        return header;
    }
    const std::string label = depthLabel();
    const std::size_t first = graphemeCount(parts.front());
    const std::size_t labelLength = graphemeCount(label);
    const std::size_t blanks = first + 1 > labelLength ? first + 1 - labelLength : 0;
    const std::string dropped = firstGraphemes(header, first);
    return label + std::string(blanks, ' ') + header.substr(dropped.size());
}

std::vector<std::string> slateSchedule(const PlanResult& result, const PlanInput* input,
                                       GasRemaining::Scenario scenario, const PlanResult* planned,
                                       bool withWarnings,
                                       const std::optional<std::string>& gasHeading) {
    std::vector<std::string> lines;
    // The last descent or level step, the bottom's end; nothing in a plan without one.
    const auto bottomEnd = [](const PlanResult& of) {
        return std::find_if(of.steps.rbegin(), of.steps.rend(), [](const auto& s) {
            return s.kind == StepKind::descent || s.kind == StepKind::level;
        });
    };
    const auto bottom = bottomEnd(result);
    if (bottom != result.steps.rend() && input != nullptr && input->vizu) {
        // A cave dive's bottom runs in and out along the line to the exit, stage pick-ups on the
        // way out included: it ends where the totals' bottom time does, not at the last level, and
        // reads its figure.
        lines.push_back(I18n::text(SlateText::bottom, minutes(bottomTimeMinutes(result))));
    } else if (bottom != result.steps.rend()) {
        const std::string shown = slateMinutes(bottom->runtimeMin);
        const auto own = planned ? bottomEnd(*planned) : result.steps.rend();
        if (planned && own != planned->steps.rend() && bottom->runtimeMin > own->runtimeMin &&
            slateMinutes(own->runtimeMin) != shown) {
            // The bailout's minutes to decide keep it at the bottom past the plan's end: both
            // figures named, so neither reads as the other's.
            lines.push_back(I18n::text(SlateText::bailoutBottom, shown,
                                       slateMinutes(own->runtimeMin),
                                       slateMinutes(bottom->runtimeMin - own->runtimeMin)));
        } else {
            lines.push_back(I18n::text(SlateText::bottom, shown));
        }
    }

    const std::vector<PlanStep> display = ScheduleDisplay::steps(result);
    const ScheduleTimes times = scheduleTimes(display);
    struct Cells {
        std::size_t index;
        std::string depth;
        std::string duration;
        std::string runtime;
    };
    std::vector<Cells> shown;
    for (std::size_t i = 0; i < display.size(); ++i) {
        if (ScheduleDisplay::mergesIntoNext(display, i)) {
            continue;
        }
        const PlanStep& step = display[i];
        std::string duration = step.kind == StepKind::gasSwitch ? "→"
                               : times.exact                    ? times.duration[i]
                                                                : slateMinutes(step.durationMin);
        std::string runtime = times.exact ? times.runtime[i] : slateMinutes(step.runtimeMin);
        shown.push_back(
            {i, ScheduleDisplay::depthLabel(step), std::move(duration), std::move(runtime)});
    }

    const std::size_t dw = depthWidth();
    std::size_t w = 4;
    std::size_t rw = 5;
    const std::string header = slateHeader();
    if (shown.empty()) {
        // A header over no rows reads as a table lost in print.
    } else if (!times.exact) {
        lines.push_back(header);
    } else {
        const std::string minSec = I18n::text(ScheduleText::minSec);
        w = graphemeCount(minSec);
        rw = 0;
        for (const Cells& cells : shown) {
            w = std::max(w, graphemeCount(cells.duration));
            rw = std::max(rw, graphemeCount(cells.runtime));
        }
        if (shown.empty() || rw < 3) {
            rw = 2;
        }
        const auto parts = words(header);
        lines.push_back(row(!parts.empty() ? parts[0] : depthLabel(), dw, minSec, w,
                            parts.size() > 2 ? parts[2] : std::string("RT"), rw,
                            parts.size() > 3 ? parts[3] : std::string()));
    }
    for (const Cells& cells : shown) {
        lines.push_back(row(cells.depth, dw, cells.duration, w, cells.runtime, rw,
                            rowTail(display, times, cells.index)));
    }

    // A cave plan's time to surface runs from the exit with the stops held in the cave on the way
    // out, as its time line counts it, and is spelled out as there: its results call the time
    // from the target TTS. Elsewhere it runs from the bottom.
    // Its times are the time line's, in minutes and seconds so that they add up as its do.
    const bool cave = input != nullptr && input->vizu;
    lines.push_back(cave ? I18n::text(SlateText::caveTotals, momentClock(result.decoTimeMin),
                                      momentClock(result.runtimeMin), cnsPercent(result.cns))
                         : I18n::text(SlateText::totals, slateMinutes(result.decoTimeMin),
                                      slateMinutes(result.runtimeMin), cnsPercent(result.cns)));
    std::vector<std::string> gasLines =
        input != nullptr ? GasRemaining::lines(*input, result, scenario, {}, gasHeading)
                         : groupedUsageLines(result);
    lines.insert(lines.end(), gasLines.begin(), gasLines.end());
    if (!withWarnings) {
        return lines;
    }
    for (const PlanWarning& warning : ShownWarnings::once(result.warnings)) {
        lines.push_back(severityMark(warning.severity) + " " + warning.text);
    }
    return lines;
}

std::string slate(const PlanInput& input, std::string_view name, const PlanResult& result,
                  const PlanResult* bailout, const std::vector<std::string>& notes,
                  const std::vector<std::string>* warnings,
                  const std::vector<std::string>* totalLines) {
    if (result.error) {
        return I18n::text(WetNotesText::failed, *result.error);
    }
    const auto headerWords = words(I18n::text(SlateText::header));
    const std::string minLabel = headerWords.size() > 1 ? headerWords[1] : std::string("min");

    std::vector<std::string> lines;
    // The stored name may carry the units and language it was made in; the caller's is the one
    // the plan's other outputs show.
    lines.push_back(std::string(name) + " · " + result.modelLabel);
    const std::vector<PlanStep> display = ScheduleDisplay::steps(result);
    const ScheduleTimes times = scheduleTimes(display);
    const auto rows = levelRows(display, input);
    lines.push_back(levelsLine(input, rows ? &*rows : nullptr, times, minLabel));
    if (rows && !input.vizu) {
        if (auto line = shortLevelsLine(input, *rows, times, minLabel)) {
            lines.push_back(std::move(*line));
        }
    }
    if (const auto assumption = CcrDescent::of(input.settings, input.env)) {
        lines.push_back(CcrDescent::shortText(*assumption));
    }
    // A cave plan's totals are its time line's moments, named as its screen names them: the
    // open-water minutes, each rounded alone, would not add up to the dive.
    if (totalLines != nullptr) {
        lines.insert(lines.end(), totalLines->begin(), totalLines->end());
    } else {
        for (std::string& line : PlanFormatter::totals(result)) {
            lines.push_back(std::move(line));
        }
    }
    for (const std::string& line : manualSetpointSummary(result)) {
        lines.push_back("⚠ " + line);
    }
    lines.insert(lines.end(), notes.begin(), notes.end());
    const bool own = warnings == nullptr;
    for (std::string& line :
         slateSchedule(result, &input, GasRemaining::Scenario::plan, nullptr, own)) {
        lines.push_back(std::move(line));
    }
    if (!own) {
        lines.insert(lines.end(), warnings->begin(), warnings->end());
    }
    if (bailout != nullptr) {
        lines.emplace_back();
        lines.push_back(trimmed(I18n::text(SlateText::bailout)));
        if (bailout->error) {
            lines.push_back(I18n::text(WetNotesText::failed, *bailout->error));
        } else {
            for (std::string& line :
                 slateSchedule(*bailout, &input, GasRemaining::Scenario::bailout, &result, own)) {
                lines.push_back(std::move(line));
            }
        }
    }
    return joined(lines, "\n");
}

} // namespace ostrakel::PlanFormatter
