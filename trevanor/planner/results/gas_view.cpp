// The gas tab.
#include "trevanor/planner/results/gas_view.hpp"

#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_cost.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;
using ostrakel::UnitQuantity;

namespace {

std::string withUnit(double value, UnitQuantity quantity) {
    return ostrakel::Units::number(value, quantity) + " " + ostrakel::Units::label(quantity);
}

constexpr TextId ruleTurnText{25700};       ///< {0} the rule, {1} the cylinders turned on
constexpr TextId rockBottomTurnText{25701}; ///< {0} the cylinders turned on
constexpr TextId limitTurnText{25702};      ///< {0} where, {1} the limit, {2} the cylinders

/// A cave plan turns where its calculation turns it, named as its headline names it: every
/// cylinder the turn is read on, with the limit that sets the turn (a team, scooter or current
/// limit before the gas limits, rock bottom, or the rule). Before that calculation, and for any
/// other plan, by the rule over the bottom gas alone.
std::string turnLine(const ostrakel::PlanInput& input, const ostrakel::Cylinder& bottom,
                     const ostrakel::Vizu::VizuResult* cave) {
    const std::string gas = ostrakel::GasWords::shown(bottom.gas.name());
    const double fill = bottom.startPressureBar;
    if (!input.vizu) {
        // A turn is taken up, as every turn figure is: the diver turns no later than it says.
        return ostrakel::I18n::text(TextId{490}, gas,
                                    ostrakel::VizuFormat::turnPressure(fill - fill / 3, fill) +
                                        " " + ostrakel::Units::label(UnitQuantity::pressure));
    }
    const auto& plan = *input.vizu;
    std::string unit(1, ' ');
    unit += ostrakel::Units::label(UnitQuantity::pressure);
    if (cave && !cave->error && cave->turn && cave->isFor(input)) {
        std::string cylinders;
        for (const auto& turned : ostrakel::VizuTrackText::turnCylinders(*cave)) {
            if (turned.cylinderIndex < 0 ||
                std::size_t(turned.cylinderIndex) >= input.cylinders.size()) {
                continue;
            }
            if (!cylinders.empty()) {
                cylinders += " / ";
            }
            cylinders += ostrakel::VizuFormatter::cylinderLabel(input, plan, turned.cylinderIndex);
            cylinders += ' ';
            cylinders += ostrakel::VizuFormat::turnPressure(
                turned.turnBar,
                input.cylinders[std::size_t(turned.cylinderIndex)].startPressureBar);
            cylinders += unit;
        }
        if (!cylinders.empty()) {
            if (const auto track = ostrakel::VizuTrack::of(*cave); track && !cave->through) {
                if (const auto limit = ostrakel::VizuVerdict::extendedTurnLabel(*track, *cave)) {
                    return ostrakel::I18n::text(
                        limitTurnText,
                        ostrakel::VizuFormat::metres(
                            ostrakel::VizuVerdict::turnLimitM(*track, *cave)),
                        *limit, cylinders);
                }
            }
            if (cave->turn->limit == ostrakel::Vizu::TurnLimit::rockBottom) {
                return ostrakel::I18n::text(rockBottomTurnText, cylinders);
            }
            return ostrakel::I18n::text(ruleTurnText, ostrakel::VizuFormat::ruleName(plan),
                                        cylinders);
        }
    }
    return ostrakel::I18n::text(TextId{24950}, ostrakel::VizuFormat::ruleName(plan), gas,
                                ostrakel::VizuFormat::turnPressure(plan.turnPressure(fill), fill) +
                                    unit);
}

} // namespace

void addGasLeft(QVBoxLayout* column, const ostrakel::PlanInput& input,
                const ostrakel::PlanResult& result, ostrakel::GasRemaining::Scenario scenario,
                const std::optional<std::string>& heading) {
    const auto lines = ostrakel::GasRemaining::lines(input, result, scenario, {}, heading);
    auto* parent = column->parentWidget();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* line = i == 0 ? headline(qs(lines[i]), parent) : label(qs(lines[i]), parent, true);
        line->setObjectName(QString("gasLeft.%1").arg(i));
        column->addWidget(line);
    }
}

std::optional<std::pair<std::string, std::string>>
GasView::costLines(const ostrakel::PlanInput& input, const ostrakel::PlanResult& result,
                   const ostrakel::GasPrices& prices, bool& approximate) {
    approximate = false;
    if (!(prices.heliumPerL > 0 || prices.oxygenPerL > 0 || prices.airPerL > 0 ||
          prices.fillFee > 0)) {
        return std::nullopt;
    }
    const auto cost = ostrakel::GasCost::plan(input, result, prices);
    if (!cost) {
        return std::nullopt;
    }
    std::string joined;
    for (const auto& line : cost->lines) {
        if (!joined.empty()) {
            joined += " · ";
        }
        if (!line.blendable) {
            joined += "≈ ";
            approximate = true;
        }
        joined += line.gasName + " " + ostrakel::GasCost::format(line.cost, prices);
    }
    return std::pair{
        ostrakel::I18n::text(TextId{1284}, ostrakel::GasCost::format(cost->total, prices)), joined};
}

std::optional<std::pair<std::string, std::string>>
GasView::openCircuitLines(const ostrakel::PlanInput& input,
                          const ostrakel::Vizu::VizuResult* cave) {
    const std::int64_t index = input.levels.empty() ? 0 : input.levels.back().cylinderIndex;
    // A level naming a cylinder the plan does not have leaves no bottom cylinder to speak of.
    if (index < 0 || std::size_t(index) >= input.cylinders.size()) {
        return std::nullopt;
    }
    const auto& bottom = input.cylinders[std::size_t(index)];
    const auto minimum = ostrakel::GasTools::minimumGas(input);
    // Neither rate of the minimum is the deco rate the stops breathe: each is named for its
    // part, as the reckoning took it.
    const auto rate = [](double lpm) {
        return ostrakel::Units::number(lpm, UnitQuantity::gasRate) + " " +
               ostrakel::Units::label(UnitQuantity::gasRate);
    };
    const std::string rates =
        ostrakel::I18n::text(TextId{31790}, rate(minimum.bottomLpm), rate(minimum.ascentLpm));
    // A minimum is taken up, in litres and in the cylinder's pressure: a figure rounded down
    // would leave the diver short of the gas the ascent needs.
    const std::string litres = ostrakel::Units::formatUp(minimum.litres, UnitQuantity::gasVolume);
    const std::string pressure =
        bottom.volumeL > 0
            ? ostrakel::Units::formatUp(minimum.litres / bottom.volumeL, UnitQuantity::pressure)
            : std::string("—");
    // The set is named as its row below names it: a twin is "2 × 12 L", not one 24 L cylinder.
    // Without a deco gas the ascent ends at the surface, not at a switch.
    std::string first = minimum.switchM > 0
                            ? ostrakel::I18n::text(TextId{12653}, rates,
                                                   withUnit(minimum.bottomM, UnitQuantity::depth),
                                                   withUnit(minimum.switchM, UnitQuantity::depth),
                                                   litres, pressure, ostrakel::SetName::of(bottom))
                            : ostrakel::I18n::text(TextId{24252}, rates,
                                                   withUnit(minimum.bottomM, UnitQuantity::depth),
                                                   litres, pressure, ostrakel::SetName::of(bottom));
    std::string second = turnLine(input, bottom, cave);
    return std::pair{std::move(first), std::move(second)};
}

std::string GasView::rebreatherLine(const ostrakel::PlanSettings& s) {
    // As the rebreather fields show them: flows to a tenth of a litre, the loop in whole litres
    // or hundredths of a cubic foot.
    const bool imperial = ostrakel::Units::isImperial();
    const auto flow = [imperial](double lpm) {
        return ostrakel::Units::format(lpm, UnitQuantity::gasRate,
                                       imperial ? std::optional<int>() : std::optional<int>(1));
    };
    return ostrakel::I18n::text(
        TextId{488}, flow(s.ccrO2Lpm),
        ostrakel::Units::format(s.loopVolumeL, UnitQuantity::gasVolume, imperial ? 2 : 0),
        flow(s.ccrDiluentLpm));
}

GasView::GasView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), column_(new QVBoxLayout(this)) {
    setObjectName("gasView");
    column_->setContentsMargins(8, 8, 8, 8);
    column_->setSpacing(10);
}

void GasView::present(const ostrakel::PlanInput& input, const ostrakel::PlanResult& result,
                      ostrakel::GasRemaining::Scenario scenario) {
    clear(column_);
    bool approximate = false;
    if (const auto cost = costLines(input, result, store_.kits().gasPrices(), approximate)) {
        auto* head = headline(qs(cost->first), this);
        head->setObjectName("gasView.cost");
        column_->addWidget(head);
        auto* lines = label(qs(cost->second), this, true);
        colour(lines, secondary(this));
        column_->addWidget(lines);
        if (approximate) {
            column_->addWidget(caption(text(TextId{1285}), this));
        }
    }
    const auto& cave = store_.vizu().vizuResult();
    // A held plan's gas left is the plan as written's, named so as on its slate.
    addGasLeft(column_, input, result, scenario,
               cave && cave->isFor(input) && scenario == ostrakel::GasRemaining::Scenario::plan
                   ? ostrakel::VizuWrittenPlan::gasLeftHeading(*cave)
                   : std::nullopt);
    const auto& s = input.settings;
    if (input.isCCR()) {
        auto* flows = caption(qs(GasView::rebreatherLine(s)), this);
        flows->setObjectName("gasView.ccr");
        column_->addWidget(flows);
    } else if (const auto lines = openCircuitLines(
                   input, store_.vizu().vizuResult() ? &*store_.vizu().vizuResult() : nullptr)) {
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        column_->addWidget(divider);
        auto* first = label(qs(lines->first), this, true);
        first->setObjectName("gasView.minimumGas");
        column_->addWidget(first);
        auto* second = label(qs(lines->second), this, true);
        second->setObjectName("gasView.thirds");
        column_->addWidget(second);
    }
    column_->addStretch(1);
}

} // namespace trevanor
