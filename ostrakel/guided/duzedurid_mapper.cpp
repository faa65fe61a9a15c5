// From a guided tree and its run context to the planner's input.
#include "ostrakel/guided/duzedurid_mapper.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DuzeduridMapper {

namespace {

/// Minutes of travel to a level: the depth over the descent rate (the ascent rate for a
/// negative depth); none for a rate that cannot divide.
double travelMinutes(double depth, const PlanSettings& s) {
    const double rate = depth < 0 ? s.ascentRate : s.descentRate;
    if (!std::isfinite(rate) || rate <= 0 || !std::isfinite(depth)) {
        return 0;
    }
    return std::fabs(depth) / rate;
}

std::optional<PlanInput> freshProposal(const PlanInput& x, const DuzeduridContext& context) {
    // The interview's diluent stays whatever the proposal offers for the loop: the bailout is
    // proposed against the diluent the plan will breathe.
    std::optional<Gas> diluent;
    const auto own = std::find_if(x.cylinders.begin(), x.cylinders.end(), [](const Cylinder& c) {
        return c.enabled && c.role == GasRole::diluent;
    });
    if (x.isCCR() && own != x.cylinders.end()) {
        diluent = own->gas;
    }
    if (const auto mixes = AgencyStandards::fixedMixes(x)) {
        if (auto proposed = GasProposal::fresh(x, context.caps, mixes, diluent)) {
            return proposed;
        }
    }
    return GasProposal::fresh(x, context.caps, std::nullopt, diluent);
}

void pointLevels(PlanInput& p, std::int64_t index) {
    for (auto& level : p.levels) {
        level.cylinderIndex = index;
    }
}

/// The cylinders of a plan of the other breathing mode, made fit for this one: a rebreather
/// plan keeps its own diluent and takes the other plan's gases as bailout; an open-circuit plan
/// never breathes a diluent and takes rebreather bailout gases as bottom and deco gases.
void takeCylinders(PlanInput& p, const PlanInput& last) {
    const bool ccr = p.settings.mode == BreathingMode::ccr;
    const bool lastCcr = last.settings.mode == BreathingMode::ccr;
    if (ccr == lastCcr) {
        p.cylinders = last.cylinders;
        pointLevels(p, last.levels.empty() ? 0 : last.levels.front().cylinderIndex);
        return;
    }
    std::vector<Cylinder> cylinders;
    if (ccr) {
        const auto diluent =
            std::find_if(p.cylinders.begin(), p.cylinders.end(),
                         [](const Cylinder& c) { return c.role == GasRole::diluent; });
        if (diluent != p.cylinders.end()) {
            cylinders.push_back(*diluent);
        }
        for (auto c : last.cylinders) {
            if (c.role == GasRole::bottom) {
                c.role = GasRole::bailout;
            }
            cylinders.push_back(std::move(c));
        }
        p.cylinders = std::move(cylinders);
        pointLevels(p,
                    p.cylinders.empty() || p.cylinders.front().role != GasRole::diluent ? -1 : 0);
        return;
    }
    bool bottomMade = false;
    for (auto c : last.cylinders) {
        if (c.role == GasRole::diluent) {
            continue;
        }
        if (c.role == GasRole::bailout) {
            c.role = !bottomMade && !c.switchPpO2 ? GasRole::bottom : GasRole::deco;
        }
        bottomMade = bottomMade || c.role == GasRole::bottom;
        cylinders.push_back(std::move(c));
    }
    p.cylinders = std::move(cylinders);
    const auto bottom = std::find_if(p.cylinders.begin(), p.cylinders.end(),
                                     [](const Cylinder& c) { return c.role == GasRole::bottom; });
    pointLevels(p, bottom == p.cylinders.end()
                       ? -1
                       : static_cast<std::int64_t>(bottom - p.cylinders.begin()));
}

} // namespace

std::string gasId(const ModeTree& tree, const PlanInput& input, std::int64_t index) {
    if (auto id = cylinderId(tree, input, index)) {
        return *id;
    }
    return "#" + std::to_string(index);
}

std::optional<std::string> cylinderId(const ModeTree& tree, const PlanInput& input,
                                      std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(input.cylinders.size())) {
        return std::nullopt;
    }
    if (tree.mode == ProvMode::rec) {
        return "duzedurid-rec";
    }
    return "duzedurid-c" + std::to_string(index);
}

std::optional<Gas> parseGas(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return GasInput::parse(*text);
}

bool isBailoutCylinder(const PlanInput& input, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(input.cylinders.size())) {
        return false;
    }
    const auto role = input.cylinders[static_cast<std::size_t>(index)].role;
    return role == GasRole::bailout || role == GasRole::deco;
}

DecoModel model(const ModeTree& tree, const PlanSettings& defaults) {
    if (tree.answers.algorithm == "vpm") {
        const auto* vpm = defaults.model.vpm();
        return DecoModel::vpmB(vpm ? vpm->conservatism : 2);
    }
    return DecoModel::buhlmannGF(tree.answers.gfLow, tree.answers.gfHigh);
}

PlanSettings settings(const ModeTree& tree, const DuzeduridContext& context) {
    const auto& a = tree.answers;
    PlanSettings s = context.settings;
    s.model = model(tree, context.settings);
    if (a.sacBottom) {
        s.sacBottom = *a.sacBottom;
    }
    if (a.sacDeco) {
        s.sacDeco = *a.sacDeco;
    }
    for (const auto& [answer, setting] :
         {std::pair{&a.sacBottomFactor, &s.sacBottomFactor},
          std::pair{&a.sacDecoFactor, &s.sacDecoFactor},
          std::pair{&a.sacBottomCalc, &s.sacBottomCalc}, std::pair{&a.sacDecoCalc, &s.sacDecoCalc},
          std::pair{&a.bailoutSac, &s.bailoutSAC}}) {
        if (*answer) {
            *setting = *answer;
        }
    }
    if (a.reserveBar) {
        s.reserveBar = *a.reserveBar;
    }
    if (a.ppO2Bottom) {
        s.bottomPpO2Max = *a.ppO2Bottom;
    }
    if (a.ppO2Deco) {
        s.decoSwitchPpO2 = *a.ppO2Deco;
    }
    if (tree.mode != ProvMode::rec) {
        s.lastStopDepth = a.lastStop;
    }
    const auto kept = context.kept.find(tree.mode);
    if (kept != context.kept.end()) {
        // Every figure a change of units restates as a round default stays the saved plan's.
        const auto& k = kept->second.settings;
        s.endLimit = k.endLimit;
        s.descentRate = k.descentRate;
        s.ascentRate = k.ascentRate;
        s.descentSwitchDepth = k.descentSwitchDepth;
        s.ascentSwitchDepth = k.ascentSwitchDepth;
        if (!a.reserveBar) {
            s.reserveBar = k.reserveBar;
        }
        s.ccrO2CylinderBar = k.ccrO2CylinderBar;
    } else if (Units::system() == UnitSystem::imperial &&
               std::fabs(s.endLimit - PlanSettings{}.endLimit) < 1e-9) {
        // The untouched END limit is the imperial round figure in feet, as the depths typed
        // against it are: 30 m is 98.4 ft, and a 100 ft dive on nitrox would be offered a trimix
        // for it.
        const double feet = Units::display(s.endLimit, UnitQuantity::depth);
        s.endLimit = Units::metricFromDisplay(std::round(feet / 10) * 10, UnitQuantity::depth);
    }
    s.scr = std::nullopt;
    if (!Duzedurid::isCcr(tree.mode, a)) {
        s.mode = BreathingMode::oc;
        return s;
    }
    static const double sampleSetpoint = PlanInput::sampleCCR().settings.bottomSetpoint;
    const double setpoint = a.setpointHigh.value_or(sampleSetpoint);
    s.bottomSetpoint = setpoint;
    s.decoSetpoint = setpoint;
    const double descent = a.spDescentDepth.value_or(12);
    // Unanswered, the switch comes after the last stop: at it, the whole stop would be planned
    // on the low setpoint.
    const double afterLastStop =
        std::clamp(s.lastStopDepth - s.stopIncrement, 0.0, DuzeduridCcr::ascentDefault);
    // A switch answered at the last stop is made on leaving it, as a diver reads it: the planner
    // would otherwise hold that whole stop, its longest, on the low setpoint.
    const double ascent =
        DuzeduridCcr::ascentSwitchPlace(a) == DuzeduridCcr::SwitchPlace::atLastStop
            ? afterLastStop
            : a.spAscentDepth.value_or(afterLastStop);
    s.mode = BreathingMode::ccr;
    s.setpointByDepth = a.depth >= descent && tree.mode != ProvMode::vizu && descent > ascent;
    if (a.setpointLow) {
        s.descentLowSetpoint = *a.setpointLow;
        s.ascentLowSetpoint = *a.setpointLow;
    }
    s.descentSwitchDepth = descent;
    s.ascentSwitchDepth = ascent;
    if (a.o2VolumeL) {
        s.ccrO2CylinderL = *a.o2VolumeL;
    }
    if (a.o2Bar) {
        s.ccrO2CylinderBar = *a.o2Bar;
    }
    return s;
}

DiveEnvironment env(const TreeAnswers& answers, const DiveEnvironment& defaults) {
    const double altitude = answers.altitudeM.value_or(defaults.altitudeM());
    auto water = defaults.water();
    auto density = defaults.waterDensity();
    auto stated = defaults.stated();
    if (answers.water) {
        if (const auto chosen = waterTypeFromString(*answers.water)) {
            if (*chosen != water) {
                density = std::nullopt;
            }
            water = *chosen;
            // The diver answered: the planner takes the water as chosen, not as an assumption
            // to confirm.
            stated = true;
        }
    }
    return DiveEnvironment::fromStored(altitude, water, density, stated);
}

PlanInput base(const ModeTree& tree, const DuzeduridContext& context) {
    const auto& a = tree.answers;
    PlanInput p = tree.mode == ProvMode::rec       ? PlanInput::sampleRec()
                  : Duzedurid::isCcr(tree.mode, a) ? PlanInput::sampleCCR()
                                                   : PlanInput::sampleTech();
    p.name.clear();
    p.savedAt = Date::fromSecondsSince1970(0);
    p.env = env(a, context.env);
    p.settings = settings(tree, context);
    if (p.cylinders.size() > 1) {
        p.cylinders.erase(p.cylinders.begin() + 1, p.cylinders.end());
    }
    p.levels = {
        DiveLevel(context.newId(), a.depth, a.time + travelMinutes(a.depth, p.settings), 0)};
    p.siteId = a.site;
    p.previous = a.repetitive ? context.previous : std::nullopt;
    return p;
}

std::optional<PlanInput> proposal(const PlanInput& b, CalcPick pick,
                                  const DuzeduridContext& context) {
    switch (pick) {
    case CalcPick::min:
    case CalcPick::optimal:
        return freshProposal(b, context);
    case CalcPick::reserve: {
        auto harder = b;
        auto& s = harder.settings;
        s.sacBottom *= reserveSacFactor;
        s.sacDeco *= reserveSacFactor;
        for (auto* rate : {&s.sacBottomCalc, &s.sacDecoCalc, &s.bailoutSAC}) {
            if (*rate) {
                **rate *= reserveSacFactor;
            }
        }
        auto proposed = freshProposal(harder, context);
        if (!proposed) {
            return std::nullopt;
        }
        auto& out = proposed->settings;
        out.sacBottom = b.settings.sacBottom;
        out.sacDeco = b.settings.sacDeco;
        out.sacBottomCalc = b.settings.sacBottomCalc;
        out.sacDecoCalc = b.settings.sacDecoCalc;
        out.bailoutSAC = b.settings.bailoutSAC;
        return proposed;
    }
    }
    return std::nullopt;
}

std::optional<PlanInput> lastPlanOf(const ModeTree& tree, const DuzeduridContext& context) {
    const auto memory = tree.answers.memory(GasBranch::last);
    if (memory.lastPlanId && context.lastPlan) {
        if (auto plan = context.lastPlan(*memory.lastPlanId)) {
            return plan;
        }
    }
    return context.lastOfMode ? context.lastOfMode(tree.mode) : std::nullopt;
}

std::pair<double, double> defaultRoute(const TreeAnswers& a) {
    const double entry = std::min(a.depth, vizuEntryMaxM);
    // Half the bottom time swum at 15 m/min, to the nearest 10 m; a huge time stays finite.
    const double tens = std::floor(a.time * 15 * 0.5 / 10 + 0.5);
    const double penetration = std::isfinite(tens) ? std::max(tens * 10, 10.0) : 10.0;
    return {entry, penetration};
}

std::pair<double, double> route(const TreeAnswers& a) {
    auto [entry, penetration] = defaultRoute(a);
    if (a.routeOn) {
        if (a.routeEntry) {
            entry = std::min(a.depth, *a.routeEntry);
        }
        if (a.routePenetration) {
            penetration = *a.routePenetration;
        }
    }
    return {entry, penetration};
}

bool routeSetsTime(const ModeTree& tree) {
    return tree.mode == ProvMode::vizu && tree.answers.effectivePenetration().has_value();
}

namespace {

/// A saved plan's cylinder keeps its fill where the mapping gave it only the round fill of the
/// units: the same cylinder (gas, role, size) in the same place is the one the diver filled.
void keepSavedFills(PlanInput& p, const ModeTree& tree, const DuzeduridContext& context) {
    const auto kept = context.kept.find(tree.mode);
    if (kept == context.kept.end()) {
        return;
    }
    const double roundFill = Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure);
    const auto& saved = kept->second.cylinders;
    for (std::size_t i = 0; i < std::min(p.cylinders.size(), saved.size()); ++i) {
        Cylinder& c = p.cylinders[i];
        const Cylinder& was = saved[i];
        if (std::fabs(c.startPressureBar - roundFill) < 1e-9 && c.gas == was.gas &&
            c.role == was.role && c.volumeL == was.volumeL) {
            c.startPressureBar = was.startPressureBar;
        }
    }
}

} // namespace

PlanInput proposalBase(const ModeTree& tree, const DuzeduridContext& context) {
    PlanInput p = base(tree, context);
    if (tree.mode == ProvMode::vizu) {
        const auto [entry, penetration] = route(tree.answers);
        p = VizuEdit::simple(p, entry, tree.answers.depth, penetration);
    }
    return p;
}

double recFillBar(const ModeTree& tree, const DuzeduridContext& context) {
    if (const auto kept = context.kept.find(tree.mode);
        kept != context.kept.end() && !kept->second.cylinders.empty()) {
        return kept->second.cylinders.front().startPressureBar;
    }
    // Nobody chose the fill of a new plan: it is the round fill of the diver's units, as named.
    return Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure);
}

std::pair<double, double> ppO2Limits(const ModeTree& tree, const DuzeduridContext& context) {
    const auto s = settings(tree, context);
    return {s.bottomPpO2Max, s.decoSwitchPpO2};
}

MappedInput mapped(const ModeTree& tree, const DuzeduridContext& context) {
    const auto& a = tree.answers;
    MappedInput out{proposalBase(tree, context)};
    out.unreadable = unreadableAnswers(tree, recFillBar(tree, context));
    PlanInput& p = out.input;
    if (tree.mode == ProvMode::rec) {
        auto cylinder = PlanInput::sampleRec().cylinders.front();
        cylinder.startPressureBar = recFillBar(tree, context);
        if (const auto gas = parseGas(a.recGas)) {
            cylinder.gas = *gas;
        }
        if (a.recCylinder) {
            std::string text = *a.recCylinder;
            std::replace(text.begin(), text.end(), ',', '.');
            // "nan" and "inf" read as numbers but make no cylinder.
            if (const auto volume = parseDouble(text); volume && std::isfinite(*volume)) {
                cylinder.volumeL = *volume;
            }
        }
        p.cylinders = {cylinder};
        pointLevels(p, 0);
        p.settings.gasSetProposed = std::nullopt;
        return out;
    }
    std::vector<std::string> stageIds;
    switch (a.branch.value_or(GasBranch::manual)) {
    case GasBranch::calc:
        if (auto proposed = proposal(p, a.memory(GasBranch::calc).calcPick, context)) {
            p = std::move(*proposed);
        }
        break;
    case GasBranch::last:
        if (const auto last = lastPlanOf(tree, context)) {
            takeCylinders(p, *last);
            p.settings.gasSetProposed = std::nullopt;
        } else if (auto proposed = freshProposal(p, context)) {
            p = std::move(*proposed);
        }
        break;
    case GasBranch::manual:
        if (const auto rows = a.memory(GasBranch::manual).manual) {
            auto m = manualMapping(p, *rows, tree.mode == ProvMode::vizu, context.newId);
            p = std::move(m.input);
            stageIds = std::move(m.stageIds);
            out.rowCylinders = std::move(m.rowCylinders);
        } else if (auto proposed = freshProposal(p, context)) {
            p = std::move(*proposed);
        }
        break;
    }
    keepSavedFills(p, tree, context);
    return finishMapping(tree, context, std::move(out), stageIds);
}

namespace {

/// Whether the cylinder `id` may be breathed down to `depthM` within the plan's bottom ppO₂.
bool breathableTo(const PlanInput& input, std::string_view id, double depthM) {
    const auto cylinder = std::ranges::find_if(
        input.cylinders, [id](const Cylinder& c) { return c.id.lowercaseText() == id; });
    return cylinder != input.cylinders.end() &&
           GasTools::mod(cylinder->gas, input.settings.bottomPpO2Max, input.env) + 1e-9 >= depthM;
}

/// `input` with the stages `ids` (in the order they are breathed) dropped where their stage rule
/// leaves them, as the stage advice would place them. Without a drop a stage is only carried,
/// so each is left on the line where its share of the way in runs out: a drop at the line's far
/// end had the diver breathe it the whole dive and never touch the back gas. Stages the line
/// cannot place (too small to get past the entry) stay carried.
PlanInput withStageDrops(PlanInput input, const std::vector<std::string>& ids) {
    if (ids.empty() || !input.vizu || input.vizu->points.size() < 2) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    const PlanSettings& s = input.settings;
    const VizuStageAdvisor::InProfile profile(input, cave, s.bottomCalcOf(s.sacBottom));
    std::vector<const Cylinder*> cylinders;
    std::vector<StageSize> sizes;
    for (const auto& id : ids) {
        const auto cylinder = std::ranges::find_if(
            input.cylinders, [&id](const Cylinder& c) { return c.id.lowercaseText() == id; });
        if (cylinder == input.cylinders.end()) {
            break;
        }
        cylinders.push_back(&*cylinder);
        sizes.push_back(StageSize{cylinder->volumeL, cylinder->startPressureBar});
    }
    // Only the drops are read here; the back gas's reach does not move them.
    std::optional<VizuStageAdvisor::Layout> laid;
    while (!sizes.empty() && !laid) {
        laid = VizuStageAdvisor::layout(profile, cave, sizes, cave.stageRule, 0);
        if (!laid) {
            sizes.pop_back();
        }
    }
    if (!laid) {
        return input;
    }
    std::vector<VizuStageAdvisor::Proposal> proposals;
    for (std::size_t i = 0; i < laid->drops.size(); ++i) {
        const Cylinder& cylinder = *cylinders[i];
        VizuStageAdvisor::Proposal proposal;
        proposal.index = static_cast<std::int64_t>(i);
        proposal.size = sizes[i];
        proposal.gas = cylinder.gas;
        proposal.role = cylinder.role;
        proposal.distanceM = laid->drops[i];
        proposal.depthM = VizuStageAdvisor::depthAt(cave, laid->drops[i]);
        proposal.replacesCylinderId = ids[i];
        proposals.push_back(std::move(proposal));
    }
    for (const auto& proposal : proposals) {
        input = VizuStageAdvisor::apply(proposal, input, false);
    }
    return input;
}
} // namespace

MappedInput finishMapping(const ModeTree& tree, const DuzeduridContext& context, MappedInput out,
                          const std::vector<std::string>& stageIds) {
    const auto& a = tree.answers;
    PlanInput& p = out.input;
    if (p.settings.mode == BreathingMode::ccr) {
        const auto gas = parseGas(a.diluent);
        for (auto& c : p.cylinders) {
            if (c.role != GasRole::diluent) {
                continue;
            }
            if (gas) {
                c.gas = *gas;
            }
            if (a.diluentVolumeL) {
                c.volumeL = *a.diluentVolumeL;
            }
            c.analysisO2 = a.diluentO2;
            c.analysisHe = a.diluentHe;
        }
    }
    if (tree.mode == ProvMode::vizu) {
        const auto [entry, penetration] = route(a);
        p.vizu = std::nullopt;
        p = VizuEdit::simple(p, entry, a.depth, penetration);
        if (p.vizu) {
            auto& cave = p.vizu.mutate();
            cave.turnRule = a.gasRule;
            cave.turnFraction = a.gasRule == TurnRule::custom
                                    ? std::optional<double>(a.turnFraction.value_or(1.0 / 3.0))
                                    : std::nullopt;
            if (context.team && context.team->size() >= 2) {
                std::vector<VizuDiver> divers;
                for (const auto& member : *context.team) {
                    VizuDiver diver;
                    diver.id = member.id;
                    diver.name = member.name;
                    diver.sacLpm = member.sacLpm;
                    diver.cylinders = member.cylinders;
                    divers.push_back(std::move(diver));
                }
                cave.team = std::move(divers);
            } else {
                cave.team = std::nullopt;
            }
            double deepestM = 0;
            for (const auto& point : cave.points) {
                deepestM = std::max(deepestM, point.depthM);
            }
            std::vector<std::string> breathed;
            for (const auto& id : stageIds) {
                p = VizuEdit::setStage(p, id, true, std::nullopt);
                if (breathableTo(p, id, deepestM)) {
                    breathed.push_back(id);
                }
            }
            p = withStageDrops(p, breathed);
        }
    }
    if (const auto found = context.bailoutChoices.find(tree.mode);
        found != context.bailoutChoices.end()) {
        const auto& choice = found->second;
        if (choice.way && p.settings.mode == BreathingMode::ccr) {
            switch (*choice.way) {
            case BailoutWay::turn:
                p.settings.bailoutTurnPoint = true;
                p.settings.bailoutExitMode = std::nullopt;
                break;
            case BailoutWay::retrace:
                p.settings.bailoutExitMode = "retrace";
                p.settings.bailoutTurnPoint = std::nullopt;
                break;
            case BailoutWay::automatic:
                p.settings.bailoutExitMode = p.levels.size() < 2 ? "free" : "retrace";
                p.settings.bailoutTurnPoint = std::nullopt;
                break;
            }
        }
        if (choice.delay) {
            p.settings.bailoutDelayMinutes = *choice.delay;
        }
    }
    return out;
}

PlanInput input(const ModeTree& tree, const DuzeduridContext& context) {
    return mapped(tree, context).input;
}

std::size_t runKey(const ModeTree& tree, const DuzeduridContext& context) {
    // The mapping draws random identifiers (cylinders, the cave line's points), so the key is
    // made of what the mapping and the run read, not of the input they make.
    const auto& a = tree.answers;
    std::size_t seed = std::hash<std::string_view>{}(rawValue(tree.mode));
    hashCombine(seed, std::hash<TreeAnswers>{}(a));
    hashCombine(seed, std::hash<PlanSettings>{}(context.settings));
    hashCombine(seed, std::hash<DiveEnvironment>{}(context.env));
    hashOptional(seed, context.caps);
    if (const auto found = context.bailoutChoices.find(tree.mode);
        found != context.bailoutChoices.end()) {
        hashCombine(seed,
                    found->second.way ? 1u + static_cast<std::size_t>(*found->second.way) : 0u);
        hashOptionalDouble(seed, found->second.delay);
    }
    hashCombine(seed, context.team ? 1u + context.team->size() : 0u);
    if (context.team) {
        for (const auto& member : *context.team) {
            hashCombine(seed, std::hash<TeamMember>{}(member));
        }
    }
    if (a.repetitive) {
        hashOptional(seed, context.previous);
    }
    if (tree.mode != ProvMode::rec && a.branch == GasBranch::last) {
        if (const auto last = lastPlanOf(tree, context)) {
            hashCombine(seed, last->settings.mode == BreathingMode::ccr ? 2u : 1u);
            for (auto cylinder : last->cylinders) {
                cylinder.id = Uuid{};
                hashCombine(seed, std::hash<Cylinder>{}(cylinder));
            }
            hashCombine(seed, last->levels.empty()
                                  ? 0u
                                  : std::hash<std::int64_t>{}(last->levels.front().cylinderIndex));
        }
    }
    hashCombine(seed, context.vizuCertMissing ? 1u : 0u);
    return seed;
}

} // namespace ostrakel::DuzeduridMapper
