// Turning accepted stage advice into stage cylinders, drop points and stage entries of a plan.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::VizuStageAdvisor {

namespace {

// Turns stage proposals into edits of a plan. For one proposal, apply places the drop point, then
// the cylinder, then the stage entry; applyAll does so for a whole advice and afterwards clears
// stages the advice leaves over through removeStages. The edits work on copies and hand back a new
// PlanInput, so the caller's plan stays as it was. Levels refer to cylinders by position while
// stages refer to them by id, so an edit of the cylinder list has to pass through reindex before
// finished.
bool sameText(std::string_view a, std::string_view b) {
    return lowerCased(a) == lowerCased(b);
}

// The position is valid only for the cylinder list of this very `input`; the first match wins.
std::optional<std::size_t> cylinderIndexOf(const PlanInput& input, std::string_view id) {
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        if (VizuRoute::sameId(input.cylinders[i].id, id)) {
            return i;
        }
    }
    return std::nullopt;
}

// The last step of apply, removeStages and applyAll. It comes after reindex so that the levels
// already carry positions that fit the new cylinder list.
PlanInput finished(const PlanInput& plan) {
    return Vizu::withCompiledLevels(plan);
}

/// The drop point of `distanceM`: an existing point within 1e-6 m, else a new one inserted in
/// line order. Nothing when the distance cannot name a point.
std::optional<std::string> dropPoint(VizuPlan& vizu, const Proposal& p) {
    // Reusing a point keeps a second apply of the same proposal from adding another point on the
    // spot, and lets several stages share one drop.
    for (const VizuPoint& point : vizu.points) {
        if (std::abs(point.distanceM - p.distanceM) <= 1e-6) {
            return point.id;
        }
    }
    auto id = newDropPointId(vizu, p.distanceM);
    if (!id) {
        return std::nullopt;
    }
    // The first point strictly beyond the drop; inserting before it keeps the points in line
    // order. With points at 0, 100 and 300 m and a drop at 180 m, `at` is 2, `prev` the point at
    // 100 m and `next` the one at 300 m.
    const auto after = std::find_if(vizu.points.begin(), vizu.points.end(),
                                    [&](const VizuPoint& q) { return q.distanceM > p.distanceM; });
    const auto at = static_cast<std::size_t>(after - vizu.points.begin());
    const VizuPoint* prev = at > 0 ? &vizu.points[at - 1] : nullptr;
    const VizuPoint* next = at < vizu.points.size() ? &vizu.points[at] : nullptr;
    // The proposed depth counts as known only between two neighbours whose depths are known
    // themselves. Otherwise, also beyond the last point where `next` is null, the point gets depth
    // 0 and is marked unknown.
    const auto unknown = VizuDepths::unknownIds(vizu);
    const bool known = prev && next && !unknown.contains(prev->id) && !unknown.contains(next->id);
    VizuPoint point;
    point.id = *id;
    point.distanceM = p.distanceM;
    point.depthM = known ? p.depthM : 0.0;
    point.depthKnown = known;
    if (next) {
        // Both halves of the split leg keep the speed, factors and scooter use of the leg.
        point.inFactor = next->inFactor;
        point.outFactor = next->outFactor;
        point.speedMpm = next->speedMpm;
        point.dpv = next->dpv;
        // The kind of `next` is not taken over, so a restriction without a scooter setting has to
        // pass its effect on as an explicit false.
        if (!next->dpv && next->kind == VizuPointKind::restriction) {
            point.dpv = false;
        }
    }
    // Has to follow the last use of `prev` and `next`, because an insertion may move the vector's
    // storage and leave both pointers dangling.
    vizu.points.insert(vizu.points.begin() + static_cast<std::ptrdiff_t>(at), std::move(point));
    return id;
}

} // namespace

// Puts the distance in whole millimetres into the last twelve digits: 123.4567 m gives 123456 and
// an id ending in 000000123456. Nothing comes back for a negative or non-finite distance or one
// above 999,999,999 m.
std::optional<std::string> newDropPointId(const VizuPlan& vizu, double distanceM) {
    const double mm = std::trunc(distanceM * 1000);
    // Twelve digits hold every distance a line may have; the guard keeps the conversion defined.
    if (!std::isfinite(mm) || mm < 0 || mm > 999'999'999'000.0) {
        return std::nullopt;
    }
    auto number = static_cast<std::int64_t>(mm);
    for (;;) {
        std::string id = fmt::format("00000000-0000-4000-a000-{:012d}", number);
        // Two points can fall into the same millimetre without being the same to dropPoint:
        // 50.0001 m and 50.0004 m both give 50000, so the second one moves on to 50001.
        const bool taken = std::any_of(vizu.points.begin(), vizu.points.end(),
                                       [&](const VizuPoint& q) { return sameText(q.id, id); });
        if (!taken) {
            return id;
        }
        ++number;
    }
}

// Tries numbers from `index` + 5000 in steps of 100: index 2 tries 5002, then 5102, then 5202.
// Indexes less than 100 apart therefore never try the same number, which lets applyAll work out a
// new id again from the plan it started with.
Uuid newCylinderId(const PlanInput& input, std::int64_t index) {
    for (std::int64_t k = index + 5000;; k += 100) {
        const auto id = Uuid::parse(fmt::format("00000000-0000-4000-9000-{:012d}", k));
        if (!id) {
            return Uuid{};
        }
        const bool taken = std::any_of(input.cylinders.begin(), input.cylinders.end(),
                                       [&](const Cylinder& c) { return c.id == *id; });
        if (!taken) {
            return *id;
        }
    }
}

// Orders stages by the distance of their drop point. A stage without a drop point, or with one
// that is not among `points`, goes to the end: drops at 300 m, none and 100 m come out as 100 m,
// 300 m, none.
std::vector<VizuStage> sortStages(const std::vector<VizuStage>& stages,
                                  const std::vector<VizuPoint>& points) {
    const auto key = [&points](const VizuStage& stage) {
        if (stage.dropPointId) {
            for (const VizuPoint& point : points) {
                if (sameText(point.id, *stage.dropPointId)) {
                    return point.distanceM;
                }
            }
        }
        return std::numeric_limits<double>::max();
    };
    // The key is looked up once per stage, so the sort need not search the points at each
    // comparison.
    std::vector<std::pair<double, VizuStage>> keyed;
    for (const VizuStage& stage : stages) {
        keyed.emplace_back(key(stage), stage);
    }
    // Stable, so stages sharing a drop point keep the order they had.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<VizuStage> out;
    for (auto& [_, stage] : keyed) {
        out.push_back(std::move(stage));
    }
    return out;
}

// Translates each level's cylinder position through the id it had in `before` to its place in
// `after`. With cylinders A, B, C before and A, C after, position 2 becomes 1. Position 1 becomes
// 0, as does any position out of range, because its cylinder is not found. The levels in `after`
// must still hold positions of the `before` list.
PlanInput reindex(const PlanInput& before, const PlanInput& after) {
    PlanInput out = after;
    for (DiveLevel& level : out.levels) {
        const std::int64_t old = level.cylinderIndex;
        std::int64_t index = 0;
        if (old >= 0 && static_cast<std::size_t>(old) < before.cylinders.size()) {
            const Uuid& id = before.cylinders[static_cast<std::size_t>(old)].id;
            const auto found = std::find_if(out.cylinders.begin(), out.cylinders.end(),
                                            [&](const Cylinder& c) { return c.id == id; });
            if (found != out.cylinders.end()) {
                index = found - out.cylinders.begin();
            }
        }
        level.cylinderIndex = index;
    }
    return out;
}

// Moves a proposal to another cylinder size while keeping the share of the allowed gas and the
// litres breathed; the drop distance stays.
Proposal resized(const Proposal& proposal, const StageSize& size, const VizuPlan& vizu) {
    Proposal out = proposal;
    out.size = size;
    const double fill = proposal.size.fillBar;
    const double allowed = fill - ruleBar(vizu.stageRule, fill, vizu.turnReserveBar);
    // At 210 bar under thirds without a reserve the rule allows 70 bar; a proposal dropping at 175
    // bar uses half of that. At 240 bar the rule allows 80 bar, so the new drop pressure is 240 -
    // 40 = 200 bar. A fill that allows nothing counts as a full share, which avoids dividing by
    // zero.
    const double share = allowed > 1e-9 ? (fill - proposal.ruleBar) / allowed : 1.0;
    out.ruleBar =
        size.fillBar -
        (size.fillBar - ruleBar(vizu.stageRule, size.fillBar, vizu.turnReserveBar)) * share;
    // Litres carry over, not bar: 60 bar from 11 L are 660 L, which take 55 bar from a 12 L
    // cylinder.
    const double usedL = (fill - proposal.planBar) * proposal.size.volumeL;
    out.planBar = size.fillBar - usedL / std::max(size.volumeL, 0.1);
    return out;
}

// Applies a single proposal. The input comes back unchanged when it has no vizu data or the
// distance yields no drop point. `keepExisting` adds a new cylinder even if the proposal names one
// to take over.
PlanInput apply(const Proposal& p, const PlanInput& input, bool keepExisting) {
    if (!input.vizu) {
        return input;
    }
    VizuPlan vizu = *input.vizu;
    const auto drop = dropPoint(vizu, p);
    if (!drop) {
        return input;
    }
    PlanInput changed = input;
    // The position is found in `input` but used on `changed`, which holds as `changed` is still a
    // plain copy. A named cylinder that no longer exists leads to the branch that adds a new one.
    const auto replaced = !keepExisting && p.replacesCylinderId
                              ? cylinderIndexOf(input, *p.replacesCylinderId)
                              : std::nullopt;
    if (replaced) {
        Cylinder& cyl = changed.cylinders[*replaced];
        cyl.gas = p.gas;
        cyl.role = p.role;
        cyl.volumeL = p.size.volumeL;
        cyl.startPressureBar = p.size.fillBar;
        cyl.enabled = true;
        // Only drop point and carrier are rewritten; other settings of the stage entry survive the
        // takeover.
        for (VizuStage& stage : vizu.stages) {
            if (VizuRoute::sameId(cyl.id, stage.cylinderId)) {
                stage.dropPointId = *drop;
                stage.carrierId = p.carrierId;
            }
        }
    } else {
        const Uuid id = newCylinderId(input, p.index);
        changed.cylinders.emplace_back(id, p.gas, p.role, p.size.volumeL, p.size.fillBar, true);
        VizuStage stage;
        stage.cylinderId = lowerCased(id.text());
        stage.dropPointId = *drop;
        stage.carrierId = p.carrierId;
        vizu.stages.push_back(std::move(stage));
    }
    // Sorting needs the points with the new drop already among them, else the new stage would
    // count as having no drop and go last.
    vizu.stages = sortStages(vizu.stages, vizu.points);
    changed.vizu = std::move(vizu);
    return finished(reindex(input, changed));
}

// Tells whether the cylinder to take over already has the proposed figures and a stage with the
// same carrier and drop. A proposal that names no cylinder, or one that is gone, would add a
// cylinder and so is never in the plan.
bool alreadyInPlan(const Proposal& p, const PlanInput& input) {
    if (!input.vizu || !p.replacesCylinderId) {
        return false;
    }
    const auto at = cylinderIndexOf(input, *p.replacesCylinderId);
    if (!at) {
        return false;
    }
    const Cylinder& cyl = input.cylinders[*at];
    // The figures apply writes, compared as apply writes them: anything else it would change.
    const bool sameCylinder = cyl.enabled && cyl.gas == p.gas && cyl.role == p.role &&
                              cyl.volumeL == p.size.volumeL &&
                              cyl.startPressureBar == p.size.fillBar;
    if (!sameCylinder) {
        return false;
    }
    const VizuPlan& vizu = *input.vizu;
    return std::any_of(vizu.stages.begin(), vizu.stages.end(), [&](const VizuStage& stage) {
        if (!VizuRoute::sameId(cyl.id, stage.cylinderId) || !stage.dropPointId ||
            stage.carrierId != p.carrierId) {
            return false;
        }
        // The same tolerance as in dropPoint, so a drop counts as present exactly where apply
        // would reuse the point.
        return std::any_of(vizu.points.begin(), vizu.points.end(), [&](const VizuPoint& point) {
            return sameText(point.id, *stage.dropPointId) &&
                   std::abs(point.distanceM - p.distanceM) <= 1e-6;
        });
    });
}

bool onlyPlanStages(const StageAdvice& advice, const PlanInput& input) {
    // An empty advice needs its own test, because all_of is true for an empty range.
    return !advice.proposals.empty() &&
           std::all_of(advice.proposals.begin(), advice.proposals.end(),
                       [&](const Proposal& p) { return alreadyInPlan(p, input); });
}

// `positions` are indexes into the plan's stages; those past the end are ignored. The cylinders of
// the removed stages go too, while their drop points stay on the line.
PlanInput removeStages(const PlanInput& input, const std::set<std::size_t>& positions) {
    if (!input.vizu || positions.empty()) {
        return input;
    }
    VizuPlan vizu = *input.vizu;
    std::set<std::string> drop;
    for (const std::size_t at : positions) {
        if (at < vizu.stages.size()) {
            drop.insert(lowerCased(vizu.stages[at].cylinderId));
        }
    }
    PlanInput changed = input;
    std::erase_if(changed.cylinders,
                  [&](const Cylinder& c) { return drop.contains(lowerCased(c.id.text())); });
    std::vector<VizuStage> kept;
    // Filtered by index on the untouched list, since erasing one by one would shift the later
    // positions.
    for (std::size_t i = 0; i < vizu.stages.size(); ++i) {
        if (!positions.contains(i)) {
            kept.push_back(vizu.stages[i]);
        }
    }
    vizu.stages = std::move(kept);
    changed.vizu = std::move(vizu);
    return finished(reindex(input, changed));
}

// Runs in a fixed order: apply the proposals, gather the cylinder ids they use, remove leftover
// stages, then adjust the out-of-gas setting.
PlanInput applyAll(const StageAdvice& advice, const PlanInput& input) {
    PlanInput plan = input;
    for (const Proposal& proposal : advice.proposals) {
        plan = apply(proposal, plan, false);
    }
    if (!plan.vizu) {
        return plan;
    }
    // New ids are worked out against `input`, not `plan`: in `plan` the number is already taken by
    // the added cylinder, so the search would give the one after it.
    std::set<std::string> keep;
    for (const Proposal& proposal : advice.proposals) {
        if (proposal.replacesCylinderId) {
            keep.insert(lowerCased(*proposal.replacesCylinderId));
        }
        // A proposal whose cylinder to take over is gone got a new cylinder; its stage is one
        // of the advice's and must not be cleared as stale.
        if (!proposal.replacesCylinderId || !cylinderIndexOf(input, *proposal.replacesCylinderId)) {
            keep.insert(lowerCased(newCylinderId(input, proposal.index).text()));
        }
    }
    // The first proposal's role stands for the whole advice. Without proposals there is no family,
    // and then each stage with a drop index of at least 1 is cleared.
    const std::optional<GasRole> family =
        advice.proposals.empty() ? std::nullopt
                                 : std::optional<GasRole>(advice.proposals.front().role);
    const auto isBailout = [](std::optional<GasRole> role) { return role == GasRole::bailout; };
    std::set<std::size_t> stale;
    const VizuPlan& vizu = *plan.vizu;
    for (std::size_t i = 0; i < vizu.stages.size(); ++i) {
        const VizuStage& stage = vizu.stages[i];
        if (VizuRoute::dropIndex(vizu, stage) < 1 || keep.contains(lowerCased(stage.cylinderId))) {
            continue;
        }
        const auto cyl = cylinderIndexOf(plan, stage.cylinderId);
        // Bailout advice clears only bailout stages and other advice only the rest, so the two
        // kinds do not wipe each other out. A stage whose cylinder is missing counts as not
        // bailout.
        const bool remove = !family || (!cyl && !isBailout(family)) ||
                            (cyl && isBailout(plan.cylinders[*cyl].role) == isBailout(family));
        if (remove) {
            stale.insert(i);
        }
    }
    // `stale` holds positions in the current stage list, and `vizu` refers into `plan`; neither
    // may be used after this assignment.
    plan = removeStages(plan, stale);
    if (advice.twoStagesForPair && plan.vizu) {
        plan.vizu.mutate().outOfGas.oneStageForTwo = false;
    }
    return finished(plan);
}

} // namespace ostrakel::VizuStageAdvisor
