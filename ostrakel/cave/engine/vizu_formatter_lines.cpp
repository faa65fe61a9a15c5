// The one-line summaries of a cave result and the slate that strings them together.
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ostrakel::VizuFormatter {

using detail::vizu::plainPressure;
using detail::vizu::pressureFigure;
using detail::vizu::pressureWithUnit;

namespace {

/// {0} the time line, {1} the whole minutes of the levels the plan's name counts, {2} the
/// levels' own minutes and seconds.
constexpr TextId bottomTimeAsNamedText{30230};
/// {0} the time line, {1} the levels' time, which is also the time on the route.
constexpr TextId bottomTimeOnRouteText{28880};
/// {0} the line, {1} the whole minutes, which the levels last, {2} the rest of in and out.
constexpr TextId bottomTimeOtherText{30610};
constexpr TextId bottomTimeNamedOtherText{30891}; ///< as 30610, named as the name's
/// {0} the line, {1} the whole minutes, {2} the levels' time, {3} the rest of in and out.
constexpr TextId bottomTimeNamedLevelsOtherText{30892};
constexpr TextId bottomTimeLevelsOtherText{30893}; ///< as 30892, not named as the name's
/// {0} the line, {1} the whole minutes, {2} the levels' time.
constexpr TextId bottomTimeLevelsText{30894};

constexpr TextId errorLine{292};
constexpr TextId maxPenAtLineEnd{23700}; ///< 3 arguments
constexpr TextId writtenPlanText{31646}; ///< {0} a line's words, {1} the written target
constexpr TextId pairCarriedText{29670}; ///< the stage
constexpr TextId heldTurnText{30590};    ///< the turn with the time at the target counted

std::string pressureUnit() {
    return Units::label(UnitQuantity::pressure);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\n\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\n\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

/// `sentence` with `more` before its final full stop, or appended without one.
std::string insertMore(std::string sentence, const std::string& more) {
    if (more.empty()) {
        return sentence;
    }
    if (sentence.ends_with(".")) {
        sentence.pop_back();
        return sentence + more + ".";
    }
    return sentence + more;
}

/// Columns of monospaced type, not bytes: "—" and Cyrillic take one, a Chinese character two.
std::size_t widthOf(const std::string& cell) {
    return displayWidth(cell);
}

std::string padded(const std::string& cell, std::size_t width, bool right) {
    const std::size_t w = widthOf(cell);
    const std::string pad(width > w ? width - w : 0, ' ');
    return right ? pad + cell : cell + pad;
}

/// {0} a column title, {1} the unit of its figures.
constexpr TextId namedWithUnit{26850};

/// The rows as lines with their columns padded to the widest cell, columns `right` right-aligned
/// (figures), the others left-aligned (words); no trailing blanks.
std::vector<std::string> padTable(const std::vector<std::vector<std::string>>& table,
                                  const std::function<bool(std::size_t)>& right) {
    std::vector<std::size_t> widths;
    for (const auto& row : table) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], widthOf(row[c]));
        }
    }
    std::vector<std::string> lines;
    for (const auto& row : table) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                line += "  ";
            }
            line += padded(row[c], widths[c], right(c));
        }
        while (line.ends_with(' ')) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

/// The units of the point table's columns, in the diver's units.
} // namespace

std::vector<std::string> pointUnits() {
    const std::string depth = Units::label(UnitQuantity::depth);
    // The run times are moments in minutes and seconds, as the schedule's.
    const std::string runTime = I18n::text(ScheduleText::minSec);
    return {"", depth, depth, runTime, runTime, "", Units::label(UnitQuantity::pressure)};
}

std::vector<std::string> headerWithUnits() {
    auto titles = header();
    const auto units = pointUnits();
    for (std::size_t c = 0; c < titles.size() && c < units.size(); ++c) {
        if (!units[c].empty()) {
            titles[c] = I18n::text(namedWithUnit, titles[c], units[c]);
        }
    }
    return titles;
}

std::vector<std::string> stageUnits() {
    const std::string pressure = Units::label(UnitQuantity::pressure);
    return {"", "", "", pressure, "", pressure, I18n::text(ScheduleText::minSec)};
}

std::string title(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu) {
        return input.name;
    }
    // The name as the plan's other outputs show it: a sample's in the diver's units and words.
    return I18n::text(VizuText::slateTitle, shownSampleName(input).value_or(input.name),
                      result.plan.modelLabel, VizuFormat::ruleName(*input.vizu));
}

std::string turnPressures(const PlanInput& input,
                          const std::vector<Vizu::CylinderTurn>& cylinders) {
    if (!input.vizu) {
        return {};
    }
    std::vector<std::string> parts;
    for (const auto& t : cylinders) {
        parts.push_back(cylinderLabel(input, *input.vizu, t.cylinderIndex) + " " +
                        VizuFormat::turnPressure(t.turnBar, fill(input, t.cylinderIndex)) + " " +
                        pressureUnit());
    }
    return joined(parts, " / ");
}

std::optional<std::string> turnLine(const PlanInput& input, const Vizu::VizuResult& result,
                                    const std::vector<Vizu::CylinderTurn>* at) {
    if (!input.vizu || !result.isFor(input)) {
        return std::nullopt;
    }
    const VizuPlan& plan = *input.vizu;
    std::vector<std::string> parts;
    if (result.turn) {
        // Where the time at the target turns the dive, the gas turn farther in is no turn the
        // diver makes: its pressures never stand beside the nearer turn.
        const auto& own = result.heldTurn ? result.heldTurn->cylinders : result.turn->cylinders;
        parts.push_back(turnPressures(input, at ? *at : own));
    }
    if (!input.isCCR()) {
        // A drop farther in than the turn is never reached: the diver turns with the stage
        // still carried, and its drop pressure is no figure to act on there.
        const double turnM =
            plan.points.empty()
                ? 0.0
                : VizuMax::limitingTurn(result.max, VizuMax::gasLimitM(plan.points.back().distanceM,
                                                                       result, std::nullopt))
                      .atM;
        for (const auto& info : result.stages) {
            if (info.dropPoint <= 0 ||
                (static_cast<std::size_t>(info.dropPoint) < plan.points.size() &&
                 plan.points[static_cast<std::size_t>(info.dropPoint)].distanceM > turnM + 0.5)) {
                continue;
            }
            // With its unit, as the turn pressures beside it carry theirs.
            const std::string rule =
                info.ruleBar < -0.5
                    ? GasWords::shortBy(-info.ruleBar, shortFill(input, info.cylinderIndex))
                    : VizuFormat::dropPressure(info.ruleBar, fill(input, info.cylinderIndex));
            parts.push_back(I18n::text(VizuText::stageDropLine,
                                       Vizu::stageLabel(input, plan, info.stage), rule));
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    return I18n::text(VizuText::turnLine, joined(parts, " · "));
}

std::optional<std::string> maxPenetrationLine(const Vizu::VizuResult& result) {
    if (!result.turn) {
        return std::nullopt;
    }
    // The time at the target turns the dive nearer than the gas alone would: that is the
    // penetration the diver may make.
    if (result.heldTurnM) {
        return I18n::text(heldTurnText, VizuFormat::metres(*result.heldTurnM));
    }
    const Vizu::TurnInfo& turn = *result.turn;
    // A penetration of 0 reads as a way to swim: the plan fails before the line starts, and says
    // so as its verdict does.
    const auto* cave = result.input.vizu ? &*result.input.vizu : nullptr;
    if (cave && !cave->points.empty() && turn.beforeTarget &&
        turn.maxPenetrationM <= cave->points.front().distanceM + 1e-6) {
        return turn.limit == Vizu::TurnLimit::rockBottom
                   ? I18n::text(VizuGasText::redFromEntryRb)
                   : I18n::text(VizuGasText::redFromEntryRule, VizuFormat::ruleName(*cave));
    }
    const std::string time = VizuFormat::turnMinutes(turn.maxPenetrationRt);
    if (turn.limit == Vizu::TurnLimit::rockBottom) {
        const std::string rule = result.input.vizu ? VizuFormat::ruleName(*result.input.vizu) : "";
        // The rule never takes the diver past the end of the line.
        double ruleM = turn.ruleM;
        if (result.input.vizu && !result.input.vizu->points.empty()) {
            ruleM = std::min(ruleM, result.input.vizu->points.back().distanceM);
        }
        return VizuRouteKinds::text("MAX_PEN_RB", VizuFormat::metres(turn.maxPenetrationM), time,
                                    rule, VizuFormat::metres(ruleM));
    }
    // The gas may reach past the end of the line, the diver cannot: the line's end is the
    // penetration, and the gas's reach is said beside it.
    if (result.input.vizu && !result.input.vizu->points.empty()) {
        const double endM = result.input.vizu->points.back().distanceM;
        if (turn.maxPenetrationM > endM + 1e-6) {
            const double arrival =
                result.points.empty() ? result.times.inMin : result.points.back().rtIn;
            // The end is reached, not a threshold: its minute is the point table's and the
            // itinerary's, not the latest minute a turn short of it is named by.
            return I18n::text(maxPenAtLineEnd, VizuFormat::metres(endM),
                              detail::vizu::runClock(arrival) + " " +
                                  I18n::text(ScheduleText::minSec),
                              VizuFormat::metres(turn.maxPenetrationM));
        }
    }
    return I18n::text(VizuText::maxPen, VizuFormat::metres(turn.maxPenetrationM), time);
}

std::string oogText(const PlanInput& input, const VizuPlan& plan, const Vizu::ScenarioRow& row,
                    bool ok, const std::optional<std::string>& written) {
    // The donor's gas left is taken down, as the what-if row and the donor table read it.
    const double d = row.donorBar.value_or(0);
    const std::string name = Vizu::scenarioName(plan, row);
    const std::string floorText = plainPressure(plan.outOfGas.floorBar) + " " + pressureUnit();
    std::string main;
    if (d < -0.5) {
        main =
            GasWords::withMore(I18n::text(VizuText::r3Short, name, pressureWithUnit(-d), floorText),
                               -d, backShortFill(input, plan));
    } else if (d < plan.outOfGas.floorBar - 1e-9) {
        main = I18n::text(VizuText::r3, name, GasWords::left(d, backShortFill(input, plan)),
                          floorText);
    } else {
        // At or above the floor: the words say so, whatever the mark after them.
        main = VizuExtraText::text("OOG_LINE_FLOOR_OK", name,
                                   GasWords::left(d, backShortFill(input, plan)), floorText);
    }
    // The scenario is run on the plan as written: beside a dive turned short it names that plan,
    // as its warning does.
    if (written) {
        main = I18n::text(writtenPlanText, main, *written);
    }
    std::optional<std::string> stageText;
    // A stage breathed empty is back gas drawn, already in the donor's figure: told once there.
    if (Vizu::uncarriedShortBar(row)) {
        const std::string label = Vizu::scenarioCylinder(input, plan, row);
        stageText = Vizu::stageShortForTwo(Vizu::plainArg(name), Vizu::plainArg(label),
                                           *row.stageBar, scenarioFill(input, plan, row),
                                           Vizu::scenarioDecoGas(input, plan, row))
                        .text;
    }
    if (!ok && stageText && d >= plan.outOfGas.floorBar - 1e-9) {
        return *stageText + " ✗";
    }
    std::string text = main;
    if (!ok && stageText) {
        std::string next = *stageText;
        if (text.find(": ") != std::string::npos) {
            const auto colon = next.find(": ");
            if (colon != std::string::npos) {
                const std::string head = next.substr(0, colon + 2);
                if (text.starts_with(head)) {
                    next = next.substr(colon + 2);
                }
            }
        }
        // One sentence with two parts: the first gives up its full stop to the semicolon.
        for (const std::string_view stop : {".", "\u3002"}) {
            if (text.ends_with(stop)) {
                text.resize(text.size() - stop.size());
                break;
            }
        }
        text += "; " + next;
    }
    return text + (ok ? " ✓" : " ✗");
}

std::optional<std::string> outOfGasLine(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.isFor(input) || !result.outOfGas || result.outOfGas->empty()) {
        return std::nullopt;
    }
    const auto& rows = *result.outOfGas;
    const auto w = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.worst; });
    if (w == rows.end()) {
        return std::nullopt;
    }
    if (w->error) {
        return *w->error;
    }
    const bool allOk = std::all_of(rows.begin(), rows.end(), [](const auto& r) { return r.ok; });
    if (allOk && w->margin >= 0.1) {
        return I18n::text(VizuText::oogOk) + " · " +
               oogText(input, *input.vizu, *w, true, VizuWrittenPlan::target(result));
    }
    return oogText(input, *input.vizu, *w, w->ok, VizuWrittenPlan::target(result));
}

namespace {

/// The tightest case with the figures its margin is taken from, on the shortfall sentence's
/// basis: the need above the reserve with the reserve named beside it, and the gas carried. The
/// margin is of the gas above the reserve, so it reads from those figures less the reserve.
std::string worstLine(const PlanInput& input, const Vizu::ScenarioRow& row,
                      const std::string& where) {
    const auto figures = row.error ? std::nullopt : Vizu::bailoutFigures(input, row);
    if (!figures || !input.vizu) {
        return I18n::text(VizuText::bailoutWorst, where, signedPercent(row.margin));
    }
    const double reserve =
        roundHalfAway(Units::display(figures->reserveBar, UnitQuantity::pressure));
    // The need as `needArg` writes it: above the reserve, taken up in the unit shown.
    const double need = std::ceil(
        Units::display(figures->needBar - figures->reserveBar, UnitQuantity::pressure) - 1e-9);
    const double have = Vizu::shownHave(*figures) - reserve;
    double margin = need > 0 ? have / need - 1 : row.margin;
    // Rounding never carries a passing case below its need.
    if (row.ok) {
        margin = std::max(margin, 0.0);
    }
    const auto pressure = [](double bar) { return Units::format(bar, UnitQuantity::pressure); };
    return I18n::text(VizuText::bailoutWorstFigures, where, signedPercent(margin),
                      pressure(figures->reserveBar), Vizu::haveArg(*figures).shownText(),
                      Vizu::needArg(*figures).shownText(),
                      WarningArg::format("factor", input.vizu->bailout.margin).shownText());
}

} // namespace

std::vector<std::string> bailoutLines(const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<std::string> lines;
    if (!input.vizu || !result.isFor(input)) {
        return lines;
    }
    if (result.bailoutRange) {
        const Vizu::RangeInfo& s = result.bailoutRange->single;
        std::string line =
            s.reachesTarget
                ? I18n::text(VizuText::bailoutRangeFull, VizuFormat::metres(s.distanceM))
                : I18n::text(VizuText::bailoutRange, VizuFormat::metres(s.distanceM),
                             VizuFormat::turnMinutes(s.rt));
        if (const auto& u = result.bailoutRange->team) {
            line += " · " +
                    I18n::text(VizuText::bailoutRangeTeam,
                               VizuFormat::metres(u->distanceM) + (u->reachesTarget ? " ✓" : ""));
        }
        lines.push_back(std::move(line));
    }
    if (result.bailout) {
        const auto& rows = *result.bailout;
        const auto w =
            std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.worst; });
        if (w != rows.end()) {
            std::string where = Vizu::scenarioName(*input.vizu, *w);
            if (w->gas) {
                where += " · " + *w->gas;
            }
            lines.push_back(worstLine(input, *w, where));
        }
    }
    return lines;
}

namespace {

/// Whether `name` states `minutes` as a time: the whole figure followed by a minute word, as
/// the names the planners make do ("Caves · 20 m / 81 min"). A typed "Thirds test" states none.
bool nameStatesMinutes(std::string_view name, double minutes) {
    const std::string figure = PlanFormatter::clock(minutes);
    const auto blank = figure.find(' ');
    if (blank == std::string::npos) {
        return false;
    }
    const std::string number = figure.substr(0, blank + 1);
    for (std::size_t at = name.find(number); at != std::string_view::npos;
         at = name.find(number, at + 1)) {
        const bool starts = at == 0 || name[at - 1] == ' ' || name[at - 1] == '/';
        const auto rest = name.substr(at + number.size());
        if (starts && (rest.starts_with("min") || rest.starts_with("мин"))) {
            return true;
        }
    }
    return false;
}

struct RouteBottom {
    std::string figure;
    bool onRoute = false; ///< the levels last the route's time and the name's whole minutes
};

std::optional<RouteBottom> routeBottom(const Vizu::VizuResult& result,
                                       const VizuTimePresentation::ShownTimes& shown) {
    // The plan's name counts the minutes of its levels: named here with what they are.
    const double bottom = PlanFormatter::bottomTimeMinutes(result.input);
    if (result.through || !(bottom > 0)) {
        return std::nullopt;
    }
    // The bottom time every output names is the name's whole minutes; the levels' own time, or
    // the route's, only beside it. A route of 51:10 once read "51:10" here and "52 min" in the
    // name, the Depth step and the list.
    const std::int64_t levelsSec =
        PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(result.input));
    const bool onRoute =
        levelsSec == shown.routeSec() && levelsSec == PlanFormatter::momentSeconds(bottom);
    return RouteBottom{PlanFormatter::clock(bottom), onRoute};
}

} // namespace

std::optional<std::string> routeBottomTime(const Vizu::VizuResult& result) {
    const auto shown = VizuTimePresentation::shown(result.times);
    const auto found = shown ? routeBottom(result, *shown) : std::nullopt;
    return found ? std::optional(found->figure) : std::nullopt;
}

namespace {

std::string writtenTimesLine(const Vizu::VizuResult& result) {
    const Vizu::Times& t = result.times;
    // A through-trip has no way out: its time in the cave is the way in, and its parts add up
    // as an out-and-back dive's do.
    if (const auto shown = VizuTimePresentation::shown(t)) {
        const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
        const std::string line =
            I18n::text(VizuText::times, clock(shown->inSec), clock(shown->outSec),
                       clock(shown->afterExitSec), clock(shown->totalSec));
        const auto bottom = routeBottom(result, *shown);
        if (!bottom) {
            return line;
        }
        if (bottom->onRoute) {
            return I18n::text(bottomTimeOnRouteText, line, bottom->figure);
        }
        // One bottom time, with the levels' own time where it falls short of the whole minute
        // and what the rest of in and out is, so the figures never read as three times for one.
        // Named as the name's only where the name states those minutes.
        const double named = PlanFormatter::bottomTimeMinutes(result.input);
        const bool statesMinutes = nameStatesMinutes(result.input.name, named);
        const std::int64_t levelsSec =
            PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(result.input));
        const std::int64_t otherSec = shown->routeSec() - levelsSec;
        const std::string& figure = bottom->figure;
        if (otherSec > 0) {
            if (levelsSec == PlanFormatter::momentSeconds(named)) {
                return I18n::text(statesMinutes ? bottomTimeNamedOtherText : bottomTimeOtherText,
                                  line, figure, clock(otherSec));
            }
            return I18n::text(statesMinutes ? bottomTimeNamedLevelsOtherText
                                            : bottomTimeLevelsOtherText,
                              line, figure, clock(levelsSec), clock(otherSec));
        }
        return I18n::text(statesMinutes ? bottomTimeAsNamedText : bottomTimeLevelsText, line,
                          figure, clock(levelsSec));
    }
    return I18n::text(VizuText::times, PlanFormatter::momentClock(t.inMin),
                      PlanFormatter::momentClock(t.outMin), PlanFormatter::momentClock(t.decoMin),
                      PlanFormatter::momentClock(t.totalMin));
}

} // namespace

std::string timesLine(const Vizu::VizuResult& result) {
    std::string line = writtenTimesLine(result);
    if (const auto held = VizuTimePresentation::heldTimesLine(result)) {
        line += " " + *held;
    }
    return line;
}

std::optional<std::string> sidemountLine(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!result.sidemount || !result.isFor(input)) {
        return std::nullopt;
    }
    const auto& sm = *result.sidemount;
    const double fillBar =
        std::max(fill(input, sm.cylinders.first), fill(input, sm.cylinders.second));
    std::vector<std::string> steps;
    for (const double x : sm.ladder) {
        const std::string v = plainPressure(x);
        steps.push_back(v + " " + I18n::text(VizuText::left) + ", " + v + " " +
                        I18n::text(VizuText::right));
    }
    return I18n::text(VizuText::sidemountLadder,
                      plainPressure(fillBar) + " → " + joined(steps, ", "),
                      pressureFigure(sm.turns.first) + "/" + pressureFigure(sm.turns.second));
}

std::vector<std::string> pairLines(const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<std::string> lines;
    if (!input.vizu || input.isCCR() || !result.isFor(input)) {
        return lines;
    }
    for (const auto& info : result.stages) {
        if (info.dropPoint <= 0 || !(info.pairNeedL > 0)) {
            continue;
        }
        const std::string label = Vizu::stageLabel(input, *input.vizu, info.stage);
        if (info.pairLeftBar < -0.5 &&
            Vizu::stageShortToldAsDonors(*input.vizu, result.outOfGas,
                                         VizuRoute::returnIndex(*input.vizu, info.dropPoint))) {
            // The donor's back gas gives the rest: its litres are the out-of-gas line's figure.
            lines.push_back(I18n::text(pairCarriedText, label));
        } else if (info.pairLeftBar < -0.5) {
            const double s = -info.pairLeftBar;
            lines.push_back(insertMore(GasWords::text("PAIR_SHORT_BAR", label, pressureWithUnit(s)),
                                       GasWords::more(s, shortFill(input, info.cylinderIndex))));
        } else {
            lines.push_back(I18n::text(VizuText::pairRow, label,
                                       plainPressure(info.pairLeftBar) + " " + pressureUnit()));
        }
    }
    return lines;
}

std::vector<std::string> lostLines(const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<std::string> lines;
    if (!input.vizu || !result.isFor(input)) {
        return lines;
    }
    for (const auto& ls : result.lostStages) {
        std::string x;
        if (!ls.entryBar && !ls.range) {
            x = I18n::text(VizuText::marginText, signedPercent(ls.margin));
        } else if (!ls.entryBar) {
            x = I18n::text(VizuText::rangeLimit) + " " + VizuFormat::metres(ls.range->distanceM);
        } else if (*ls.entryBar < -0.5) {
            const double s = -*ls.entryBar;
            x = GasWords::withMore(GasWords::text("ENTRY_BACK_SHORT", pressureWithUnit(s)), s,
                                   backShortFill(input, *input.vizu));
        } else {
            // Left as the what-if row of the same loss reads it: the fill less the use taken up.
            x = I18n::text(VizuText::entryBack,
                           GasWords::left(*ls.entryBar, backShortFill(input, *input.vizu)));
        }
        lines.push_back(
            I18n::text(VizuText::lostRow, Vizu::stageLabel(input, *input.vizu, ls.stage), x) +
            (ls.ok ? " ✓" : " ✗"));
    }
    return lines;
}

std::vector<std::string> matchingLines(const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<std::string> lines;
    if (!input.vizu || !result.isFor(input) || !result.matching || result.matching->empty()) {
        return lines;
    }
    const VizuPlan& plan = *input.vizu;
    for (const auto& m : *result.matching) {
        std::vector<std::string> parts;
        if (m.turnBar) {
            parts.push_back(pressureWithUnit(*m.turnBar));
        }
        for (std::size_t i = 0; i < m.stageDropBars.size(); ++i) {
            const auto& v = m.stageDropBars[i];
            if (!v || i >= plan.stages.size() || !plan.stages[i].dropPointId) {
                continue;
            }
            if (plan.pointIndex(*plan.stages[i].dropPointId) == 0 ||
                plan.pointIndex(*plan.stages[i].dropPointId) < 0) {
                continue;
            }
            parts.push_back(Vizu::stageLabel(input, plan, static_cast<std::int64_t>(i)) + " " +
                            pressureWithUnit(*v));
        }
        const std::string name = trimmed(m.name).empty() ? m.memberId : m.name;
        lines.push_back(I18n::text(VizuText::teamTurn, name, joined(parts, " · ")));
    }
    return lines;
}

std::vector<std::string> entryPickupLines(const PlanInput& input) {
    std::vector<std::string> lines;
    if (!input.vizu || input.isCCR()) {
        return lines;
    }
    const VizuPlan& plan = *input.vizu;
    if (plan.points.empty() || VizuDepths::unknownIds(plan).contains(plan.points.front().id)) {
        return lines;
    }
    for (const auto& stage : plan.stages) {
        if (!stage.externalCacheDepthM) {
            continue;
        }
        const auto cylinder = VizuEntryDrop::cylinder(input, stage);
        if (!cylinder || !cylinder->enabled) {
            continue;
        }
        const double c = *stage.externalCacheDepthM;
        const std::string gas = detail::vizu::gasShown(cylinder->gas.name());
        const std::string pressure =
            plainPressure(cylinder->startPressureBar) + " " + pressureUnit();
        const double m = std::min(VizuEntryDrop::exitDepth(plan), c);
        const std::string text =
            std::abs(m - c) < 1e-9
                ? VizuExtraText::text("ED_SLATE_OUT", gas, detail::vizu::depthText(c), pressure)
                : VizuExtraText::text("ED_SLATE_OUT2", gas, detail::vizu::depthText(c),
                                      detail::vizu::depthText(m), pressure);
        lines.push_back("⬆ " + text);
    }
    return lines;
}

std::vector<PlanStep> slateSteps(const PlanInput& input, const Vizu::VizuResult& result) {
    double cutOff = 0;
    if (input.vizu && input.vizu->through()) {
        cutOff = result.times.inMin;
    } else if (!result.points.empty()) {
        cutOff = result.points.front().rtOut;
    }
    std::vector<PlanStep> steps;
    for (const auto& step : ScheduleDisplay::steps(result.plan)) {
        const bool travel = step.kind == StepKind::descent || step.kind == StepKind::level;
        if (step.inVizu || (step.runtimeMin > cutOff + 1e-6 && !travel) ||
            (step.kind == StepKind::gasSwitch && step.runtimeMin > cutOff - 1e-6)) {
            steps.push_back(step);
        }
    }
    return steps;
}

std::vector<std::string> turnLines(const PlanInput& input, const Vizu::VizuResult& result,
                                   const SlateParts& parts) {
    std::vector<std::string> lines;
    if (!result.isFor(input) || result.error) {
        return lines;
    }
    if (auto line = parts.turnLine ? parts.turnLine(input, result) : turnLine(input, result)) {
        lines.push_back(std::move(*line));
    }
    if (result.turn) {
        // Beside the turn pressure, the turn it is read at: a nearer limit's, not the gas's.
        auto line = parts.limitLine ? parts.limitLine(result) : std::nullopt;
        if (!line) {
            line = maxPenetrationLine(result);
        }
        if (line) {
            lines.push_back(std::move(*line));
        }
    }
    if (parts.turnNotes) {
        // A note in the words of a line above it (red from the entry) is said once.
        for (auto& note : parts.turnNotes(input, result)) {
            if (std::ranges::find(lines, note) == lines.end()) {
                lines.push_back(std::move(note));
            }
        }
    }
    if (parts.throughLine) {
        if (auto line = parts.throughLine(result)) {
            lines.push_back(std::move(*line));
        }
    }
    if (auto line = sidemountLine(input, result)) {
        lines.push_back(std::move(*line));
    }
    return lines;
}

std::string slate(const PlanInput& input, const Vizu::VizuResult& result, bool banner,
                  const SlateParts& parts) {
    std::vector<std::string> lines;
    if (banner) {
        lines.push_back(I18n::text(VizuText::betaBanner));
    }
    // An older result beside the current plan would print numbers of a dive nobody planned.
    if (!result.isFor(input)) {
        return joined(lines, "\n");
    }
    if (result.error) {
        lines.push_back(I18n::text(errorLine, *result.error));
        return joined(lines, "\n");
    }
    const auto addAll = [&lines](const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    lines.push_back(title(input, result));
    if (input.vizu && input.vizu->nav) {
        if (input.vizu->nav->noGuideline) {
            lines.push_back(VizuRouteText::text("Q_NO_LINE"));
        }
        if (input.vizu->nav->provenance && input.vizu->nav->provenance->kind == "photo") {
            lines.push_back(VizuRouteText::text("W_PHOTO"));
        }
    }
    // The point table, columns padded: numbers right-aligned, words left-aligned.
    // The cells hold bare figures; a row under the header names their units, so the table
    // grows no wider.
    std::vector<std::vector<std::string>> table{header(), pointUnits()};
    const auto turned = parts.turnCylinders ? std::optional(parts.turnCylinders(result))
                                            : std::optional<std::vector<Vizu::CylinderTurn>>();
    for (auto& row : pointCells(input, result)) {
        table.push_back(std::move(row));
    }
    addAll(padTable(table, [](std::size_t c) { return c >= 1 && c <= 4; }));
    addAll(turnLines(input, result, parts));
    const auto stageRows = stageCells(input, result, turned ? &*turned : nullptr,
                                      parts.turnMin ? parts.turnMin(result) : std::nullopt);
    if (stageRows.size() > 1 || (stageRows.size() == 1 && !result.turn)) {
        // A table in columns like the point table: an empty cell keeps its column with a dash,
        // and a row under the header names the units of its bare figures.
        std::vector<std::vector<std::string>> stages{split(I18n::text(VizuText::stageHead), '|'),
                                                     stageUnits()};
        for (auto row : stageRows) {
            for (auto& cell : row) {
                if (cell.empty()) {
                    cell = "—";
                }
            }
            stages.push_back(std::move(row));
        }
        addAll(padTable(stages, [](std::size_t c) { return c == 3 || c == 6; }));
    }
    addAll(entryPickupLines(input));
    if (auto line = outOfGasLine(input, result)) {
        lines.push_back(std::move(*line));
    }
    addAll(bailoutLines(input, result));
    addAll(pairLines(input, result));
    addAll(lostLines(input, result));
    addAll(matchingLines(input, result));
    if (parts.extraLines) {
        addAll(parts.extraLines(input, result));
    }
    lines.push_back(timesLine(result));
    lines.push_back("—");
    if (parts.schedule) {
        PlanResult schedule = result.plan;
        schedule.steps = slateSteps(input, result);
        schedule.warnings = result.warnings;
        schedule.exactSteps.clear();
        schedule.segments.clear();
        // Its totals are the time line's: every stop of the dive, those held in the cave on the
        // way out as well as any after the exit, and the whole dive.
        VizuTimePresentation::closeOnShownTimes(schedule, result);
        addAll(parts.schedule(schedule, input, result));
    }
    const bool emergency = !input.vizu || !input.vizu->slate || input.vizu->slate->emergency;
    if (emergency && parts.emergencyLines) {
        lines.push_back("—");
        addAll(parts.emergencyLines());
    }
    return joined(lines, "\n");
}

} // namespace ostrakel::VizuFormatter
