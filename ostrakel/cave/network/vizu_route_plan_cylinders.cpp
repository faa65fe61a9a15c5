// Primary cylinders, stage offers moved to landmarks, and the cylinder summary of a route plan.
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/network/vizu_route_plan.hpp"
#include "ostrakel/cave/network/vizu_route_plan_internal.hpp"
#include "ostrakel/cave/network/vizu_route_plan_network.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <set>

namespace ostrakel::VizuRoutePlans {

namespace {

using VizuRouteText::text;

constexpr Gas ean32{0.32, 0.0};

bool isPrimary(const Cylinder& c) {
    return c.id == twinID || c.id == sideID2;
}

std::optional<Gas> firstBottomGas(const std::vector<Cylinder>& cylinders) {
    for (const auto& c : cylinders) {
        if (c.role == GasRole::bottom) {
            return c.gas;
        }
    }
    return std::nullopt;
}

PlanInput withAppliedDepths(const PlanInput& input) {
    PlanInput copy = input;
    if (copy.vizu) {
        VizuPlan applied = VizuDepths::appliedVizu(*copy.vizu);
        if (!(applied == *copy.vizu)) {
            copy.vizu.emplace(std::move(applied));
        }
    }
    return copy;
}

std::string stageRuleText(StageRule rule) {
    switch (rule) {
    case StageRule::half:
        return text("RULE_HALF");
    case StageRule::halfPlus7:
        return text("RULE_HALF7");
    case StageRule::thirds:
    case StageRule::custom:
        return text("RULE_THIRDS");
    }
    return text("RULE_THIRDS");
}

std::string primaryKey(VizuPrimaries primaries) {
    switch (primaries) {
    case VizuPrimaries::twinset:
        return "CYL_TWINSET";
    case VizuPrimaries::sidemount:
        return "CYL_SIDEMOUNT";
    case VizuPrimaries::keep:
        return "CYL_KEEP";
    }
    return "CYL_KEEP";
}

std::string markText(const std::string& kind) {
    if (kind == "lineStart") {
        return text("LM_START");
    }
    if (kind == "tee") {
        return text("LM_TEE");
    }
    if (kind == "jump") {
        return text("LM_JUMP");
    }
    return text("LM_MAP");
}

std::string litres(double volumeL) {
    return I18n::localizeDecimal(VizuFormat::one(volumeL, false));
}

/// A cylinder's size as the diver names it: litres of water, or in imperial units the cubic feet
/// of gas it holds at `fillBar`.
std::string sizeFigure(double volumeL, double fillBar) {
    if (!Units::isImperial()) {
        return litres(volumeL);
    }
    const auto cubicFeet = roundedInt64(Units::cylinderCubicFeet(volumeL, fillBar));
    return cubicFeet ? I18n::number(double(*cubicFeet)) : std::string("—");
}

bool inZone(const VizuPlan& cave, double d) {
    return std::any_of(cave.stageZones.begin(), cave.stageZones.end(),
                       [d](const StageZone& z) { return d > z.fromM - 1e-9 && d < z.toM + 1e-9; });
}

/// The gas the primaries get once the route is known: EAN32 down to 30 m, deeper the gas a
/// fresh proposal gives its bottom cylinders; nothing when neither decides.
std::optional<Gas> primaryGasFor(const PlanInput& working) {
    const PlanInput p = Vizu::withCompiledLevels(withAppliedDepths(working));
    double deepest = 0;
    for (const auto& point : p.vizu->points) {
        deepest = std::max(deepest, point.depthM);
    }
    if (deepest <= EAN32_MAX_M + 1e-9) {
        return ean32;
    }
    std::optional<PlanInput> proposal;
    if (const auto mixes = AgencyStandards::fixedMixes(p)) {
        proposal = GasProposal::fresh(p, std::nullopt, mixes);
    }
    if (!proposal) {
        proposal = GasProposal::fresh(p, std::nullopt, std::nullopt);
    }
    return proposal ? firstBottomGas(proposal->cylinders) : std::nullopt;
}

} // namespace

PlanInput withPrimaries(const PlanInput& input, const Options& options) {
    if (!input.vizu) {
        return input;
    }
    PlanInput out = input;
    VizuPlan cave = *input.vizu;
    std::set<std::string, std::less<>> stageIds;
    for (const auto& s : cave.stages) {
        stageIds.insert(lowerCased(s.cylinderId));
    }
    std::vector<Cylinder> rest;
    rest.reserve(input.cylinders.size());
    for (const auto& c : input.cylinders) {
        if (!stageIds.contains(c.id.lowercaseText())) {
            rest.push_back(c);
        }
    }
    cave.stages.clear();
    cave.turnRule = options.turnRule;
    cave.turnFraction.reset();
    cave.stageRule = options.stageRule;
    cave.stageSizes = std::vector<StageSize>{{options.stageVolumeL, options.stageFillBar}};
    if (options.primaries != VizuPrimaries::keep) {
        const Gas gas = firstBottomGas(rest).value_or(Gas::air);
        std::erase_if(rest, [](const Cylinder& c) { return c.role == GasRole::bottom; });
        std::vector<Cylinder> cylinders;
        cylinders.reserve(rest.size() + 2);
        if (options.primaries == VizuPrimaries::twinset) {
            cylinders.emplace_back(twinID, gas, GasRole::bottom, 24.0, 232.0, true);
            out.settings.ocConfiguration = EquipmentConfiguration::backmount;
            cave.twinset = VizuTwinset::unspecified;
        } else {
            cylinders.emplace_back(twinID, gas, GasRole::bottom, 11.1, 207.0, true);
            cylinders.emplace_back(sideID2, gas, GasRole::bottom, 11.1, 207.0, true);
            out.settings.ocConfiguration = EquipmentConfiguration::sidemount;
            cave.twinset.reset();
        }
        cylinders.insert(cylinders.end(), rest.begin(), rest.end());
        rest = std::move(cylinders);
    }
    out.cylinders = std::move(rest);
    out.vizu.emplace(std::move(cave));
    return out;
}

std::string cylinderName(const PlanInput& input, std::size_t index) {
    const Cylinder& c = input.cylinders.at(index);
    if (input.vizu) {
        const std::string id = c.id.lowercaseText();
        const auto& stages = input.vizu->stages;
        for (std::size_t k = 0; k < stages.size(); ++k) {
            if (lowerCased(stages[k].cylinderId) == id) {
                return Vizu::stageLabel(input, *input.vizu, static_cast<std::int64_t>(k)) +
                       " \u00B7 " + c.gas.name();
            }
        }
    }
    return sizeFigure(c.volumeL, c.sizePressureBar()) + " " +
           Units::label(UnitQuantity::gasVolume) + " \u00B7 " + c.gas.name();
}

namespace detail {

void settleCylinders(Work& w) {
    const Options& o = w.options;
    std::optional<Gas> primary = firstBottomGas(w.input.cylinders);
    if (o.primaries != VizuPrimaries::keep) {
        if (const auto gas = primaryGasFor(w.input)) {
            for (auto& c : w.input.cylinders) {
                if (isPrimary(c)) {
                    c.gas = *gas;
                }
            }
            primary = gas;
        }
    }
    if (!o.proposeStages) {
        return;
    }
    const PlanInput advised = withAppliedDepths(w.input);
    // The layout the cave screen advises for this plan; its drops then move back to landmarks.
    VizuStageAdvisor::StageAdvice advice =
        VizuAdviceCheck::advise(advised, std::nullopt, std::nullopt, std::nullopt).advice;
    if (advice.error) {
        w.adviceError = advice.error;
        return;
    }
    const VizuPlan& cave = *w.input.vizu;
    std::vector<std::optional<std::string>> marks;
    double lastDrop = 0;
    for (auto& proposal : advice.proposals) {
        const Landmark* found = nullptr;
        for (auto it = w.marks.rbegin(); it != w.marks.rend(); ++it) {
            if (it->atM <= proposal.distanceM + 1e-6 && it->atM > lastDrop + 1e-6 &&
                !inZone(cave, it->atM)) {
                found = &*it;
                break;
            }
        }
        if (found) {
            proposal.distanceM = oneDecimal(found->atM);
            proposal.depthM = VizuEdit::depthAt(*advised.vizu, found->atM);
            marks.emplace_back(found->kind);
            lastDrop = proposal.distanceM;
            continue;
        }
        marks.emplace_back(std::nullopt);
        lastDrop = proposal.distanceM;
        const auto [qx, qy] = coordinates(w.route, proposal.distanceM);
        w.questions.push_back(Question{
            .id = "stage:" + std::to_string(proposal.index),
            .kind = "stage",
            .x = qx,
            .y = qy,
            .text = text("Q_STAGE_NO_MARK", "S" + std::to_string(proposal.index + 1),
                         VizuFormat::metres(proposal.distanceM)),
            .confidence = 0.5,
            .options = {"OPT_ACCEPT"},
            .atM = proposal.distanceM,
        });
    }

    const auto n = static_cast<std::int64_t>(advice.proposals.size());
    if (w.cap < n) {
        w.warnings.push_back(text("W_STAGE_CAP", n, w.cap));
        const auto fixed = std::vector<StageSize>(static_cast<std::size_t>(w.cap),
                                                  StageSize{o.stageVolumeL, o.stageFillBar});
        const double reach =
            VizuStageAdvisor::advise(advised, std::nullopt, fixed).fixedReachM.value_or(0);
        const auto& x = w.route.x;
        for (std::size_t i = std::min(w.route.stations.size(), x.size()); i-- > 1;) {
            if (x[i] <= reach + 1e-6 && i - 1 < w.route.steps.size() &&
                w.route.steps[i - 1].leg.kind == VizuLegKind::line) {
                const VizuStation& s = w.route.stations[i];
                const double at = oneDecimal(x[i]);
                w.questions.push_back(Question{
                    .id = "cap:target",
                    .kind = "capTarget",
                    .x = s.x,
                    .y = s.y,
                    .text = text("Q_CAP_TARGET", w.cap, VizuFormat::metres(at)),
                    .confidence = 0.5,
                    .options = {"OPT_MOVE_TARGET", "OPT_KEEP"},
                    .changesRoute = true,
                    .atM = at,
                });
                break;
            }
        }
    }

    w.input = VizuStageAdvisor::applyAll(advice, w.input);

    std::vector<StageOffer> offers;
    offers.reserve(advice.proposals.size());
    for (std::size_t i = 0; i < advice.proposals.size(); ++i) {
        const auto& p = advice.proposals[i];
        StageOffer offer{.label = "S" + std::to_string(p.index + 1),
                         .volumeL = p.size.volumeL,
                         .fillBar = p.size.fillBar,
                         .gas = p.gas.name(),
                         .dropM = p.distanceM,
                         .ruleBar = oneDecimal(p.ruleBar),
                         .landmark = marks[i]};
        offer.text = text("CYL_STAGE", offer.label, sizeFigure(p.size.volumeL, p.size.fillBar),
                          offer.gas, VizuFormat::metres(p.distanceM));
        if (offer.landmark) {
            offer.text += text("CYL_STAGE_MARK", markText(*offer.landmark));
        }
        offers.push_back(std::move(offer));
    }

    Cylinders summary;
    summary.primaries = o.primaries;
    summary.primaryText = text(primaryKey(o.primaries));
    if (primary) {
        summary.primaryText += " \u00B7 " + primary->name();
    }
    summary.rule = text("CYL_RULE", stageRuleText(o.stageRule),
                        text(o.turnRule == TurnRule::quarter ? "TURN_QUARTER" : "TURN_THIRDS"));
    if (offers.empty()) {
        summary.text = text(advice.reachesTarget ? "CYL_NONE" : "CYL_SHORT");
    } else if (advice.reachesTarget) {
        for (std::size_t i = 0; i < offers.size(); ++i) {
            summary.text += (i == 0 ? "" : "; ") + offers[i].text;
        }
    } else {
        summary.text = text("CYL_SHORT");
    }
    summary.reachesTarget = advice.reachesTarget;
    summary.primaryGas = primary ? primary->name() : std::string();
    summary.needed = static_cast<std::int64_t>(offers.size());
    summary.cap = w.cap;
    summary.stages = std::move(offers);
    w.cylinders = std::move(summary);
}

} // namespace detail

} // namespace ostrakel::VizuRoutePlans
