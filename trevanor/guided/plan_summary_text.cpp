// The texts of a guided plan's result screen.
#include "trevanor/guided/plan_summary_text.hpp"

#include "trevanor/cave/ux/vizu_ux_fix.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/guided/planner_warning_code.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace trevanor::PlanSummaryText {

namespace {

constexpr std::string_view cylinderPrefix = "duzedurid-c";

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

std::optional<double> decimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> cylinderIndex(std::string_view code) {
    if (code == "duzedurid-rec") {
        return 0;
    }
    if (!startsWith(code, cylinderPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = code.substr(cylinderPrefix.size());
    std::int64_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return index;
}

std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos;
         comma = text.find(',', from)) {
        out.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

// The planner's own reserve warnings for the cylinders the run finds short, in the words the
// planner wrote them; only these may give way to a shortage line.
std::set<std::string, std::less<>> reserveWarnings(const ostrakel::DuzeduridRun& run) {
    std::set<std::string, std::less<>> out;
    const auto& cylinders = run.input.cylinders;
    const auto add = [&](const ostrakel::PlanResult& result, bool rebreather, bool bailout) {
        std::vector<ostrakel::GasUsage> caveShort;
        for (const auto& usage : result.gasUsage) {
            if (usage.sufficient || usage.cylinderIndex < 0 ||
                usage.cylinderIndex >= std::int64_t(cylinders.size())) {
                continue;
            }
            // The bailout run's shortage lines name only its bailout and deco cylinders; the
            // planner's warning of any other cylinder has no line to give way to.
            if (bailout &&
                !ostrakel::DuzeduridMapper::isBailoutCylinder(run.input, usage.cylinderIndex)) {
                continue;
            }
            // Named from the cylinder, as the planner's warning is, so both read alike in the
            // language of the moment.
            const auto& cylinder = cylinders[std::size_t(usage.cylinderIndex)];
            out.insert(ostrakel::GasWords::reserveWarning(
                           ostrakel::WarningSeverity::danger,
                           ostrakel::GasWords::usageGas(cylinder, rebreather), usage.barUsed,
                           ostrakel::fillOf(cylinder), run.input.settings.reserveBar)
                           .text);
            // A cave plan says that shortfall by the reserve its gas-left row names.
            if (run.vizu && !bailout && !rebreather) {
                for (const auto& carried : run.vizu->plan.gasUsage) {
                    if (carried.cylinderIndex == usage.cylinderIndex) {
                        caveShort.push_back(carried);
                    }
                }
            }
        }
        // Cylinders of one supply are said once, as the plan says them.
        for (const auto& cave : ostrakel::Vizu::cylinderReserveWarnings(run.input, caveShort)) {
            out.insert(cave.text);
        }
    };
    add(run.result, run.input.settings.mode == ostrakel::BreathingMode::ccr, false);
    // The bailout is breathed open circuit.
    if (run.bailout) {
        add(*run.bailout, false, true);
    }
    return out;
}

/// {0} the depth, {1} the time typed past its no-stop limit, {2} the limit.
constexpr ostrakel::TextId ndlOverLimitText{29621};

// Whole minutes as every other output of the plan counts them (the slate, the list, the
// print): a moment is taken up to its minute, so the tile never reads one less.
std::string minutesShown(double value) {
    return ostrakel::I18n::number(
        std::isfinite(value) ? double(ostrakel::PlanFormatter::wholeMinutes(value)) : 0.0);
}

// The dose truncated, as the technical planner's headline and the comparison show it.
std::string otuShown(double value) {
    const auto whole = ostrakel::truncatedInt64(value);
    return ostrakel::I18n::number(whole ? double(*whole) : 0.0);
}

} // namespace

std::string word(Word w) {
    return ostrakel::I18n::text(int(w));
}

std::string word(Word w, std::string_view argument) {
    return ostrakel::I18n::text(int(w), std::string(argument));
}

namespace {

/// The cylinders beyond those carried, unclamped; absent when the cylinder or its fill cannot
/// be known.
std::optional<std::int64_t> moreCylinders(std::string_view code, double margin,
                                          const ostrakel::DuzeduridRun* run,
                                          std::optional<double> usedBar) {
    const auto index = cylinderIndex(code);
    if (!run || !index || *index < 0 || *index >= std::int64_t(run->input.cylinders.size())) {
        return std::nullopt;
    }
    const auto& cylinder = run->input.cylinders[std::size_t(*index)];
    const double fill = cylinder.startPressureBar;
    if (!(fill > 0.5) || !std::isfinite(margin)) {
        return std::nullopt;
    }
    // Counted as the gas-left line and the planner's sentence count the whole need, each
    // cylinder keeping its reserve, less the cylinders already carried: one count per plan.
    const double used = usedBar && std::isfinite(*usedBar) ? *usedBar : fill - margin;
    const auto entry =
        ostrakel::fillOf(cylinder).keeping(ostrakel::GasRemaining::reserveBar(run->input, *index));
    return ostrakel::GasWords::moreCount(used, entry);
}

std::int64_t atLeastOne(std::int64_t more) {
    return more < 1 ? 1 : std::min<std::int64_t>(more, 1000000);
}

/// Two cylinders of one kind (a twin set entered as two, sharing its use evenly): the same
/// gas, size, fill and role.
bool alike(const ostrakel::PlanInput& input, std::int64_t a, std::int64_t b) {
    const auto n = std::int64_t(input.cylinders.size());
    if (a < 0 || b < 0 || a >= n || b >= n) {
        return false;
    }
    const auto& x = input.cylinders[std::size_t(a)];
    const auto& y = input.cylinders[std::size_t(b)];
    return x.enabled && y.enabled && x.gas == y.gas && x.role == y.role && x.volumeL == y.volumeL &&
           x.startPressureBar == y.startPressureBar && x.sizePressureBar() == y.sizePressureBar();
}

/// The result gives a cave dive's time to surface from the target; the slate's own runs from
/// the exit. Both stand on the slate, each named, the first under the time line.
std::string withTtsFromTarget(std::string slate, const ostrakel::Vizu::VizuResult& result) {
    if (result.error || result.through ||
        !ostrakel::VizuTimePresentation::remainingAfterTarget(result)) {
        return slate;
    }
    const std::string line = ostrakel::VizuTimePresentation::remainingLine(result, false);
    const std::string times = ostrakel::VizuFormatter::timesLine(result);
    for (std::size_t at = slate.find(times); at != std::string::npos;
         at = slate.find(times, at + 1)) {
        const std::size_t end = at + times.size();
        if ((at == 0 || slate[at - 1] == '\n') && (end == slate.size() || slate[end] == '\n')) {
            return slate.insert(end, "\n" + line);
        }
    }
    return slate + "\n" + line;
}

} // namespace

std::int64_t cylindersNeeded(std::string_view code, double margin,
                             const ostrakel::DuzeduridRun* run, std::optional<double> usedBar) {
    const auto more = moreCylinders(code, margin, run, usedBar);
    return more ? atLeastOne(*more) : 1;
}

Split shortageSplit(const ostrakel::PlanSummary& summary, const ostrakel::DuzeduridRun* run,
                    const ostrakel::PlanCodes::Names& names) {
    Split out;
    const std::string language = ostrakel::I18n::language();
    bool shortage = false;
    std::vector<std::pair<std::size_t, std::string>> planner;
    // One banner per shortage: cylinders of one kind that end alike (a twin set entered as
    // two) are one fault, counted as the whole set's need, as the technical planner counts it.
    struct Banner {
        std::int64_t index;
        std::string figures;
        std::string name;
        std::int64_t more;
        std::int64_t cylinders = 1;
    };
    // The set named as the plan's rows name one cylinder of it, without the number that tells
    // two alike apart: "2 × Air 12 L", not "Air 12 L (1)".
    const auto setName = [&](const Banner& b) {
        const auto& cylinder = run->input.cylinders[std::size_t(b.index)];
        const auto one =
            names.empty() ? b.name
                          : ostrakel::CylinderLabels::names({cylinder}, run->input.isCCR()).front();
        return ostrakel::SetName::counted(b.cylinders, one);
    };
    std::vector<std::pair<std::size_t, Banner>> banners;
    for (const std::string& code : summary.warnings) {
        const std::string_view w = code;
        // A bailout that runs short is as short as the plan's own gas.
        const std::string_view reserve = startsWith(w, "Reserve(")          ? "Reserve("
                                         : startsWith(w, "BailoutReserve(") ? "BailoutReserve("
                                                                            : "";
        if (!reserve.empty()) {
            const std::size_t close = w.rfind(')');
            if (close != std::string_view::npos && close >= reserve.size()) {
                const auto parts = pieces(w.substr(reserve.size(), close - reserve.size()));
                if (parts.size() >= 2) {
                    if (const auto margin = decimal(parts[1])) {
                        if (*margin < 0) {
                            const std::string name = ostrakel::PlanCodes::cylinder(parts[0], names);
                            const auto more =
                                moreCylinders(parts[0], *margin, run,
                                              parts.size() >= 4 ? decimal(parts[3]) : std::nullopt);
                            const auto index = cylinderIndex(parts[0]);
                            const std::string figures(
                                w.substr(reserve.size() + parts[0].size(),
                                         close - reserve.size() - parts[0].size()));
                            const auto same = std::ranges::find_if(banners, [&](const auto& b) {
                                return more && index && b.second.figures == figures &&
                                       alike(run->input, b.second.index, *index);
                            });
                            if (same != banners.end()) {
                                auto& banner = same->second;
                                banner.more += *more;
                                ++banner.cylinders;
                                out.need[same->first] = ostrakel::FourSectionNav::shortage(
                                    setName(banner), atLeastOne(banner.more), language);
                            } else {
                                if (more && index) {
                                    banners.emplace_back(out.need.size(),
                                                         Banner{*index, figures, name, *more});
                                }
                                out.need.push_back(ostrakel::FourSectionNav::shortage(
                                    name, more ? atLeastOne(*more) : 1, language));
                            }
                            shortage = true;
                        } else {
                            out.tight.push_back(VizuUxWarning::text(w, names, summary.gas));
                        }
                        continue;
                    }
                }
            }
        }
        if (startsWith(w, "PlanDanger(") && w.back() == ')' &&
            ostrakel::PlannerWarningCode::cnsOverLimit(w.substr(11, w.size() - 12))) {
            // An oxygen dose past the limit is a danger of the dive, not a line among notes.
            out.danger.push_back(VizuUxWarning::text(w, names, summary.gas));
            continue;
        }
        if (startsWith(w, "LowSpStops(")) {
            // Stops held on the low setpoint lengthen the whole decompression: read with the
            // dive's dangers, before its figures.
            out.danger.push_back(VizuUxWarning::text(w, names, summary.gas));
            continue;
        }
        for (const std::string_view head :
             {"PlanInfo(", "PlanWarning(", "PlanDanger(", "PlanCritical("}) {
            if (startsWith(w, head) && w.size() > head.size() && w.back() == ')') {
                planner.emplace_back(out.rest.size(),
                                     ostrakel::PlannerWarningCode::text(
                                         w.substr(head.size(), w.size() - head.size() - 1)));
            }
        }
        out.rest.push_back(VizuUxWarning::text(w, names, summary.gas));
        out.restDanger.push_back(startsWith(w, "PlanDanger(") || startsWith(w, "PlanCritical("));
        out.restNote.push_back(startsWith(w, "PlanInfo("));
    }
    // Drops in a second pass: a shortage code may come after the warning it replaces.
    if (shortage && run && !planner.empty()) {
        const auto replaced = reserveWarnings(*run);
        for (auto it = planner.rbegin(); it != planner.rend(); ++it) {
            if (replaced.contains(it->second)) {
                out.rest.erase(out.rest.begin() + std::ptrdiff_t(it->first));
                out.restDanger.erase(out.restDanger.begin() + std::ptrdiff_t(it->first));
                out.restNote.erase(out.restNote.begin() + std::ptrdiff_t(it->first));
            }
        }
    }
    return out;
}

std::string tightLine(const Split& split) {
    std::string joined;
    for (const auto& line : split.tight) {
        joined += (joined.empty() ? "" : " \u00B7 ") + line;
    }
    return joined;
}

std::optional<std::string> ndlOverLine(const ostrakel::PlanSummary& summary,
                                       const ostrakel::ModeTree& shown) {
    if (shown.mode != ostrakel::ProvMode::rec || !summary.ndl || *summary.ndl >= 0) {
        return std::nullopt;
    }
    const std::string depth = ostrakel::NodeValue::depth(shown.answers.depth);
    const std::string typed = minutesText(shown.answers.time);
    if (const auto limit = summary.noStopLimit) {
        return ostrakel::I18n::text(ndlOverLimitText, depth, typed, minutesText(double(*limit)));
    }
    return ostrakel::FourSectionNav::ndlOver(depth, typed, ostrakel::I18n::language());
}

std::vector<std::string> slateWarnings(const Split& split,
                                       const std::optional<std::string>& ndlOver) {
    using ostrakel::WarningSeverity;
    std::vector<std::string> out;
    const auto add = [&](WarningSeverity severity, const std::string& text) {
        out.push_back(ostrakel::PlanFormatter::severityMark(severity) + " " + text);
    };
    if (ndlOver) {
        add(WarningSeverity::danger, *ndlOver);
    }
    for (const auto* lines : {&split.need, &split.danger}) {
        for (const auto& line : *lines) {
            add(WarningSeverity::danger, line);
        }
    }
    if (!split.tight.empty()) {
        add(WarningSeverity::warning, tightLine(split));
    }
    for (std::size_t i = 0; i < split.rest.size(); ++i) {
        const bool danger = i < split.restDanger.size() && split.restDanger[i];
        const bool note = i < split.restNote.size() && split.restNote[i];
        add(danger ? WarningSeverity::danger
                   : (note ? WarningSeverity::info : WarningSeverity::warning),
            split.rest[i]);
    }
    return out;
}

std::string slate(const ostrakel::DuzeduridRun& run, const ostrakel::ModeTree& shown,
                  const ostrakel::PlanInput& plan, const std::vector<std::string>& notes) {
    if (run.vizu) {
        return ostrakel::PlatformWording::gasWords(
            withTtsFromTarget(ostrakel::VizuInventorySheet::slate(plan, *run.vizu), *run.vizu),
            plan);
    }
    // The lines the result screen shows, from the same split: a warning on one output and not
    // the other, or in other words, reads as two plans.
    const auto warnings = slateWarnings(
        shortageSplit(run.summary, &run, ostrakel::PlanCodes::cylinderNames(shown, run.input)),
        ndlOverLine(run.summary, shown));
    return ostrakel::PlanFormatter::slate(plan, ostrakel::PlanCodes::shownName(plan), run.result,
                                          run.bailout ? &*run.bailout : nullptr, notes, &warnings);
}

std::string tileTime(double minutes, bool cave) {
    return cave ? ostrakel::PlanFormatter::clockText(
                      ostrakel::PlanFormatter::momentSeconds(std::isfinite(minutes) ? minutes : 0),
                      0)
                : minutesShown(minutes);
}

std::string tileTimeUnit(bool cave) {
    return cave ? ostrakel::I18n::text(ostrakel::ScheduleText::minSec) : word(Word::minutes);
}

std::array<Tile, 4> tiles(const ostrakel::PlanSummary& summary, ostrakel::ProvMode mode,
                          bool through) {
    // A cave dive's times are its time lines' figures, in minutes and seconds.
    const bool cave = mode == ostrakel::ProvMode::vizu;
    const std::string minutes = tileTimeUnit(cave);
    const auto timeShown = [cave](double value) { return tileTime(value, cave); };
    Tile second{ostrakel::PT::ttsTitle(mode, through), timeShown(summary.tts), minutes};
    if (mode == ostrakel::ProvMode::rec) {
        second = {"NDL", "\u2014", minutes};
        if (summary.ndl && *summary.ndl < 0) {
            // Past the limit there is no time left to count: said in words, as a warning.
            second = {"NDL", word(Word::ndlGone), "", true};
        } else if (summary.noStopLimit) {
            // The limit of the depth, as the recreational planner names it; the minutes left
            // at the end of the bottom read 0 on a dive planned to its limit.
            second.value = ostrakel::I18n::number(double(*summary.noStopLimit));
        }
    }
    if (ostrakel::notPlanned(summary)) {
        // A plan stopped at an answer it cannot read has no figures: zeros would read as a dive.
        const std::string none = "\u2014";
        return {Tile{word(Word::runtime), none, minutes}, Tile{second.title, none, minutes},
                Tile{"CNS", none, "%"}, Tile{"OTU", none, ""}};
    }
    return {Tile{word(Word::runtime), timeShown(summary.runtime), minutes}, second,
            Tile{"CNS", std::to_string(ostrakel::PlanFormatter::cnsPercent(summary.cns)), "%",
                 summary.cns > 40},
            Tile{"OTU", otuShown(summary.otu), ""}};
}

std::vector<std::string> caveTurnLines(const ostrakel::DuzeduridRun& run) {
    std::vector<std::string> out;
    if (!run.vizu || run.vizu->error) {
        return out;
    }
    const auto& result = *run.vizu;
    // The slate's own lines: a turn pressure read beside the reserve of the rule names the
    // limit it was taken at, rock bottom or the rule.
    if (const auto line = ostrakel::VizuTrackText::turnLine(run.input, result)) {
        out.push_back(ostrakel::PlatformWording::gasWords(*line, run.input));
    }
    if (result.turn) {
        if (const auto line = ostrakel::VizuFormatter::maxPenetrationLine(result)) {
            out.push_back(ostrakel::PlatformWording::gasWords(*line, run.input));
        }
    }
    return out;
}

std::optional<std::string> caveTimeLine(const ostrakel::DuzeduridRun& run) {
    if (!run.vizu || run.vizu->error) {
        return std::nullopt;
    }
    return ostrakel::PlatformWording::gasWords(ostrakel::VizuFormatter::timesLine(*run.vizu),
                                               run.input);
}

StopsTable stopsTable(const ostrakel::PlanResult& result, const ostrakel::PlanInput* input) {
    StopsTable out;
    const auto steps = ostrakel::ScheduleDisplay::steps(result);
    const auto times = ostrakel::PlanFormatter::scheduleTimes(steps);
    out.title = word(Word::stops);
    if (ostrakel::ScheduleDisplay::splits(result)) {
        out.legend = word(Word::legend);
    }
    out.header = {ostrakel::Units::label(ostrakel::UnitQuantity::depth),
                  times.exact ? times.unit() : word(Word::stop), word(Word::runtimeHeader),
                  word(Word::gas)};
    const bool noStops = !ostrakel::PlanFormatter::hasDecoStops(result);
    for (const auto& row : ostrakel::ScheduleDisplay::table(result, input)) {
        StopLine line;
        line.depth = ostrakel::ScheduleDisplay::depthLabel(row.step);
        if (row.index < times.duration.size() && row.index < times.runtime.size()) {
            line.time = times.duration[row.index];
            line.runtime = times.runtime[row.index];
        } else {
            line.time = ostrakel::PlanFormatter::slateMinutes(row.step.durationMin);
            line.runtime = ostrakel::PlanFormatter::slateMinutes(row.step.runtimeMin);
        }
        line.gas = ostrakel::GasWords::label(row.step.gasName, row.step.isLoop);
        line.notes = ostrakel::PT::scheduleNotes(row);
        // On a dive without decompression the stop grid still holds the diver to the next whole
        // minute of run time, which can leave a row of seconds (3 m 0:47 under "No deco
        // stops"): it says it is that wait. On a decompression dive such a row is a stop of the
        // schedule and stays one. Within a second of the minute: the feet grid's travel leaves
        // the row a fraction short.
        const double held = row.step.durationMin;
        if (noStops && times.exact && row.step.kind == ostrakel::StepKind::stop && held > 1e-6 &&
            held < 1 - 1e-6 &&
            std::abs(row.step.runtimeMin - std::round(row.step.runtimeMin)) < 1.0 / 60 + 1e-9) {
            line.notes.push_back(word(Word::wholeMinute));
        }
        out.rows.push_back(std::move(line));
    }
    const bool deco = std::any_of(result.steps.begin(), result.steps.end(),
                                  [](const auto& s) { return s.kind == ostrakel::StepKind::stop; });
    if (!deco) {
        out.closing = word(Word::noDeco);
    }
    return out;
}

double depthStepM() {
    return ostrakel::Units::isImperial()
               ? ostrakel::Units::metricFromDisplay(10, ostrakel::UnitQuantity::depth)
               : ostrakel::Units::metricFromDisplay(3, ostrakel::UnitQuantity::depth);
}

ostrakel::TreeAnswers depthDown(ostrakel::TreeAnswers a) {
    a.depth = std::max(a.depth - depthStepM(), 3.0);
    return a;
}

ostrakel::TreeAnswers depthUp(ostrakel::TreeAnswers a) {
    a.depth = std::min(a.depth + depthStepM(), 150.0);
    return a;
}

ostrakel::TreeAnswers timeDown(ostrakel::TreeAnswers a) {
    a.time = std::max(a.time - 5, 1.0);
    return a;
}

ostrakel::TreeAnswers timeUp(ostrakel::TreeAnswers a) {
    a.time = std::min(a.time + 5, 300.0);
    return a;
}

std::string minutesText(double minutes) {
    const double tenth = std::isfinite(minutes) ? std::round(minutes * 10) / 10 : 0.0;
    return ostrakel::I18n::number(tenth) + " " + word(Word::minutes);
}

std::string todayLine(ostrakel::ProvMode mode, const std::string& planName, bool hasSite) {
    const std::string title =
        ostrakel::PlanCodes::modeTitle(mode, ostrakel::PlanCodes::isRu()) + " \u00B7 ";
    const std::string name =
        !hasSite && startsWith(planName, title) ? planName.substr(title.size()) : planName;
    return ostrakel::PT::mode(mode) + " \u00B7 " + name;
}

} // namespace trevanor::PlanSummaryText
