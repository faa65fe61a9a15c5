// The rows of a cave plan's point list and the depth edits typed into them.
#include "ostrakel/cave/vizu_point_list.hpp"

#include "ostrakel/cave/vizu_edit.hpp"
#include "ostrakel/cave/vizu_free.hpp"
#include "ostrakel/cave/vizu_ids_internal.hpp"
#include "ostrakel/cave/vizu_photo_plan_check.hpp"
#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_stage.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <string>

namespace ostrakel::VizuPointList {

namespace {

double roundTenth(double value) {
    return roundHalfAway(value * 10) / 10;
}

std::string_view trimmedBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// The plan of `stored` with the draft points of `pointId` given `depth`, recompiled.
PlanInput withDraftDepth(const PlanInput& stored, const std::string& pointId,
                         const VizuPhotoPlan::Value& depth) {
    VizuPlan cave = *stored.vizu;
    if (cave.photoPlan) {
        for (auto& point : cave.photoPlan->points) {
            if (point.pointId == pointId) {
                point.depth = depth;
            }
        }
    }
    return VizuEdit::recompiled(stored, cave);
}

std::optional<Row> rowAt(const PlanInput& input, std::int64_t index) {
    if (!input.vizu || index < 0) {
        return std::nullopt;
    }
    auto all = rows(input);
    if (index >= static_cast<std::int64_t>(all.size())) {
        return std::nullopt;
    }
    return all[static_cast<std::size_t>(index)];
}

} // namespace

bool editable(const VizuPlan& cave) {
    return !cave.atlasRoute.has_value();
}

std::vector<Row> rows(const PlanInput& input) {
    std::vector<Row> out;
    if (!input.vizu) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const bool drawn = VizuFree::isDrawn(cave);
    const bool canEdit = editable(cave);
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const bool outAndBack = cave.kind() == VizuRouteKind::outAndBack;
    out.reserve(cave.points.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const auto& p = cave.points[static_cast<std::size_t>(i)];
        Row row;
        row.index = i;
        row.id = p.id;
        row.name = cave.pointName(i);
        row.distanceM = p.distanceM;
        row.depthM = p.depthM;
        row.kind = p.kind;
        row.depthKnown = p.depthKnown;
        const double lo = i == 0 ? 0 : cave.points[static_cast<std::size_t>(i - 1)].distanceM + 1;
        const double hi = (i == n - 1 || drawn)
                              ? maxDistanceM
                              : cave.points[static_cast<std::size_t>(i + 1)].distanceM - 1;
        if (canEdit && i > 0 && hi >= lo) {
            row.distanceRange = Range{lo, hi};
        }
        if (canEdit) {
            row.depthRange = Range{0, maxDepthM};
        }
        for (const auto& stage : cave.stages) {
            if (stage.dropPointId && detail::sameIdText(*stage.dropPointId, p.id)) {
                row.stageIds.push_back(stage.cylinderId);
            }
        }
        if (cave.manualJumps) {
            for (const auto& jump : *cave.manualJumps) {
                if (detail::sameIdText(jump.fromPointId, p.id) ||
                    detail::sameIdText(jump.toPointId, p.id)) {
                    row.jumpIds.push_back(jump.id);
                }
            }
        }
        row.canTarget = i > 0 && i < n - 1 && outAndBack;
        row.canRemove = canEdit && i > 0 && n >= 3;
        row.canAddAfter = canEdit && n < 31;
        out.push_back(std::move(row));
    }
    return out;
}

std::optional<VizuPhotoPlan::PointDraft> photoPoint(const VizuPlan& cave,
                                                    std::string_view pointId) {
    const auto draft = VizuPhotoPlan::effective(cave);
    if (!draft) {
        return std::nullopt;
    }
    for (const auto& point : draft->points) {
        if (point.pointId == pointId) {
            return point;
        }
    }
    return std::nullopt;
}

std::optional<double> parseDepth(std::string_view text) {
    std::string plain(trimmedBlanks(text));
    for (char& c : plain) {
        if (c == ',') {
            c = '.';
        }
    }
    if (plain.empty()) {
        return std::nullopt;
    }
    const auto number = parseDouble(plain);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return Units::isImperial() ? *number / Units::feetPerMetre : *number;
}

std::optional<PlanInput> setDepth(const PlanInput& input, std::int64_t index, double depthM) {
    const auto row = rowAt(input, index);
    if (!row || !row->depthRange || !std::isfinite(depthM) || !row->depthRange->contains(depthM)) {
        return std::nullopt;
    }
    const double rounded = roundTenth(depthM);
    VizuPoint point = input.vizu->points[static_cast<std::size_t>(index)];
    point.depthM = rounded;
    point.depthKnown = true;
    const PlanInput stored = VizuEdit::updatePoint(input, index, point);
    if (!stored.vizu) {
        return std::nullopt;
    }
    return withDraftDepth(stored, point.id,
                          VizuPhotoPlan::Value{.v = rounded,
                                               .errM = std::nullopt,
                                               .origin = VizuPhotoPlan::Origin::user,
                                               .confirmed = true});
}

std::optional<PlanInput> clearDepth(const PlanInput& input, std::int64_t index) {
    const auto row = rowAt(input, index);
    if (!row || !row->depthRange) {
        return std::nullopt;
    }
    VizuPoint point = input.vizu->points[static_cast<std::size_t>(index)];
    point.depthM = 0;
    point.depthKnown = false;
    const PlanInput stored = VizuEdit::updatePoint(input, index, point);
    if (!stored.vizu) {
        return std::nullopt;
    }
    return withDraftDepth(stored, point.id,
                          VizuPhotoPlan::Value{.v = std::nullopt,
                                               .errM = std::nullopt,
                                               .origin = VizuPhotoPlan::Origin::user,
                                               .confirmed = false});
}

} // namespace ostrakel::VizuPointList
