// The rows of a cave plan's point list and the depth edits typed into them.
#include "ostrakel/cave/edit/vizu_point_list.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <string>
#include <unordered_set>

namespace ostrakel::VizuPointList {

namespace {

// Describes each point of a cave plan as a row with its permitted edits, and applies typed edits
// within those limits. `setDepth`, `clearDepth`, `setDistance` and `addAfter` first fetch the row
// through `rowAt`, so what a row offers and what an edit accepts come from the same rules. They
// change a copy and return nothing when refused. Distances take two paths: on an undrawn line the
// number itself is stored, while on a drawn line the coordinates move and `remeasured` derives the
// distances from them. Depth edits also update the photo draft, if the plan has one.
double roundTenth(double value) {
    return roundHalfAway(value * 10) / 10;
}

/// The middle of two distances as a diver of the unit system would put it: in feet the whole
/// foot (kept to the tenth of a metre a typed distance is), so a 2 000 ft line's middle reads
/// 1 000 ft, never a metric figure converted; none in metric, where the whole metre stands.
std::optional<double> middleInFeet(double fromM, double toM) {
    // From 0 m to 609.6 m (2 000 ft) the middle is 1 000 ft, kept as 304.8 m; the whole metre, 305
    // m, would read about 1 001 ft.
    if (!Units::isImperial()) {
        return std::nullopt;
    }
    const double feet = std::round(
        (Units::display(fromM, UnitQuantity::depth) + Units::display(toM, UnitQuantity::depth)) /
        2);
    const double middle = roundTenth(Units::metricFromDisplay(feet, UnitQuantity::depth));
    // A leg under a metre would not stand: there the metric middle is kept.
    if (!(middle - fromM >= 1) || !(toM - middle >= 1)) {
        // The comparisons are negated so that a middle that is not a number also ends here.
        return std::nullopt;
    }
    return middle;
}

/// The drawn line's distances measured along its drawing, recompiled; nothing when a leg would
/// be under 1 m.
std::optional<PlanInput> remeasured(const PlanInput& input, VizuPlan moved) {
    for (std::size_t i = 0; i < moved.points.size(); ++i) {
        auto& point = moved.points[i];
        if (i == 0) {
            point.distanceM = 0;
            continue;
        }
        const auto& before = moved.points[i - 1];
        const double step = std::hypot(point.x.value_or(0) - before.x.value_or(0),
                                       point.y.value_or(0) - before.y.value_or(0));
        // Each distance builds on the rounded one before it: points at (0, 0), (3, 4) and (3, 10)
        // get 0, 5 and 11 m. The 1 m check comes after rounding, so a first leg of 0.96 m counts
        // as 1.0 and passes, while 0.94 m becomes 0.9 and is refused.
        point.distanceM = roundTenth(before.distanceM + step);
        // A hair under 1 m still passes, so rounding cannot refuse an exact 1 m leg.
        if (point.distanceM - before.distanceM < 0.999999999) {
            return std::nullopt;
        }
    }
    return VizuEdit::recompiled(input, moved);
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
    // Needs a `stored` that has a cave plan, which both callers check first. Without a photo plan
    // nothing but the recompilation happens.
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

// Builds all the rows to return one, so an edit is held to the limits computed from the current
// plan. A row that comes back also proves that the cave plan exists and that `index` is valid for
// its points, which the callers rely on when they index without another check.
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
    // Rows of a plan with an atlas route get no ranges and no right to add or remove, which is how
    // the row-based edits come to refuse them.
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
        // Neighbours keep 1 m clear on each side: between points at 40 m and 60 m the range is 41
        // to 59. On a drawn line the next point sets no upper limit, because `setDistance` carries
        // the later points along.
        const double lo = i == 0 ? 0 : cave.points[static_cast<std::size_t>(i - 1)].distanceM + 1;
        const double hi = (i == n - 1 || drawn)
                              ? maxDistanceM
                              : cave.points[static_cast<std::size_t>(i + 1)].distanceM - 1;
        // Neighbours at 40 m and 41.5 m would give 41 to 40.5, so the point gets no range and its
        // distance cannot be edited. The entry has none either, as it stays at the start of the
        // line.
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
                // A jump is listed on the rows of both its ends, since either id is enough.
                if (detail::sameIdText(jump.fromPointId, p.id) ||
                    detail::sameIdText(jump.toPointId, p.id)) {
                    row.jumpIds.push_back(jump.id);
                }
            }
        }
        row.canTarget = i > 0 && i < n - 1 && outAndBack;
        // Asking for three points means that a removal leaves at least two, an entry and an end.
        row.canRemove = canEdit && i > 0 && n >= 3;
        // The last addition is allowed at 30 points, so adding stops at 31.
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
        // Ids must match exactly here, whereas `rows` compares stage and jump ids through
        // `detail::sameIdText`.
        if (point.pointId == pointId) {
            return point;
        }
    }
    return std::nullopt;
}

std::optional<double> parseDepth(std::string_view text) {
    std::string plain(trimmedBlanks(text));
    for (char& c : plain) {
        // A decimal comma is accepted, so "12,5" reads as 12.5.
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
    // The result is in metres, so 40 typed in feet gives about 12.2. It is neither rounded nor
    // held to a range here, and a negative number passes; `setDepth` does both checks.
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
    // A typed 0 is a known depth, while `clearDepth` stores the same 0 with the flag off, so the
    // flag and not the number tells the two apart.
    point.depthKnown = true;
    point.depthAssumed = false;
    const PlanInput stored = VizuEdit::updatePoint(input, index, point);
    if (!stored.vizu) {
        return std::nullopt;
    }
    // The draft keeps its own depth for the point and would otherwise still hold the old one. This
    // runs on `stored`, so the point edit is part of the plan that gets recompiled.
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
    // The draft point stays in place with an empty value marked as the user's, rather than being
    // removed.
    return withDraftDepth(stored, point.id,
                          VizuPhotoPlan::Value{.v = std::nullopt,
                                               .errM = std::nullopt,
                                               .origin = VizuPhotoPlan::Origin::user,
                                               .confirmed = false});
}

std::optional<PlanInput> setDistance(const PlanInput& input, std::int64_t index, double distanceM) {
    const auto row = rowAt(input, index);
    if (!row || !row->distanceRange || !std::isfinite(distanceM) ||
        !row->distanceRange->contains(distanceM)) {
        return std::nullopt;
    }
    const double d = roundTenth(distanceM);
    const VizuPlan& cave = *input.vizu;
    const auto at = static_cast<std::size_t>(index);
    if (!VizuFree::isDrawn(cave)) {
        VizuPoint point = cave.points[at];
        point.distanceM = d;
        const PlanInput stored = VizuEdit::updatePoint(input, index, point);
        if (!stored.vizu) {
            return std::nullopt;
        }
        return stored;
    }
    // `at - 1` exists because the entry has no distance range and was refused above.
    const VizuPoint& previous = cave.points[at - 1];
    const VizuPoint& current = cave.points[at];
    if (!previous.x || !previous.y || !current.x || !current.y) {
        return std::nullopt;
    }
    const double dx = *current.x - *previous.x;
    const double dy = *current.y - *previous.y;
    const double length = std::hypot(dx, dy);
    // Two points drawn on the same spot give no direction, so the leg is taken to run along
    // positive x instead of dividing by zero.
    const double ux = length > 1e-9 ? dx / length : 1;
    const double uy = length > 1e-9 ? dy / length : 0;
    const double along = d - previous.distanceM;
    const double offsetX = *previous.x + ux * along - *current.x;
    const double offsetY = *previous.y + uy * along - *current.y;
    VizuPlan moved = cave;
    // This point and all later ones shift by the same offset, so the rest of the line keeps its
    // shape. With the previous point at (0, 0) and this one at (30, 40), 50 m along, typing 100
    // moves it to (60, 80); a next point at (30, 60) goes to (60, 100) and from 70 m to 120 m.
    for (std::size_t i = at; i < moved.points.size(); ++i) {
        auto& point = moved.points[i];
        point.x = roundTenth(point.x.value_or(0) + offsetX);
        point.y = roundTenth(point.y.value_or(0) + offsetY);
    }
    // The stored distance is measured from the rounded coordinates, so it can differ slightly from
    // the typed one.
    return remeasured(input, std::move(moved));
}

std::optional<PlanInput> setDrawnPenetration(const PlanInput& input, double distanceM) {
    if (!input.vizu || input.vizu->points.size() < 2 || !VizuFree::isDrawn(*input.vizu) ||
        !std::isfinite(distanceM) || !(distanceM > 0)) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
    // Moving only the end is tried first and works while it stays at least 1 m past the point
    // before it, for a longer line as well as a shorter one.
    if (auto slid = setDistance(input, last, distanceM)) {
        return slid;
    }
    // Points before the new end: the drawing shrinks about the entry and keeps its shape.
    const double length = cave.points.back().distanceM;
    // Scaling only shortens: a longer line that could not be reached by moving the end is refused.
    if (!(length > 1e-9) || distanceM >= length) {
        return std::nullopt;
    }
    // With points at 60 m and 100 m on a straight line, asking for 40 m gives a factor of 0.4 and
    // puts them at 24 m and 40 m. A first leg of 2 m would shrink to 0.8 m, and `remeasured` then
    // refuses the whole edit.
    const double k = distanceM / length;
    const double x0 = *cave.points.front().x;
    const double y0 = *cave.points.front().y;
    VizuPlan scaled = cave;
    for (auto& point : scaled.points) {
        point.x = roundTenth(x0 + (*point.x - x0) * k);
        point.y = roundTenth(y0 + (*point.y - y0) * k);
    }
    return remeasured(input, std::move(scaled));
}

std::optional<PlanInput> addAfter(const PlanInput& input, std::int64_t index) {
    const auto row = rowAt(input, index);
    if (!row || !row->canAddAfter) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const auto n = cave.points.size();
    const auto at = static_cast<std::size_t>(index);
    const bool last = at + 1 == n;
    const VizuPoint& point = cave.points[at];
    std::optional<PlanInput> result;
    if (VizuFree::isDrawn(cave)) {
        if (!point.x || !point.y) {
            return std::nullopt;
        }
        if (!last) {
            const VizuPoint& next = cave.points[at + 1];
            // A leg under 2 m cannot be split into two legs of at least 1 m.
            if (next.distanceM - point.distanceM < 2 || !next.x || !next.y) {
                return std::nullopt;
            }
            result =
                VizuFree::addAt(input, (*point.x + *next.x) / 2, (*point.y + *next.y) / 2, 0.5);
        } else {
            // The new end continues the last leg by `extendM`. Positive x is the direction when
            // there is no earlier point, when it has no position, or when both lie on one spot.
            double x = *point.x + extendM;
            double y = *point.y;
            if (n >= 2) {
                const VizuPoint& before = cave.points[at - 1];
                if (before.x && before.y) {
                    const double dx = *point.x - *before.x;
                    const double dy = *point.y - *before.y;
                    const double length = std::hypot(dx, dy);
                    if (length > 1e-9) {
                        x = *point.x + dx / length * extendM;
                        y = *point.y + dy / length * extendM;
                    }
                }
            }
            result = VizuFree::addAt(input, x, y, 0);
        }
    } else if (!last) {
        const VizuPoint& next = cave.points[at + 1];
        if (next.distanceM - point.distanceM < 2) {
            return std::nullopt;
        }
        result =
            VizuHit::addAtDistance(input, (point.distanceM + next.distanceM) / 2, std::nullopt);
        const auto feet = middleInFeet(point.distanceM, next.distanceM);
        // The count shows that the insertion took place; without it `at + 1` would be the old next
        // point, and its distance would be overwritten. The levels catch up with the changed
        // distance in the final recompilation.
        if (feet && result && result->vizu && result->vizu->points.size() == n + 1) {
            // The new point sits within the metre the insertion rounded to.
            result->vizu.mutate().points[at + 1].distanceM = *feet;
        }
    } else {
        // The depth passed here does not last, as the loop below clears it on the new point.
        result = VizuHit::addAtDistance(input, point.distanceM + extendM, point.depthM);
    }
    // A refused insertion hands back its input, so an unchanged number of points is what reveals
    // the refusal.
    if (!result || !result->vizu || result->vizu->points.size() != n + 1) {
        return std::nullopt;
    }
    std::unordered_set<std::string> before;
    for (const auto& p : cave.points) {
        before.insert(p.id);
    }
    VizuPlan added = *result->vizu;
    for (auto& p : added.points) {
        // The new point is recognised by an id the old plan did not have, wherever in the line it
        // was put. Its depth was derived from the line rather than given, so it is set to unknown.
        if (!before.contains(p.id)) {
            p.depthM = 0;
            p.depthKnown = false;
        }
    }
    return VizuEdit::recompiled(*result, added);
}

PlanInput addPointAfter(const PlanInput& input, std::int64_t index) {
    if (auto added = addAfter(input, index)) {
        return *std::move(added);
    }
    // On the placeholder line both points lie at 0 m, so `addAfter` refuses to insert behind the
    // entry. The existing second point is then moved out to `extendM` and no third one is added;
    // `index` plays no part in this. For other refusals the input comes back unchanged.
    if (!input.vizu || !VizuEdit::isEmptyRoute(*input.vizu)) {
        return input;
    }
    VizuPlan cave = *input.vizu;
    auto& second = cave.points[1];
    second.distanceM = extendM;
    second.depthM = 0;
    second.depthKnown = false;
    second.x.reset();
    second.y.reset();
    return VizuEdit::recompiled(input, cave);
}

} // namespace ostrakel::VizuPointList
