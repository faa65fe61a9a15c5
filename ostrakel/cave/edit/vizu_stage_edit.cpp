// Edits beside the line's points: stages and their drop points, the route kind, leg currents.
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::VizuEdit {

namespace {

constexpr double currentThreshold = 1.000000001;

double dropDistance(const VizuPlan& cave, const VizuStage& stage) {
    const auto index = cave.pointIndex(stage.dropPointId);
    return index < 0 ? std::numeric_limits<double>::max()
                     : cave.points[static_cast<std::size_t>(index)].distanceM;
}

Strength nearestStrength(double f) {
    const double weak = std::abs(factor(Strength::weak) - f);
    const double medium = std::abs(factor(Strength::medium) - f);
    const double strong = std::abs(factor(Strength::strong) - f);
    Strength best = Strength::weak;
    double bestDistance = weak;
    if (medium < bestDistance) {
        best = Strength::medium;
        bestDistance = medium;
    }
    if (strong < bestDistance) {
        best = Strength::strong;
    }
    return best;
}

} // namespace

double factor(Strength strength) {
    switch (strength) {
    case Strength::weak:
        return 1.25;
    case Strength::medium:
        return 1.5;
    case Strength::strong:
        return 2.0;
    }
    return 1.0;
}

PlanInput setStage(const PlanInput& input, std::string_view cylinderId, bool isStage,
                   const std::optional<std::string>& dropPointId) {
    if (!input.vizu) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    std::vector<VizuStage> others;
    for (const auto& stage : cave.stages) {
        if (!detail::sameIdText(stage.cylinderId, cylinderId)) {
            others.push_back(stage);
        }
    }
    VizuPlan changed = cave;
    if (!isStage) {
        changed.stages = std::move(others);
        return recompiled(input, changed);
    }

    // A new stage is breathed both ways, as the record defines it: a stage dropped by its rule
    // is used on the way in. Only a cache outside the entry (the entry-drop step) is breathed
    // neither way.
    const std::optional<VizuStage> previous = stageOf(cave, cylinderId);
    VizuStage entry = previous ? *previous : VizuStage{.cylinderId = std::string(cylinderId)};
    entry.dropPointId = dropPointId;
    entry = VizuEntryDrop::onDrop(input, previous, entry, cave);

    std::vector<VizuStage> stages;
    stages.reserve(others.size() + 1);
    stages.push_back(std::move(entry));
    stages.insert(stages.end(), others.begin(), others.end());
    std::stable_sort(stages.begin(), stages.end(), [&cave](const VizuStage& a, const VizuStage& b) {
        return dropDistance(cave, a) < dropDistance(cave, b);
    });
    changed.stages = std::move(stages);
    return recompiled(input, changed);
}

std::string stageChoiceName(const PlanInput& input, std::int64_t cylinderIndex) {
    if (!input.vizu || cylinderIndex < 0 ||
        cylinderIndex >= static_cast<std::int64_t>(input.cylinders.size())) {
        return {};
    }
    const auto plain = [&](std::size_t i) {
        const Cylinder& cylinder = input.cylinders[i];
        return GasWords::shown(cylinder.gas.name()) + " " + SetName::of(cylinder);
    };
    const auto own = static_cast<std::size_t>(cylinderIndex);
    const std::string name = plain(own);
    // Two buttons that read alike leave the diver guessing which cylinder stays where.
    int alike = 0;
    int place = 0;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        if (canBeStage(input, static_cast<std::int64_t>(i)) && plain(i) == name) {
            ++alike;
            if (i <= own) {
                ++place;
            }
        }
    }
    if (alike < 2) {
        return name;
    }
    const VizuPlan& cave = *input.vizu;
    const std::string id = input.cylinders[own].id.text();
    for (std::size_t s = 0; s < cave.stages.size(); ++s) {
        if (lowerCased(cave.stages[s].cylinderId) == lowerCased(id)) {
            return Vizu::stageLabel(input, cave, static_cast<std::int64_t>(s)) + " · " + name;
        }
    }
    return name + " (" + std::to_string(place) + ")";
}

bool canBeStage(const PlanInput& input, std::int64_t cylinderIndex) {
    if (!input.vizu || cylinderIndex < 0 ||
        cylinderIndex >= static_cast<std::int64_t>(input.cylinders.size())) {
        return false;
    }
    const VizuPlan& cave = *input.vizu;
    const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(cylinderIndex)];
    if (stageOf(cave, cylinder.id.text())) {
        return true;
    }
    if (input.settings.mode == BreathingMode::ccr) {
        return cylinder.role == GasRole::deco || cylinder.role == GasRole::bailout;
    }
    if (cylinder.role == GasRole::diluent ||
        cylinderIndex == VizuRoute::bottomCylinder(input, cave)) {
        return false;
    }
    const auto pair = VizuRoute::sidemountPair(input, cave);
    return !pair || (cylinderIndex != pair->first && cylinderIndex != pair->second);
}

PlanInput setRouteKind(const PlanInput& input, VizuRouteKind kind) {
    if (!input.vizu || input.vizu->atlasRoute || input.vizu->kind() == kind) {
        return input;
    }
    VizuPlan changed = *input.vizu;
    switch (kind) {
    case VizuRouteKind::outAndBack:
        changed.routeKind.reset();
        break;
    case VizuRouteKind::traverse:
    case VizuRouteKind::circuit:
        changed.routeKind = kind;
        changed.targetHoldMin = 0;
        break;
    }
    return recompiled(input, changed);
}

std::pair<Current, std::optional<Strength>> currentOf(const VizuPoint& point) {
    if (point.inFactor > currentThreshold) {
        return {Current::againstIn, nearestStrength(point.inFactor)};
    }
    if (point.outFactor > currentThreshold) {
        return {Current::againstOut, nearestStrength(point.outFactor)};
    }
    return {Current::none, std::nullopt};
}

VizuPoint withCurrent(const VizuPoint& point, Current current, Strength strength) {
    VizuPoint result = point;
    switch (current) {
    case Current::none:
        result.inFactor = 1;
        result.outFactor = std::min(point.outFactor, 1.0);
        break;
    case Current::againstIn:
        result.inFactor = factor(strength);
        result.outFactor = 1;
        break;
    case Current::againstOut:
        result.inFactor = 1;
        result.outFactor = factor(strength);
        break;
    }
    return result;
}

} // namespace ostrakel::VizuEdit
