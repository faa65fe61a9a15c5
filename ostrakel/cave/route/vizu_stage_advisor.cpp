// Stage advice: the plan checks, the open-circuit advice and its search over stage sizes.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/cave/route/vizu_stage_layout_internal.hpp"
#include "ostrakel/cave/route/vizu_stage_reserve.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ostrakel::VizuStageAdvisor {

namespace {

constexpr std::int64_t largestSearch = mostStages;

StageAdvice errorAdvice(std::string text) {
    StageAdvice advice;
    advice.error = std::move(text);
    return advice;
}

double turnPressureOf(const VizuPlan& vizu, double start) {
    const double r = vizu.turnReserveBar;
    switch (vizu.turnRule) {
    case TurnRule::thirds:
        return start - (start - r) / 3;
    case TurnRule::quarter:
        return start - (start - r) * 0.25;
    case TurnRule::sixth:
        return start - (start - r) / 6;
    case TurnRule::fifth:
        return start - (start - r) * 0.2;
    case TurnRule::custom:
        return vizu.turnFraction ? start - (start - r) * *vizu.turnFraction
                                 : start - (start - r) / 3;
    case TurnRule::halfPlus15:
        return start / 2 + 15;
    }
    return start - (start - r) / 3;
}

double totalVolume(const std::vector<StageSize>& sizes) {
    double sum = 0;
    for (const auto& s : sizes) {
        sum += s.volumeL;
    }
    return sum;
}

std::size_t distinctSizes(const std::vector<StageSize>& sizes) {
    std::vector<StageSize> seen;
    for (const auto& s : sizes) {
        if (std::find(seen.begin(), seen.end(), s) == seen.end()) {
            seen.push_back(s);
        }
    }
    return seen.size();
}

bool better(const std::vector<StageSize>& a, const std::vector<StageSize>& b) {
    const double va = totalVolume(a);
    const double vb = totalVolume(b);
    if (std::abs(va - vb) > 1e-9) {
        return va < vb;
    }
    return distinctSizes(a) < distinctSizes(b);
}

/// The stages of the plan dropped beyond the first point, in plan order.
std::vector<VizuStage> existingStages(const VizuPlan& vizu) {
    std::vector<VizuStage> out;
    for (const VizuStage& stage : vizu.stages) {
        if (stage.dropPointId && vizu.pointIndex(*stage.dropPointId) > 0) {
            out.push_back(stage);
        }
    }
    return out;
}

const Cylinder* cylinderNamed(const PlanInput& input, const std::string& id) {
    for (const Cylinder& c : input.cylinders) {
        if (VizuRoute::sameId(c.id, id)) {
            return &c;
        }
    }
    return nullptr;
}

/// The richest of three nitrox mixes that is leaner than the limits at the deepest point of
/// the stretch the stage is breathed on; the bottom gas when none fits.
std::pair<Gas, GasRole> stageGas(const InProfile& p, const Gas& bottom, double from, double to) {
    double z = std::max(p.depth(from), p.depth(to));
    for (const VizuPoint& point : p.pts) {
        if (point.distanceM > from && point.distanceM < to) {
            z = std::max(z, point.depthM);
        }
    }
    const PlanSettings& s = p.input.settings;
    const DiveEnvironment& env = p.input.env;
    const double ambient = env.pressureAtDepth(z);
    for (const double f : {0.50, 0.40, 0.36}) {
        const double narcotic = s.o2Narcotic ? 1.0 : std::max(0.0, 1 - f) / 0.79;
        const double end = std::max(0.0, env.depthAtPressure(narcotic * ambient));
        if (f > bottom.fO2 + 1e-9 && f * ambient <= s.bottomPpO2Max + 1e-9 &&
            end <= s.endLimit + 1e-9) {
            const double mod = env.depthAtPressure(s.decoSwitchPpO2 / f);
            const GasRole role =
                mod >= p.vizu.points.front().depthM - 1e-9 ? GasRole::deco : GasRole::bottom;
            return {Gas(f, 0), role};
        }
    }
    return {bottom, GasRole::bottom};
}

std::vector<Proposal> proposalsOf(const InProfile& p, const PlanInput& input, const Gas& bottom,
                                  const std::vector<VizuStage>& existing, const Layout& layout,
                                  const std::vector<StageSize>& sizes, const Margin& margin) {
    const VizuPlan& vizu = p.vizu;
    std::vector<Proposal> out;
    for (std::size_t i = 0; i < layout.drops.size() && i < sizes.size(); ++i) {
        const double prev = i == 0 ? 0.0 : layout.drops[i - 1];
        const double d = layout.drops[i];
        Proposal proposal;
        proposal.index = static_cast<std::int64_t>(i);
        proposal.size = sizes[i];
        const Cylinder* kept =
            i < existing.size() ? cylinderNamed(input, existing[i].cylinderId) : nullptr;
        if (kept) {
            proposal.gas = kept->gas;
            proposal.role = kept->role;
        } else {
            std::tie(proposal.gas, proposal.role) = stageGas(p, bottom, prev, d);
            // A stage dropped in the cave is breathed both ways and picked up on the way out:
            // a travel gas. As a deco gas the plan would leave it behind after breathing it in.
            if (margin.travel || d > 1e-6) {
                proposal.role = GasRole::bottom;
            }
        }
        proposal.distanceM = d;
        proposal.depthM = p.depth(d);
        // A stage dropped early is dropped at the pressure its share leaves, as the layout is.
        const double fill = sizes[i].fillBar;
        proposal.ruleBar =
            fill - (fill - ruleBar(vizu.stageRule, fill, vizu.turnReserveBar)) * margin.stage;
        proposal.planBar = layout.planBars[i];
        if (i < existing.size()) {
            proposal.replacesCylinderId = existing[i].cylinderId;
        }
        proposal.movedFromM = layout.moved[i];
        out.push_back(std::move(proposal));
    }
    return out;
}

void movedNotes(StageAdvice& advice) {
    for (const Proposal& proposal : advice.proposals) {
        if (proposal.movedFromM) {
            advice.notes.push_back(movedNote(proposal));
        }
    }
}

/// The advice cut back to the longest prefix of its proposals whose applied plan the cave
/// plan's validation accepts (point, stage and cylinder limits).
StageAdvice validated(StageAdvice advice, const PlanInput& input) {
    if (advice.error || advice.proposals.empty()) {
        return advice;
    }
    const std::size_t offered = advice.proposals.size();
    for (std::size_t k = offered + 1; k-- > 0;) {
        StageAdvice candidate = advice;
        candidate.proposals.resize(k);
        const PlanInput applied = applyAll(candidate, input);
        if (!applied.vizu || applied.vizu->validationError()) {
            continue;
        }
        if (k == offered) {
            return advice;
        }
        advice.proposals.resize(k);
        if (advice.gains.size() > k + 1) {
            advice.gains.resize(k + 1);
        }
        advice.reachesTarget = false;
        advice.notes.push_back(
            capNote(static_cast<std::int64_t>(offered), static_cast<std::int64_t>(k)));
        return advice;
    }
    advice.proposals.clear();
    advice.reachesTarget = false;
    return advice;
}

/// The margins tried after a layout leaves a stage short: the back gas turned sooner first,
/// then the stages dropped earlier as well; the advisor's gases first, then travel gas.
constexpr double backShares[] = {1.0, 0.9, 0.8, 0.7, 0.6};
constexpr double stageShares[] = {1.0, 0.85, 0.7};

double litres(const StageAdvice& advice) {
    double sum = 0;
    for (const auto& proposal : advice.proposals) {
        sum += proposal.size.volumeL;
    }
    return sum;
}

/// The stages sized by the rule that judges the plan. The layout breathes each stage on the
/// legs alone; the plan breathes it at the pickup and on the stops of the way out as well, and a
/// stage that plan leaves below its reserve takes the smallest size on offer that keeps it.
/// Whether every stage keeps its reserve then.
bool keptReserves(StageAdvice& advice, const PlanInput& input,
                  const std::optional<std::vector<TeamMember>>& team) {
    if (advice.error || !advice.reachesTarget || advice.proposals.empty() || !input.vizu) {
        return true;
    }
    auto shortOnes = VizuStageReserve::shortStages(advice, input,
                                                   VizuStageReserve::applied(advice, input, team));
    if (!shortOnes.empty() && VizuStageReserve::grow(advice, shortOnes, *input.vizu)) {
        shortOnes = VizuStageReserve::shortStages(advice, input,
                                                  VizuStageReserve::applied(advice, input, team));
    }
    return shortOnes.empty();
}

} // namespace

StageAdvice advise(const PlanInput& input, const std::optional<std::vector<TeamMember>>& team,
                   const std::optional<std::vector<StageSize>>& fixed,
                   std::optional<std::int64_t> maxStages, Margin margin) {
    if (!input.vizu) {
        return errorAdvice(I18n::text(VizuText::errPoints));
    }
    const VizuPlan& vizu = *input.vizu;
    if (auto error = vizu.validationError()) {
        return errorAdvice(std::move(*error));
    }
    if (vizu.kind() != VizuRouteKind::outAndBack) {
        return errorAdvice(VizuRouteKinds::text("NOT_CHECKED"));
    }
    if (vizu.points.size() < 2) {
        return errorAdvice(I18n::text(VizuText::errPoints));
    }
    if (VizuRoute::bottomCylinder(input, vizu) < 0) {
        return errorAdvice(I18n::text(VizuText::errGas));
    }
    std::optional<std::int64_t> cap;
    if (maxStages && *maxStages <= 5) {
        cap = std::max<std::int64_t>(*maxStages, 0);
    }
    if (input.isCCR()) {
        return validated(adviseCcr(input, vizu, team, cap), input);
    }
    StageAdvice advice = validated(adviseOc(input, vizu, team, fixed, cap, margin), input);
    // Sizes the diver fixed are kept as given; a layout asked for with its margin is as laid.
    if (fixed || !(margin == Margin{}) || keptReserves(advice, input, team)) {
        return advice;
    }
    for (StageAdvice& candidate : marginLayouts(input, team, fixed, maxStages, advice)) {
        if (keptReserves(candidate, input, team)) {
            return std::move(candidate);
        }
    }
    return advice;
}

std::vector<StageAdvice> marginLayouts(const PlanInput& input,
                                       const std::optional<std::vector<TeamMember>>& team,
                                       const std::optional<std::vector<StageSize>>& fixed,
                                       std::optional<std::int64_t> maxStages,
                                       const StageAdvice& laid) {
    std::vector<StageAdvice> tried{laid};
    std::vector<StageAdvice> out;
    for (const bool travel : {false, true}) {
        for (const double stage : stageShares) {
            for (const double back : backShares) {
                const Margin margin{back, stage, travel};
                if (margin == Margin{}) {
                    continue; // the layout as laid
                }
                CancellationToken::current().throwIfCancelled();
                auto advice = advise(input, team, fixed, maxStages, margin);
                if (advice.error || !advice.reachesTarget ||
                    std::ranges::any_of(tried, [&](const auto& seen) {
                        return seen.proposals == advice.proposals;
                    })) {
                    continue;
                }
                tried.push_back(advice);
                out.push_back(std::move(advice));
            }
        }
    }
    std::ranges::stable_sort(out, [](const auto& a, const auto& b) {
        if (a.proposals.size() != b.proposals.size()) {
            return a.proposals.size() < b.proposals.size();
        }
        return litres(a) < litres(b);
    });
    return out;
}

std::optional<std::pair<Layout, std::vector<StageSize>>>
searchOc(const InProfile& profile, const VizuPlan& vizu, const std::vector<StageSize>& sizes,
         StageRule rule, double usableBackL, std::int64_t maxN, double stageShare) {
    // A size listed twice gives the same sequences again; dropping repeats keeps the first
    // met of equal sequences, as the visiting order would.
    std::vector<StageSize> choices;
    for (const StageSize& size : sizes) {
        if (std::find(choices.begin(), choices.end(), size) == choices.end()) {
            choices.push_back(size);
        }
    }
    if (choices.empty() || vizu.points.empty()) {
        return std::nullopt;
    }
    const CancellationToken token = CancellationToken::current();
    const std::size_t base = choices.size();
    const auto longest = static_cast<std::size_t>(std::clamp<std::int64_t>(maxN, 0, largestSearch));
    const std::vector<double> marks = vizu.markDistances();
    const double target = vizu.points.back().distanceM;
    // Drops snap to marks and the grid, so few (previous drop, limit) states recur across the
    // sequences: each stage placement is computed once per state and size.
    using StepKey = std::tuple<std::size_t, bool, double, bool, double>;
    std::map<StepKey, detail::StageStep> steps;
    const auto stepOf = [&](std::size_t size, bool first, double prev,
                            std::optional<double> limit) -> const detail::StageStep& {
        const StepKey key{size, first, prev, limit.has_value(), limit.value_or(0)};
        auto found = steps.find(key);
        if (found == steps.end()) {
            found = steps
                        .emplace(key, detail::stageStep(profile, vizu, marks, choices[size], rule,
                                                        first, prev, limit, stageShare))
                        .first;
        }
        return found->second;
    };
    std::uint64_t visited = 0;
    for (std::size_t k = 1; k <= longest; ++k) {
        token.throwIfCancelled();
        std::optional<std::pair<Layout, std::vector<StageSize>>> best;
        std::vector<std::size_t> odometer(k, 0);
        std::vector<StageSize> sequence(k, choices[0]);
        std::vector<std::pair<double, std::optional<double>>> states(k);
        // Turns place `pos` one step and resets every later place; answers the first place
        // that changed, or k once the first place has run out.
        const auto advance = [&](std::size_t pos) {
            for (std::size_t later = pos + 1; later < k; ++later) {
                odometer[later] = 0;
            }
            for (std::size_t at = pos + 1; at-- > 0;) {
                if (++odometer[at] < base) {
                    return at;
                }
                odometer[at] = 0;
            }
            return k;
        };
        std::size_t from = 0; // places before it keep their state
        bool more = true;
        // Moves on from place `pos`; places before `valid` and before the changed place keep
        // their state.
        const auto moveOn = [&](std::size_t pos, std::size_t valid) {
            const std::size_t changed = advance(pos);
            more = changed < k;
            from = std::min(valid, changed);
        };
        while (more) {
            if ((++visited & 0xFF) == 0) {
                token.throwIfCancelled();
            }
            for (std::size_t i = 0; i < k; ++i) {
                sequence[i] = choices[odometer[i]];
            }
            if (best && !better(sequence, best->second)) {
                moveOn(k - 1, from);
                continue;
            }
            std::optional<std::size_t> failed;
            for (std::size_t j = from; j < k; ++j) {
                const double prev = j == 0 ? 0.0 : states[j - 1].first;
                const std::optional<double> limit = j == 0 ? std::nullopt : states[j - 1].second;
                const detail::StageStep& step = stepOf(odometer[j], j == 0, prev, limit);
                if (!step.ok) {
                    failed = j;
                    break;
                }
                states[j] = {step.drop, step.limit};
            }
            if (failed) {
                // Every sequence that starts with the same stages fails at the same stage.
                moveOn(*failed, *failed);
                continue;
            }
            const double last = states[k - 1].first;
            const double backUsed =
                profile.at(target) - profile.at(last) + detail::switchGas(profile, last);
            if (backUsed <= usableBackL + 1e-6) {
                if (auto laid = layout(profile, vizu, sequence, rule, usableBackL, stageShare)) {
                    best.emplace(std::move(*laid), sequence);
                }
            }
            moveOn(k - 1, k);
        }
        if (best) {
            return best;
        }
    }
    return std::nullopt;
}

StageAdvice adviseOc(const PlanInput& input, const VizuPlan& vizu,
                     const std::optional<std::vector<TeamMember>>& team,
                     const std::optional<std::vector<StageSize>>& fixed,
                     std::optional<std::int64_t> cap, Margin margin) {
    const PlanSettings& s = input.settings;
    double fastest = 0;
    if (team) {
        for (const TeamMember& member : *team) {
            fastest = std::max(fastest, member.sacLpm);
        }
    }
    const InProfile p(input, vizu, s.bottomCalcOf(std::max(s.sacBottom, fastest)));
    const std::int64_t b = VizuRoute::bottomCylinder(input, vizu);
    if (b < 0 || static_cast<std::size_t>(b) >= input.cylinders.size() || vizu.points.size() < 2) {
        return errorAdvice(I18n::text(VizuText::errGas));
    }
    const Cylinder& back = input.cylinders[static_cast<std::size_t>(b)];
    double backVolume = back.volumeL;
    if (const auto pair = VizuRoute::sidemountPair(input, vizu)) {
        backVolume += input.cylinders[static_cast<std::size_t>(pair->second)].volumeL;
    }
    const double start = back.startPressureBar;
    double usable = backVolume * (start - turnPressureOf(vizu, start));
    if (team) {
        for (const TeamMember& member : *team) {
            const auto own = std::find_if(member.cylinders.begin(), member.cylinders.end(),
                                          [](const TeamCylinder& c) { return !c.stage; });
            if (own != member.cylinders.end()) {
                usable = std::min(
                    usable, own->volumeL * (own->startBar - turnPressureOf(vizu, own->startBar)));
            }
        }
    }
    usable *= margin.back;
    StageAdvice advice;
    advice.twoStagesForPair =
        vizu.stageRule == StageRule::half || vizu.stageRule == StageRule::halfPlus7;
    const std::vector<StageSize>& sizes =
        vizu.stageSizes ? *vizu.stageSizes : StageSize::defaults();
    const std::vector<VizuStage> existing = existingStages(vizu);
    const Gas bottom = back.gas;
    const double target = vizu.points.back().distanceM;
    const auto countOf = [](const auto& found) -> std::optional<std::int64_t> {
        if (!found) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(found->second.size());
    };

    if (fixed) {
        const auto laid = layout(p, vizu, *fixed, vizu.stageRule, usable, margin.stage);
        advice.fixedReachM = laid ? laid->reach : 0.0;
        advice.reachesTarget = *advice.fixedReachM >= target - 1e-6;
        if (!advice.reachesTarget) {
            advice.needed = countOf(
                searchOc(p, vizu, sizes, vizu.stageRule, usable, largestSearch, margin.stage));
        }
        if (laid) {
            advice.proposals = proposalsOf(p, input, bottom, existing, *laid, *fixed, margin);
        }
        movedNotes(advice);
        return advice;
    }

    const auto alone = layout(p, vizu, {}, vizu.stageRule, usable);
    if (alone && alone->reach >= target - 1e-6) {
        advice.notes.emplace_back(WarningSeverity::info, I18n::text(VizuText::advNone));
        advice.reachesTarget = true;
        advice.twoStagesForPair = false;
        return advice;
    }
    std::optional<std::pair<Layout, std::vector<StageSize>>> best;
    if (cap) {
        if (*cap >= 1) {
            best = searchOc(p, vizu, sizes, vizu.stageRule, usable, std::min(*cap, largestSearch),
                            margin.stage);
        }
        if (!best) {
            advice.needed = countOf(
                searchOc(p, vizu, sizes, vizu.stageRule, usable, largestSearch, margin.stage));
            advice.notes.push_back(capNote(advice.needed, *cap));
            return advice;
        }
    } else {
        // The shortest set is found first, so a capped search that succeeded already holds
        // the set the full search would find.
        best = searchOc(p, vizu, sizes, vizu.stageRule, usable, largestSearch, margin.stage);
    }
    if (!best) {
        advice.notes.emplace_back(
            WarningSeverity::danger,
            I18n::text(VizuText::advNeedBeyond, VizuFormat::metres(target), largestSearch));
        advice.twoStagesForPair = false;
        return advice;
    }
    advice.proposals = proposalsOf(p, input, bottom, existing, best->first, best->second, margin);
    movedNotes(advice);
    advice.reachesTarget = true;
    return advice;
}

} // namespace ostrakel::VizuStageAdvisor
