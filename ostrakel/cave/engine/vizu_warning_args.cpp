// The cave engine's names and labels kept as warning arguments.
#include "ostrakel/cave/engine/vizu_warning_args.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_scenario.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/gas_usage.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ostrakel::Vizu {

WarningArg plainArg(std::string text) {
    return {.kind = WarningArg::Kind::text, .text = std::move(text)};
}

WarningArg keptOr(const std::optional<WarningArg>& kept, const std::string& text) {
    return kept ? *kept : plainArg(text);
}

// The name is read as the plan gives it, then kept by the form it took: a typed name that
// reads as one of the plan's own words is that word in every language.
WarningArg pointNameArg(const VizuPlan& cave, std::int64_t index) {
    std::string name = cave.pointName(index);
    if (index < 0 || static_cast<std::size_t>(index) >= cave.points.size()) {
        return plainArg(std::move(name));
    }
    if (index == 0 && name == I18n::text(VizuText::entry)) {
        return WarningArg::nested(VizuText::entry);
    }
    if (index == cave.lastIndex()) {
        if (cave.through() && name == VizuRouteKinds::text("EXIT")) {
            return WarningArg::nested(VizuRouteKinds::tableName, "EXIT");
        }
        if (!cave.through() && name == I18n::text(VizuText::target)) {
            return WarningArg::nested(VizuText::target);
        }
    }
    const double distance = cave.points[static_cast<std::size_t>(index)].distanceM;
    if (name == VizuFormat::metres(distance)) {
        return WarningArg::format("metres", distance);
    }
    return plainArg(std::move(name));
}

WarningArg pointAtArg(const VizuPlan& cave, std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cave.points.size()) {
        return plainArg({});
    }
    const double distance = cave.points[static_cast<std::size_t>(index)].distanceM;
    WarningArg metres = WarningArg::format("metres", distance);
    if (cave.pointName(index) == VizuFormat::metres(distance)) {
        return metres;
    }
    return WarningArg::joined({pointNameArg(cave, index), plainArg(" \u00B7 "), std::move(metres)});
}

WarningArg stageLabelArg(const PlanInput& input, const VizuPlan& cave, std::int64_t index) {
    if (index < 0) {
        return WarningArg::nested(VizuText::stage);
    }
    const auto count = static_cast<std::int64_t>(cave.stages.size());
    if (index >= count) {
        return plainArg(fmt::format("S{}", index + 1));
    }
    const VizuStage& stage = cave.stages[static_cast<std::size_t>(index)];
    if (VizuRoute::dropIndex(cave, stage) == 0) {
        for (const auto& cylinder : input.cylinders) {
            if (VizuRoute::sameId(cylinder.id, stage.cylinderId)) {
                return WarningArg::gas(cylinder.gas.name());
            }
        }
        return plainArg(fmt::format("S{}", index + 1));
    }
    std::int64_t carried = 0;
    for (std::int64_t i = 0; i <= index; ++i) {
        if (VizuRoute::dropIndex(cave, cave.stages[static_cast<std::size_t>(i)]) != 0) {
            ++carried;
        }
    }
    return plainArg(fmt::format("S{}", carried));
}

WarningArg cylinderLabelArg(const PlanInput& input, const VizuPlan& cave, std::int64_t index) {
    if (index < 0) {
        return plainArg("—");
    }
    const auto stages = VizuRoute::stageCylinders(input, cave);
    if (const auto at = std::find(stages.begin(), stages.end(), index); at != stages.end()) {
        return stageLabelArg(input, cave, at - stages.begin());
    }
    if (index == VizuRoute::bottomCylinder(input, cave) && !input.isCCR()) {
        return WarningArg::nested(VizuText::bottomName);
    }
    if (static_cast<std::size_t>(index) < input.cylinders.size()) {
        return WarningArg::gas(input.cylinders[static_cast<std::size_t>(index)].gas.name());
    }
    return plainArg("—");
}

WarningArg scenarioNameArg(const VizuPlan& cave, const ScenarioRow& row) {
    return scenarioNameArg(cave, row.point, row.inbound);
}

WarningArg scenarioNameArg(const VizuPlan& cave, std::int64_t point, bool inbound) {
    if (point == static_cast<std::int64_t>(cave.points.size()) - 1) {
        return WarningArg::nested(VizuText::atTarget);
    }
    WarningArg name = WarningArg::nested(VizuText::scenarioRow, {pointNameArg(cave, point)});
    if (inbound) {
        return name;
    }
    return WarningArg::joined(
        {std::move(name), plainArg(" "), WarningArg::nested(VizuText::outSuffix)});
}

WarningArg ruleNameArg(const VizuPlan& cave) {
    const auto id = VizuFormat::ruleTextId(cave.turnRule);
    if (!id) {
        return WarningArg::nested(VizuExtraText::tableName, "RULE_FIFTH");
    }
    if (cave.turnRule == TurnRule::custom) {
        // The share is digits and a sign in every language.
        return WarningArg::joined(
            {WarningArg::nested(*id), plainArg(VizuFormat::customRuleShare(cave))});
    }
    return WarningArg::nested(*id);
}

WarningArg stageRuleNameArg(StageRule rule) {
    return WarningArg::nested(VizuFormat::stageRuleTextId(rule));
}

PlanWarning overBreathedStage(const WarningArg& label, const WarningArg& point, double usedBar,
                              const Cylinder& cylinder, double reserveBar, const WarningArg& share,
                              const WarningArg& floor, std::optional<double> carriedBar) {
    const GasWords::Fill fill = fillOf(cylinder).keeping(reserveBar);
    const double fillBar = cylinder.startPressureBar;
    if (fill.bar > 0.5 && usedBar > fillBar + 0.5 && carriedBar) {
        return PlanWarning(WarningSeverity::danger, VizuText::r2Carried,
                           warningArgs(label, point, GasWords::useArg(fillBar, fill),
                                       GasWords::leftArg(0.0, fill),
                                       GasWords::shortBarArg(*carriedBar), share, floor));
    }
    if (fill.bar > 0.5 && usedBar > fillBar + 0.5) {
        const double missing = usedBar - fillBar;
        return PlanWarning(
            WarningSeverity::danger, VizuText::r2Missing,
            warningArgs(label, point, GasWords::useArg(fillBar, fill), GasWords::leftArg(0.0, fill),
                        WarningArg::joined({GasWords::missingArg(missing, cylinder.volumeL, fill),
                                            GasWords::moreArg(missing, fill)}),
                        share, floor));
    }
    auto used = GasWords::usedOfArgs(usedBar, fill);
    return PlanWarning(WarningSeverity::danger, VizuText::r2,
                       warningArgs(label, point, used.at(0), used.at(1), share, floor));
}

PlanWarning stageShortForTwo(const WarningArg& place, const WarningArg& label, double leftBar,
                             const GasWords::Fill& fill, bool decoGas) {
    const double shortfall = std::isfinite(leftBar) && leftBar < 0 ? -leftBar : 0.0;
    return PlanWarning(WarningSeverity::danger,
                       decoGas ? VizuText::r3DecoMissing : VizuText::r3StageMissing,
                       warningArgs(place, label, GasWords::shortBarArg(shortfall),
                                   GasWords::moreArg(shortfall, fill)));
}

bool stageShortToldAsDonors(const VizuPlan& cave,
                            const std::optional<std::vector<ScenarioRow>>& outOfGas,
                            std::int64_t pickup) {
    if (!cave.outOfGas.enabled) {
        return false;
    }
    if (!cave.through()) {
        return true;
    }
    // A through-trip keeps only the rows past its point of no return: a pick-up before it is
    // judged by no row shown.
    return outOfGas && std::ranges::any_of(*outOfGas, [pickup](const ScenarioRow& row) {
               return row.point == pickup && !row.error && row.donorBar;
           });
}

namespace {

const Cylinder* cylinderOf(const PlanInput& prepared, const GasUsage& usage) {
    if (usage.cylinderIndex < 0 ||
        static_cast<std::size_t>(usage.cylinderIndex) >= prepared.cylinders.size()) {
        return nullptr;
    }
    return &prepared.cylinders[static_cast<std::size_t>(usage.cylinderIndex)];
}

/// The warning of `usage` said of `sharing` cylinders of one supply.
std::optional<PlanWarning> reserveWarningOf(const PlanInput& prepared, const GasUsage& usage,
                                            std::int64_t sharing) {
    const Cylinder* cylinder = cylinderOf(prepared, usage);
    if (!cylinder) {
        return std::nullopt;
    }
    const double reserve = GasRemaining::reserveBar(prepared, usage.cylinderIndex);
    if (!(usage.barRemaining < reserve)) {
        return std::nullopt;
    }
    return GasWords::sharedReserveWarning(
        usage.barRemaining < 0 ? WarningSeverity::danger : WarningSeverity::warning,
        GasWords::usageGas(*cylinder, false), usage.barUsed, fillOf(*cylinder), reserve, sharing,
        GasRemaining::reserveRule(prepared, usage.cylinderIndex));
}

/// A deco or bailout cylinder the line carries without placing it.
bool carried(const PlanInput& prepared, const Cylinder& cylinder, std::int64_t index) {
    return prepared.vizu && (cylinder.role == GasRole::deco || cylinder.role == GasRole::bailout) &&
           !VizuRoute::placedOnLine(prepared, *prepared.vizu, index);
}

} // namespace

std::optional<PlanWarning> cylinderReserveWarning(const PlanInput& prepared,
                                                  const GasUsage& usage) {
    return reserveWarningOf(prepared, usage, 1);
}

std::vector<PlanWarning> cylinderReserveWarnings(const PlanInput& prepared,
                                                 const std::vector<GasUsage>& usages) {
    std::vector<PlanWarning> out;
    std::vector<bool> said(usages.size(), false);
    for (std::size_t i = 0; i < usages.size(); ++i) {
        const Cylinder* cylinder = cylinderOf(prepared, usages[i]);
        if (said[i] || !cylinder) {
            continue;
        }
        std::int64_t sharing = 1;
        if (carried(prepared, *cylinder, usages[i].cylinderIndex)) {
            for (std::size_t j = i + 1; j < usages.size(); ++j) {
                const Cylinder* other = cylinderOf(prepared, usages[j]);
                if (!said[j] && other && carried(prepared, *other, usages[j].cylinderIndex) &&
                    GasRemaining::oneSupply(*cylinder, *other) &&
                    std::fabs(usages[j].litres - usages[i].litres) < 1e-6) {
                    said[j] = true;
                    ++sharing;
                }
            }
        }
        if (auto warning = reserveWarningOf(prepared, usages[i], sharing)) {
            out.push_back(std::move(*warning));
        }
    }
    return out;
}

std::optional<PlanWarning> donorBelowFloor(const PlanInput& input, const VizuPlan& cave,
                                           const ScenarioRow& row) {
    const double floorBar = cave.outOfGas.floorBar;
    if (!row.donorBar || *row.donorBar >= floorBar - 1e-9) {
        return std::nullopt;
    }
    const WarningArg name = scenarioNameArg(cave, row);
    const WarningArg floor = WarningArg::measure(floorBar, UnitQuantity::pressure);
    const GasWords::Fill fill = VizuFormatter::backShortFill(input, cave);
    if (*row.donorBar < -0.5) {
        // Dry before the exit: the exit figure would read 0 and hide how much is missing.
        const double deficit = -*row.donorBar;
        return PlanWarning(
            WarningSeverity::danger,
            GasWords::withMoreArg(
                WarningArg::nested(VizuText::r3Short,
                                   warningArgs(name, GasWords::shortBarArg(deficit), floor)),
                deficit, fill));
    }
    return PlanWarning(WarningSeverity::danger, VizuText::r3,
                       warningArgs(name, GasWords::leftArg(*row.donorBar, fill), floor));
}

} // namespace ostrakel::Vizu
