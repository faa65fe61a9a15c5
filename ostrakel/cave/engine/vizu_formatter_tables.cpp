// Cylinder labels, pressure phrasings and the point, stage and scenario tables of a cave result.
#include "ostrakel/cave/engine/vizu_formatter.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuFormatter {

using detail::vizu::pressureFigure;
using detail::vizu::pressureWithUnit;

namespace {

constexpr TextId minutesUnit{35};

/// The back-gas row of a dive turned before its target: the turn pressure and the turn's minute.
constexpr TextId turnBeforeTargetRow{21410};
/// The back-gas row of a dive turned on a stage: {0} what the back gas holds at the turn, {1}
/// the turn's minute.
constexpr TextId backAtStageTurnRow{29372};

bool validCylinder(const PlanInput& input, std::int64_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < input.cylinders.size();
}

std::vector<std::string> splitFields(const std::string& text, char separator) {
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

std::string trimmedField(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\n\r");
    return text.substr(first, last - first + 1);
}

/// The rule pressure after "≥": a shortfall sentence for a rule below -0.5 bar, counted in
/// fills of the stage's own cylinder (a stage filled below its rating holds less), each
/// keeping the stage's reserve.
std::string rulePressure(const PlanInput& input, double ruleBar, std::int64_t cylinder) {
    if (ruleBar < -0.5) {
        return GasWords::shortBy(-ruleBar, shortFill(input, cylinder));
    }
    return VizuFormat::turnPressure(ruleBar, fill(input, cylinder));
}

/// The stages dropped at a row's point.
std::vector<std::int64_t> droppedStages(const Vizu::PointRow& row) {
    std::vector<std::int64_t> stages;
    if (row.index < 1) {
        return stages;
    }
    for (const auto& event : row.events) {
        if (event.kind == Vizu::EventKind::drop) {
            stages.push_back(event.stage);
        }
    }
    return stages;
}

} // namespace

std::string cylinderLabel(const PlanInput& input, const VizuPlan& plan, std::int64_t index) {
    return Vizu::cylinderLabelArg(input, plan, index).shownText();
}

std::int64_t levelCylinder(const Vizu::VizuResult& result, std::int64_t leg) {
    for (const auto& level : result.input.levels) {
        if (level.vizuLeg == leg && (leg == 0 || level.travelRateMpm)) {
            return level.cylinderIndex;
        }
    }
    return -1;
}

double fill(const PlanInput& input, std::int64_t index) {
    return validCylinder(input, index)
               ? input.cylinders[static_cast<std::size_t>(index)].startPressureBar
               : 0.0;
}

GasWords::Fill backFill(const PlanInput& input, const VizuPlan& plan) {
    if (const auto pair = VizuRoute::sidemountPair(input, plan)) {
        // The first of equal fills, as the larger fill was taken before.
        return fill(input, pair->second) > fill(input, pair->first) ? fillOf(input, pair->second)
                                                                    : fillOf(input, pair->first);
    }
    return fillOf(input, VizuRoute::bottomCylinder(input, plan));
}

GasWords::Fill shortFill(const PlanInput& input, std::int64_t index) {
    return fillOf(input, index).keeping(GasRemaining::reserveBar(input, index));
}

GasWords::Fill backShortFill(const PlanInput& input, const VizuPlan& plan) {
    return backFill(input, plan)
        .keeping(GasRemaining::reserveBar(input, VizuRoute::bottomCylinder(input, plan)));
}

GasWords::Fill scenarioFill(const PlanInput& input, const VizuPlan& plan,
                            const Vizu::ScenarioRow& row) {
    if (row.shortCylinder >= 0 && row.shortCount >= 2 && validCylinder(input, row.shortCylinder)) {
        // Several cylinders of one gas: a further need counted in cylinders of that size.
        const Cylinder& first = input.cylinders[static_cast<std::size_t>(row.shortCylinder)];
        return GasWords::Fill{first.startPressureBar, row.shortCount, first.volumeL,
                              first.sizePressureBar()}
            .keeping(GasRemaining::reserveBar(input, row.shortCylinder));
    }
    if (row.shortCylinder >= 0) {
        return shortFill(input, row.shortCylinder);
    }
    const auto stages = VizuRoute::stageCylinders(input, plan);
    if (row.stage >= 0 && static_cast<std::size_t>(row.stage) < stages.size()) {
        return shortFill(input, stages[static_cast<std::size_t>(row.stage)]);
    }
    return {0.0};
}

double scenarioVolume(const PlanInput& input, const VizuPlan& plan, const Vizu::ScenarioRow& row) {
    const auto stages = VizuRoute::stageCylinders(input, plan);
    std::int64_t index = row.shortCylinder;
    if (index < 0 && row.stage >= 0 && static_cast<std::size_t>(row.stage) < stages.size()) {
        index = stages[static_cast<std::size_t>(row.stage)];
    }
    return validCylinder(input, index) ? input.cylinders[static_cast<std::size_t>(index)].volumeL
                                       : 0.0;
}

std::string donorText(double bar, const GasWords::Fill& fill) {
    return GasWords::left(bar, fill);
}

std::string barL(double bar, const PlanInput& input, std::int64_t index) {
    if (bar >= -0.5 || std::isnan(bar)) {
        return VizuFormat::pressureLeft(bar, fill(input, index));
    }
    const double shortfall = -bar;
    return GasWords::withMore(I18n::text(VizuText::shortBy, pressureWithUnit(shortfall)), shortfall,
                              shortFill(input, index));
}

std::string turnBarL(double bar, const PlanInput& input, std::int64_t index) {
    if (bar >= -0.5) {
        return VizuFormat::turnPressure(std::max(0.0, bar), fill(input, index));
    }
    return barL(bar, input, index);
}

std::string planL(double bar, const PlanInput& input, std::int64_t index) {
    if (bar < -0.5) {
        const double shortfall = -bar;
        return GasWords::withMore(GasWords::text("PLAN_SHORT", pressureWithUnit(shortfall)),
                                  shortfall, shortFill(input, index));
    }
    return I18n::text(VizuText::planBar, VizuFormat::pressureLeft(bar, fill(input, index)));
}

/// A point's pressures as the gas left counts them: a stage breathed beyond empty reads 0 and
/// the back gas carries what it lacks. The back cylinder when it carries some, else -1.
std::int64_t carriedBars(const PlanInput& input, const VizuPlan& plan,
                         const Vizu::VizuResult& result, std::vector<double>& bars) {
    const std::int64_t back = VizuRoute::bottomCylinder(result.input, plan);
    const double over = Vizu::carryStageOverflow(bars, input, result.input, back,
                                                 VizuRoute::stageCylinders(result.input, plan),
                                                 VizuRoute::sidemountPair(input, plan));
    return over > 0 ? back : -1;
}

std::string signedPercent(double fraction) {
    const std::string sign = fraction < 0 ? "\u2212" : "";
    return sign + std::to_string(VizuFormat::toInt(std::floor(std::abs(fraction) * 100 + 0.5))) +
           " %";
}

namespace {

/// The too-long swim says on its own that it cannot be planned: under the route's lead it
/// read "The route cannot be calculated: This swim cannot be planned: …".
bool leadsItself(const std::string& error) {
    constexpr int swimTooLong = 20100;
    const std::string own = I18n::text(swimTooLong, std::string(), std::string());
    std::size_t cut = own.find(':');
    // The Chinese texts use the full-width colon.
    cut = std::min(cut, own.find("\uFF1A"));
    return cut != std::string::npos && cut > 0 && error.compare(0, cut, own, 0, cut) == 0;
}

} // namespace

std::string routeErrorText(const std::string& error) {
    if (error == VizuDepths::Text::text("ROUTE_EMPTY") || leadsItself(error)) {
        return error;
    }
    return I18n::text(VizuText::routeInvalid, error);
}

std::vector<std::string> header() {
    return splitFields(I18n::text(VizuText::slateHead), '|');
}

std::vector<std::vector<std::string>> pointCells(const PlanInput& input,
                                                 const Vizu::VizuResult& result) {
    std::vector<std::vector<std::string>> rows;
    if (!input.vizu || result.points.empty() || !result.isFor(input)) {
        return rows;
    }
    const VizuPlan& plan = *input.vizu;
    const bool outAndBack = plan.kind() == VizuRouteKind::outAndBack;
    for (const auto& row : result.points) {
        rows.push_back({
            row.name,
            VizuFormat::group(Units::display(row.distanceM, UnitQuantity::depth)),
            detail::vizu::depthFigure(row.depthM),
            detail::vizu::runClock(row.rtIn),
            outAndBack ? detail::vizu::runClock(row.rtOut) : std::string("—"),
            gasCell(input, plan, result, row),
            pressureCell(input, plan, result, row),
        });
    }
    return rows;
}

namespace {

/// The gas a point's row leads its gas cell with: the cylinder breathed on the way to the point,
/// unless it is a stage dropped there (the drop names it).
std::optional<std::string> breathedName(const PlanInput& input, const VizuPlan& plan,
                                        const Vizu::VizuResult& result, const Vizu::PointRow& row) {
    const std::int64_t c = levelCylinder(result, row.index);
    std::string name;
    if (input.isCCR()) {
        name = validCylinder(input, c)
                   ? GasWords::shown(input.cylinders[static_cast<std::size_t>(c)].gas.name())
                   : std::string("—");
    } else {
        name = cylinderLabel(input, plan, c);
    }
    for (const auto stage : droppedStages(row)) {
        if (Vizu::stageLabel(input, plan, stage) == name) {
            return std::nullopt;
        }
    }
    return name;
}

} // namespace

std::string gasCell(const PlanInput& input, const VizuPlan& plan, const Vizu::VizuResult& result,
                    const Vizu::PointRow& row) {
    std::vector<std::string> labels;
    for (const auto stage : droppedStages(row)) {
        labels.push_back(Vizu::stageLabel(input, plan, stage));
    }
    std::vector<std::string> parts;
    if (auto name = breathedName(input, plan, result, row)) {
        parts.push_back(std::move(*name));
    }
    for (const auto& label : labels) {
        parts.push_back(I18n::text(VizuText::evDropPick, label));
    }
    // A dive turned short of its target does not turn there.
    const bool target = row.index == static_cast<std::int64_t>(plan.points.size()) - 1;
    const bool turnsShort =
        target && detail::vizu::turnsShort(result, plan.points.back().distanceM);
    if (!turnsShort && std::any_of(row.events.begin(), row.events.end(),
                                   [](const auto& e) { return e.kind == Vizu::EventKind::turn; })) {
        parts.push_back(I18n::text(VizuText::evTurn));
    }
    std::string text;
    for (const auto& part : parts) {
        text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

std::string pressureCell(const PlanInput& input, const VizuPlan& plan,
                         const Vizu::VizuResult& result, const Vizu::PointRow& row) {
    const auto stageCylinders = VizuRoute::stageCylinders(input, plan);
    const auto dropped = droppedStages(row);
    std::vector<double> bars = row.barIn;
    const std::int64_t carrier = input.isCCR() ? -1 : carriedBars(input, plan, result, bars);
    const auto barAt = [&](std::int64_t c) {
        return c >= 0 && static_cast<std::size_t>(c) < bars.size()
                   ? bars[static_cast<std::size_t>(c)]
                   : 0.0;
    };
    std::vector<std::string> pieces;
    for (const auto s : dropped) {
        if (s < 0 || static_cast<std::size_t>(s) >= result.stages.size()) {
            continue;
        }
        const Vizu::StageInfo& info = result.stages[static_cast<std::size_t>(s)];
        const std::string label = Vizu::stageLabel(input, plan, s);
        const std::int64_t k = static_cast<std::size_t>(s) < stageCylinders.size()
                                   ? stageCylinders[static_cast<std::size_t>(s)]
                                   : -1;
        if (input.isCCR()) {
            pieces.push_back(label + " " + barL(info.actualBar, input, k));
        } else {
            // The drop is this row's: its pressure is the row's, as the gas left counts it.
            const double atDrop = carrier >= 0 && info.actualBar < 0 ? barAt(k) : info.actualBar;
            const std::string held = atDrop < -0.5 ? planL(atDrop, input, k)
                                                   : VizuFormat::onArrival(barL(atDrop, input, k));
            pieces.push_back(label + " ≥" + rulePressure(input, info.ruleBar, info.cylinderIndex) +
                             " (" + held + ")");
        }
    }
    if (input.isCCR()) {
        // What the diver reads here: the diluent's gauge, named only beside a stage's.
        const std::int64_t c = levelCylinder(result, row.index);
        if (c >= 0 && static_cast<std::size_t>(c) < row.barIn.size()) {
            const std::string bar = barL(barAt(c), input, c);
            pieces.push_back(pieces.empty() ? bar
                                            : breathedName(input, plan, result, row)
                                                      .value_or(cylinderLabel(input, plan, c)) +
                                                  " " + bar);
        }
    } else {
        // The gas column names the gas breathed: the cell's only pressure, of that cylinder,
        // stands alone, so the row names its gas once and the table keeps to the slate's width.
        // Beside a stage's pressure each one keeps its cylinder's name.
        const auto breathed = breathedName(input, plan, result, row);
        const auto named = [&](std::int64_t cylinder) {
            const std::string label = cylinderLabel(input, plan, cylinder);
            return pieces.empty() && breathed && *breathed == label ? std::string() : label + " ";
        };
        const bool last = row.index == static_cast<std::int64_t>(plan.points.size()) - 1;
        // Turned short of the target, its row reads the plan there as every other row does.
        if (last && result.turn &&
            !detail::vizu::turnsShort(result, plan.points.back().distanceM)) {
            if (!result.turn->cylinders.empty()) {
                const auto& t = result.turn->cylinders.front();
                pieces.push_back(named(t.cylinderIndex) +
                                 VizuFormat::turnPressure(t.turnBar, fill(input, t.cylinderIndex)) +
                                 " (" +
                                 (t.actualBar < -0.5
                                      ? planL(t.actualBar, input, t.cylinderIndex)
                                      : I18n::text(VizuText::planBar,
                                                   turnBarL(t.actualBar, input, t.cylinderIndex))) +
                                 ")");
            }
        } else {
            const std::int64_t leg = dropped.empty() ? row.index : row.index + 1;
            const std::int64_t c = levelCylinder(result, leg);
            if (c >= 0 && static_cast<std::size_t>(c) < row.barIn.size()) {
                pieces.push_back(named(c) + barL(barAt(c), input, c));
            }
            // A stage breathed beyond empty here is carried by the back gas: its row says how
            // much the back gas still holds.
            if (carrier >= 0 && carrier != c) {
                pieces.push_back(cylinderLabel(input, plan, carrier) + " " +
                                 barL(barAt(carrier), input, carrier));
            }
        }
    }
    std::string text;
    for (const auto& piece : pieces) {
        text += (text.empty() ? "" : " · ") + piece;
    }
    return text;
}

std::vector<std::vector<std::string>> stageCells(const PlanInput& input,
                                                 const Vizu::VizuResult& result,
                                                 const std::vector<Vizu::CylinderTurn>* turned,
                                                 std::optional<double> turnMin, bool units) {
    // The same figures as the table's, each with its unit where the line has no unit row.
    const std::string pressureLabel = " " + Units::label(UnitQuantity::pressure);
    const auto withBar = [&](std::string figure) {
        return units ? figure + pressureLabel : figure;
    };
    // A shortfall names its own unit; only a figure left takes one.
    const auto left = [&](double bar, std::int64_t index, bool turn) {
        std::string text = turn ? turnBarL(bar, input, index) : barL(bar, input, index);
        return bar >= -0.5 && std::isfinite(bar) ? withBar(std::move(text)) : text;
    };
    const auto moment = [units](double rt) {
        return units ? VizuFormat::turnMinutes(rt) : VizuFormat::turnMinute(rt);
    };
    // The turn its time at the target sets is the one the turn line names, with its minute.
    if (result.turn && result.heldTurn) {
        if (!turned) {
            turned = &result.heldTurn->cylinders;
        }
        if (!turnMin) {
            turnMin = result.heldTurn->maxPenetrationRt;
        }
    }
    std::vector<std::vector<std::string>> rows;
    if (!input.vizu || !result.isFor(input)) {
        return rows;
    }
    const VizuPlan& plan = *input.vizu;
    // The turn row names the dive turned where its time at the target turns it; its stages are
    // that dive's too, or a pick-up on the written plan's longer exit stands beside the nearer
    // turn. That plan keeps the line up to its turn, so its stages and points index the same.
    const Vizu::VizuResult& dive =
        result.turn && result.heldTurn && result.heldPlan && !result.heldPlan->error
            ? *result.heldPlan
            : result;
    for (const auto& info : dive.stages) {
        if (!validCylinder(input, info.cylinderIndex)) {
            continue;
        }
        const Cylinder& cyl = input.cylinders[static_cast<std::size_t>(info.cylinderIndex)];
        const VizuStage* stage =
            info.stage >= 0 && static_cast<std::size_t>(info.stage) < plan.stages.size()
                ? &plan.stages[static_cast<std::size_t>(info.stage)]
                : nullptr;
        std::optional<std::string> entryLabel;
        if (stage) {
            entryLabel = VizuEntryDrop::label(input, *stage);
        }
        std::string place = "—";
        if (info.dropPoint >= 0 && static_cast<std::size_t>(info.dropPoint) < plan.points.size()) {
            const VizuPoint& p = plan.points[static_cast<std::size_t>(info.dropPoint)];
            const double depth =
                stage && stage->externalCacheDepthM ? *stage->externalCacheDepthM : p.depthM;
            place = VizuFormat::metres(p.distanceM) + " / " + detail::vizu::depthText(depth);
        }
        std::string pressure = left(info.actualBar, info.cylinderIndex, false);
        if (info.actualBar < 0 && info.dropPoint >= 0 && !input.isCCR() &&
            static_cast<std::size_t>(info.dropPoint) < dive.points.size()) {
            // Breathed beyond empty before the drop: 0 left, the back gas carrying the rest.
            std::vector<double> bars = dive.points[static_cast<std::size_t>(info.dropPoint)].barIn;
            const std::int64_t carrier = carriedBars(input, plan, dive, bars);
            if (carrier >= 0 && static_cast<std::size_t>(carrier) < bars.size() &&
                static_cast<std::size_t>(info.cylinderIndex) < bars.size()) {
                pressure = left(bars[static_cast<std::size_t>(info.cylinderIndex)],
                                info.cylinderIndex, false) +
                           " · " + cylinderLabel(input, plan, carrier) + " " +
                           left(bars[static_cast<std::size_t>(carrier)], carrier, false);
            }
        }
        if (info.dropPoint > 0 && !input.isCCR()) {
            const std::string rule = rulePressure(input, info.ruleBar, info.cylinderIndex);
            pressure = "≥" + (info.ruleBar < -0.5 ? rule : withBar(rule)) + " (" +
                       VizuFormat::onArrival(pressure) + ")";
        }
        std::string pickup = "—";
        const bool passes = plan.kind() == VizuRouteKind::outAndBack ||
                            VizuRoute::returnIndex(plan, info.dropPoint) >= 0;
        if (info.dropPoint >= 0 && passes && std::isfinite(info.pickupRt)) {
            // A moment of the run, read as the point table's run times are.
            pickup = detail::vizu::runClock(info.pickupRt);
            if (units) {
                pickup += " " + I18n::text(ScheduleText::minSec);
            }
        }
        rows.push_back({entryLabel ? *entryLabel : Vizu::stageLabel(input, plan, info.stage),
                        GasWords::shown(cyl.gas.name()), SetName::of(cyl),
                        withBar(detail::vizu::plainPressure(cyl.startPressureBar)), place, pressure,
                        pickup});
    }
    if (result.turn && !result.turn->cylinders.empty()) {
        const auto& t =
            turned && !turned->empty() ? turned->front() : result.turn->cylinders.front();
        const std::int64_t b = VizuRoute::bottomCylinder(input, plan);
        if (validCylinder(input, b)) {
            const Cylinder& cyl = input.cylinders[static_cast<std::size_t>(b)];
            std::string size = SetName::of(cyl);
            if (VizuRoute::sidemountPair(input, plan)) {
                size = "2 × " + size;
            }
            std::string turnText;
            // Turned short of the target, by the gas or by a nearer limit: the turn the headline
            // names, at the minute it is reached, never the reading at a target the diver does
            // not reach.
            const bool turnsShort = turnMin || result.turn->beforeTarget;
            // The clock alone, as the run times of the tables stand: a unit in the sentence made
            // the row wider than the columns of every other row.
            const std::string minute = moment(turnMin.value_or(result.turn->maxPenetrationRt));
            if (turnsShort && t.cylinderIndex != b && validCylinder(input, t.cylinderIndex)) {
                // A stage still breathed at the turn: the turn line names the stage's turn
                // pressure; this row is the back gas's and names what the back gas holds there.
                const double rt = turnMin.value_or(result.turn->maxPenetrationRt);
                double backBar = cyl.startPressureBar;
                if (dive.mainRun) {
                    const auto bars =
                        Vizu::barsAt(input, dive.input, VizuRoute::sidemountPair(input, plan),
                                     *dive.mainRun, rt);
                    if (static_cast<std::size_t>(b) < bars.size()) {
                        backBar = bars[static_cast<std::size_t>(b)];
                    }
                }
                turnText = I18n::text(backAtStageTurnRow,
                                      withBar(detail::vizu::plainPressure(backBar)), minute);
            } else if (turnsShort) {
                turnText = I18n::text(
                    turnBeforeTargetRow,
                    withBar(VizuFormat::turnPressure(t.turnBar, fill(input, t.cylinderIndex))),
                    minute);
            } else if (t.actualBar < -0.5) {
                // Turned at the target: the moment it is reached, taken down as every turn is.
                const double s = -t.actualBar;
                // One key cannot read right with one argument (the lost-stage lines) and with
                // three (this row), so the row has its own.
                turnText = GasWords::text(
                    "ENTRY_BACK_SHORT_TURN",
                    withBar(VizuFormat::turnPressure(t.turnBar, fill(input, t.cylinderIndex))),
                    pressureWithUnit(s) + GasWords::more(s, shortFill(input, t.cylinderIndex)),
                    moment(result.times.inMin));
            } else {
                turnText = I18n::text(
                    VizuText::stageTurnRow,
                    withBar(VizuFormat::turnPressure(t.turnBar, fill(input, t.cylinderIndex))),
                    left(t.actualBar, t.cylinderIndex, true), moment(result.times.inMin));
            }
            // The back gas is never dropped: its turn is a pressure, read in the pressure column.
            rows.push_back({I18n::text(VizuText::bottomName), GasWords::shown(cyl.gas.name()), size,
                            withBar(detail::vizu::plainPressure(cyl.startPressureBar)), "",
                            turnText, ""});
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> scenarioCells(const PlanInput& input,
                                                    const std::vector<Vizu::ScenarioRow>& rows) {
    std::vector<std::vector<std::string>> cells;
    if (!input.vizu || rows.empty()) {
        return cells;
    }
    const VizuPlan& plan = *input.vizu;
    for (const auto& row : rows) {
        std::string third;
        if (row.error) {
            third = *row.error;
        } else if (!row.donorBar) {
            third = trimmedField(row.gas.value_or("") + " " + signedPercent(row.margin));
        } else {
            third = donorText(*row.donorBar, backShortFill(input, plan));
        }
        cells.push_back({plan.pointName(row.point) + " " +
                             I18n::text(row.inbound ? VizuText::in : VizuText::out),
                         detail::vizu::slateMinutes(row.rt) + " " + I18n::text(minutesUnit), third,
                         row.ok ? "✓" : "✗",
                         row.worst ? I18n::text(VizuText::worstPoint) : std::string()});
    }
    return cells;
}

} // namespace ostrakel::VizuFormatter
