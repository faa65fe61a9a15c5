#include "ostrakel/cave/nav/vizu_rule_presets.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuRules {

namespace {

using L = VizuRuleLevel;
using P = VizuRulePreset;

std::vector<Spec> buildSpecs() {
    const auto row = [](P preset, std::vector<L> levels, double share, TextId source) {
        Spec s;
        s.preset = preset;
        s.levels = std::move(levels);
        s.share = share;
        s.source = source;
        return s;
    };
    const L all[] = {L::cavern, L::intro, L::fullVizu, L::techVizu, L::ccrVizu};
    std::vector<Spec> t;
    using namespace VizuProfileText;
    Spec s = row(P::nssCavern, {L::cavern}, 1.0 / 3.0, srcNssCavern);
    s.capL = 1150, s.minStartL = 1150, s.maxPenetrationM = 60, s.maxDepthM = 30;
    s.noDeco = true, s.noRestrictions = true;
    t.push_back(s);
    s = row(P::nssApprentice, {L::intro}, 1.0 / 3.0, srcNssApprentice);
    s.capL = 1400, s.minStartL = 2100, s.maxPenetrationM = 300, s.maxDepthM = 30;
    s.noStages = true, s.noDeco = true;
    t.push_back(s);
    s = row(P::nssVizu, {L::fullVizu}, 1.0 / 3.0, srcNssVizu);
    s.minStartL = 2100, s.maxDepthM = 40;
    t.push_back(s);
    t.push_back(row(P::nssStage, {L::techVizu}, 1.0 / 3.0, srcNssStage));
    s = row(P::nssCcr, {L::ccrVizu}, 1.0 / 3.0, srcNssCcr);
    s.ccr = true, s.bailoutMargin = 1.5, s.bailoutSac = 21.25, s.exitSpeed = 10;
    s.minBailoutL = 3400, s.maxSetpoint = 1.3;
    t.push_back(s);
    s = row(P::tdiIntro, {L::intro}, 1.0 / 6.0, srcTdiIntro);
    s.singleShare = 1.0 / 3.0, s.maxDepthM = 40, s.noDeco = true, s.noRestrictions = true;
    t.push_back(s);
    s = row(P::tdiFullVizu, {L::fullVizu}, 1.0 / 3.0, srcTdiFull);
    s.maxDepthM = 40, s.turnLimit = true, s.verified = false;
    t.push_back(s);
    s = row(P::utd, {L::intro, L::fullVizu, L::techVizu}, 1.0 / 3.0, srcUtd);
    s.rockBottom = true, s.interpretation = true;
    t.push_back(s);
    s = row(P::gueVizu1, {L::intro}, 2.0 / 9.0, srcGueVizu1);
    s.minStartL = 2800, s.maxDepthM = 30, s.turnLimit = true, s.interpretation = true;
    t.push_back(s);
    s = row(P::gueCcr, {L::ccrVizu}, 1.0 / 3.0, srcGueCcr);
    s.maxDepthM = 30, s.ccr = true, s.bailoutMargin = 1.0;
    t.push_back(s);
    t.push_back(row(P::practice, {std::begin(all), std::end(all)}, 1.0 / 3.0, srcPractice));
    return t;
}

std::string depthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

} // namespace

const std::vector<Spec>& specs() {
    static const std::vector<Spec> table = buildSpecs();
    return table;
}

const Spec& spec(VizuRulePreset preset) {
    return specs()[static_cast<std::size_t>(preset)];
}

std::vector<Spec> presets(std::optional<VizuRuleLevel> level) {
    std::vector<Spec> out;
    for (const auto& s : specs()) {
        if (!level || std::find(s.levels.begin(), s.levels.end(), *level) != s.levels.end()) {
            out.push_back(s);
        }
    }
    return out;
}

std::string levelName(VizuRuleLevel level) {
    return I18n::text(VizuProfileText::levelCavern + static_cast<int>(level));
}

std::string presetName(VizuRulePreset preset) {
    return I18n::text(VizuProfileText::presetNssCavern + static_cast<int>(preset));
}

std::string sourceLine(VizuRulePreset preset) {
    const Spec& s = spec(preset);
    std::string line = I18n::text(s.source);
    if (!s.verified) {
        line += " · " + I18n::text(VizuProfileText::unverified);
    }
    if (s.interpretation) {
        line += " · " + I18n::text(VizuProfileText::interpretation);
    }
    return line;
}

std::vector<Cylinder> backGas(const PlanInput& input, const VizuPlan& cave) {
    const GasRole role = input.isCCR() ? GasRole::bailout : GasRole::bottom;
    std::vector<Cylinder> out;
    for (const auto& cylinder : input.cylinders) {
        const std::string id = cylinder.id.text();
        const bool stage = std::any_of(cave.stages.begin(), cave.stages.end(), [&](const auto& s) {
            return detail::sameIdText(s.cylinderId, id);
        });
        if (cylinder.enabled && cylinder.role == role && !stage) {
            out.push_back(cylinder);
        }
    }
    return out;
}

double startLitres(const PlanInput& input, const VizuPlan& cave) {
    double litres = 0;
    for (const auto& cylinder : backGas(input, cave)) {
        litres += cylinder.volumeL * cylinder.startPressureBar;
    }
    return litres;
}

double effectiveShare(const Spec& spec, const PlanInput& input, const VizuPlan& cave) {
    const std::vector<Cylinder> back = backGas(input, cave);
    double share = spec.share;
    if (back.size() == 1) {
        if (spec.singleShare && back.front().volumeL < 20) {
            share = *spec.singleShare;
        }
    } else if (back.empty() && spec.singleShare) {
        share = *spec.singleShare;
    }
    const double litres = startLitres(input, cave);
    if (spec.capL && litres > 0) {
        share = std::min(share, *spec.capL / litres);
    }
    return share <= 0.1 ? 0.1 : std::min(share, 0.5);
}

std::optional<double> planTurnShare(const PlanInput& input, const VizuPlan& cave) {
    if (const auto share = cave.turnShare()) {
        return share;
    }
    const std::vector<Cylinder> back = backGas(input, cave);
    if (back.empty() || back.front().startPressureBar <= 0) {
        return std::nullopt;
    }
    const double p = back.front().startPressureBar;
    return 1 - (0.5 * p + 15) / p;
}

std::optional<double> rockBottomBar(const PlanInput& input, const VizuPlan& cave) {
    double volume = 0;
    for (const auto& cylinder : backGas(input, cave)) {
        volume += cylinder.volumeL;
    }
    if (!(volume > 0)) {
        return 0.0;
    }
    const PlanSettings& s = input.settings;
    // A zero or negative rate would make the ascent endless; the reserve is then unknown.
    if (!std::isfinite(s.ascentRate) || !(s.ascentRate > 0)) {
        return std::nullopt;
    }
    double deepest = 0;
    for (const auto& point : cave.points) {
        deepest = std::max(deepest, point.depthM);
    }
    const double surface = input.env.pressureAtDepth(0);
    const double bottom = input.env.pressureAtDepth(deepest);
    const double gas =
        (surface + bottom) / 2 * s.decoCalcOf(s.sacBottom) * std::max(deepest, 0.0) / s.ascentRate +
        bottom * s.calcSacBottom();
    const double bar = 10 * std::ceil(2 * gas / volume / 10 - 1e-9);
    if (!std::isfinite(bar)) {
        return std::nullopt;
    }
    return bar;
}

int navigationComplexity(const VizuPlan& cave) {
    if (cave.points.empty()) {
        return 0;
    }
    const double target = cave.points.back().distanceM;
    int count = 0;
    if (cave.nav) {
        for (const auto& jump : cave.nav->jumps) {
            if (jump.kind != VizuNavJumpKind::junction && jump.atM < target - 1e-6) {
                ++count;
            }
        }
    }
    if (cave.manualJumps) {
        for (const auto& jump : *cave.manualJumps) {
            const std::ptrdiff_t from = cave.pointIndex(jump.fromPointId);
            if (from >= 0 &&
                cave.points[static_cast<std::size_t>(from)].distanceM < target - 1e-6) {
                ++count;
            }
        }
    }
    return std::min(count, 2);
}

std::optional<VizuRuleLevel> levelFromCert(std::string_view name, bool ccr) {
    if (ccr) {
        if (name == "none") {
            return std::nullopt;
        }
        return VizuRuleLevel::ccrVizu;
    }
    if (name == "cavern") {
        return VizuRuleLevel::cavern;
    }
    if (name == "intro" || name == "apprentice") {
        return VizuRuleLevel::intro;
    }
    if (name == "full") {
        return VizuRuleLevel::fullVizu;
    }
    if (name == "technical") {
        return VizuRuleLevel::techVizu;
    }
    return std::nullopt;
}

PlanInput apply(const PlanInput& input, VizuRulePreset preset, std::optional<VizuRuleLevel> level) {
    if (!input.vizu) {
        return input;
    }
    const Spec& s = spec(preset);
    VizuPlan cave = *input.vizu;
    const double e = effectiveShare(s, input, cave);
    cave.turnFraction.reset();
    if (std::abs(e - 1.0 / 3.0) <= 1e-9) {
        cave.turnRule = TurnRule::thirds;
    } else if (std::abs(e - 0.25) <= 1e-9) {
        cave.turnRule = TurnRule::quarter;
    } else if (std::abs(e - 1.0 / 6.0) <= 1e-9) {
        cave.turnRule = TurnRule::sixth;
    } else {
        cave.turnRule = TurnRule::custom;
        cave.turnFraction = std::floor(e * 10000 + 0.5) / 10000;
    }
    if (!s.rockBottom) {
        cave.turnReserveBar = 0;
    } else if (const auto bar = rockBottomBar(input, *input.vizu)) {
        cave.turnReserveBar = *bar;
    }
    cave.stageRule = StageRule::thirds;
    if (s.ccr) {
        if (s.exitSpeed) {
            cave.swimSpeedMpm = std::min(cave.swimSpeedMpm, *s.exitSpeed);
        }
        if (!cave.bailout.swimRmv) {
            cave.bailout.swimRmv = s.bailoutSac;
        }
        if (s.bailoutMargin) {
            cave.bailout.margin = std::max(cave.bailout.margin, *s.bailoutMargin);
        }
        VizuCcrLimits limits = cave.ccr.value_or(VizuCcrLimits{});
        limits.scrubberShare = std::min(limits.scrubberShare, s.share);
        limits.o2Share = std::min(limits.o2Share, s.share);
        limits.diluentShare = std::min(limits.diluentShare, s.share);
        cave.ccr = limits;
    }
    cave.preset = preset;
    cave.level = level;
    return VizuEdit::recompiled(input, cave);
}

PlanInput apply(const PlanInput& input, VizuRulePreset preset) {
    if (!input.vizu) {
        return input;
    }
    return apply(input, preset, input.vizu->level);
}

PlanInput setLevel(const PlanInput& input, std::optional<VizuRuleLevel> level) {
    if (!input.vizu) {
        return input;
    }
    if (!level) {
        VizuPlan cave = *input.vizu;
        cave.preset.reset();
        cave.level.reset();
        return VizuEdit::recompiled(input, cave);
    }
    return apply(input, defaultPreset(*level, input, *input.vizu), level);
}

VizuRulePreset defaultPreset(VizuRuleLevel level, const PlanInput& input, const VizuPlan& cave) {
    std::optional<VizuRulePreset> best;
    double bestShare = 0;
    for (const auto& s : presets(level)) {
        if (s.ccr != input.isCCR() && s.preset != VizuRulePreset::practice) {
            continue;
        }
        const double share = effectiveShare(s, input, cave);
        if (!best || share < bestShare) {
            best = s.preset;
            bestShare = share;
        }
    }
    return best.value_or(VizuRulePreset::practice);
}

std::vector<std::string> levelIssues(const PlanInput& input, const PlanResult* plan) {
    std::vector<std::string> out;
    if (!input.vizu || !input.vizu->level) {
        return out;
    }
    using namespace VizuProfileText;
    const VizuPlan& cave = *input.vizu;
    const VizuRuleLevel level = *cave.level;
    const Spec& s = spec(cave.preset.value_or(defaultPreset(level, input, cave)));
    const std::string src = I18n::text(s.source);
    const std::string lvl = levelName(level);
    double deepest = 0;
    for (const auto& point : cave.points) {
        deepest = std::max(deepest, point.depthM);
    }
    const double litres = startLitres(input, cave);
    const double e = effectiveShare(s, input, cave);
    const auto percent = [](double x) { return static_cast<std::int64_t>(std::round(x * 100)); };
    if (s.maxDepthM && deepest > *s.maxDepthM + 1e-9) {
        out.push_back(I18n::text(limDepth, depthText(deepest), lvl, depthText(*s.maxDepthM), src));
    }
    if (const auto share = planTurnShare(input, cave);
        s.turnLimit && share && *share > e + 0.0001) {
        out.push_back(VizuExtraText::text("LIM_TURN", percent(*share), VizuFormat::ruleName(cave),
                                          lvl, percent(e), src));
    }
    if (s.maxPenetrationM && !cave.points.empty() &&
        cave.points.back().distanceM > *s.maxPenetrationM + 1e-9) {
        out.push_back(I18n::text(limPen, VizuFormat::metres(cave.points.back().distanceM), lvl,
                                 VizuFormat::metres(*s.maxPenetrationM), src));
    }
    if (s.minStartL && !s.ccr && litres < *s.minStartL - 1e-9) {
        out.push_back(I18n::text(limStart, Units::format(litres, UnitQuantity::gasVolume, 0), lvl,
                                 Units::format(*s.minStartL, UnitQuantity::gasVolume, 0), src));
    }
    if (s.minBailoutL && s.ccr && litres < *s.minBailoutL - 1e-9) {
        out.push_back(I18n::text(limBailout, Units::format(litres, UnitQuantity::gasVolume, 0), lvl,
                                 Units::format(*s.minBailoutL, UnitQuantity::gasVolume, 0), src));
    }
    if (s.noStages && std::any_of(cave.stages.begin(), cave.stages.end(), [&](const auto& stage) {
            return stage.dropPointId && cave.pointIndex(*stage.dropPointId) > 0;
        })) {
        out.push_back(I18n::text(limStages, lvl, src));
    }
    if (s.noDeco && plan && !plan->error &&
        std::any_of(plan->steps.begin(), plan->steps.end(),
                    [](const auto& step) { return step.kind == StepKind::stop; })) {
        out.push_back(I18n::text(limDeco, lvl, src));
    }
    if (s.noRestrictions && (!cave.stageZones.empty() ||
                             std::any_of(cave.points.begin(), cave.points.end(), [](const auto& p) {
                                 return p.kind == VizuPointKind::restriction;
                             }))) {
        out.push_back(I18n::text(limRestriction, lvl, src));
    }
    if (s.maxSetpoint && input.isCCR() && input.settings.bottomSetpoint > *s.maxSetpoint + 1e-9) {
        // A setpoint is a partial pressure, in bar in every unit system: no rewriting.
        const TextArg args[] = {
            I18n::localizeDecimal(VizuFormat::one(input.settings.bottomSetpoint, false)), lvl,
            I18n::localizeDecimal(VizuFormat::one(*s.maxSetpoint, false)), src};
        out.push_back(I18n::render(I18n::language(), limSetpoint, args, UnitSystem::metric));
    }
    if (s.ccr && cave.ccr && cave.ccr->mixedTeam && cave.bailout.margin < 1.999999999) {
        out.push_back(I18n::text(limMixed, src));
    }
    return out;
}

std::vector<std::string> levelIssues(const PlanInput& input, const Vizu::VizuResult& result) {
    return levelIssues(input, result.error ? nullptr : &result.plan);
}

} // namespace ostrakel::VizuRules
