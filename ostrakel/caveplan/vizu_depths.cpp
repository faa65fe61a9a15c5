// Depths assumed for the points of a cave line whose depth the diver has not given.
#include "ostrakel/caveplan/vizu_depths.hpp"

#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/units.hpp"

#include <cmath>

namespace ostrakel::VizuDepths {

// Fills the unknown depths of a cave plan from the plan's one assumption. unknownIds decides which
// points need a depth and assumed whether the assumption is usable; appliedVizu joins the two on a
// copy, presentationVizu carries the result into the navigation record, and label puts it into
// words. The plan passed in is never changed, and the unknown points are worked out again on each
// call.
std::set<std::string, std::less<>> unknownIds(const VizuPlan& cave) {
    std::set<std::string, std::less<>> ids;
    for (const auto& point : cave.points) {
        if (!point.depthKnown) {
            ids.insert(point.id);
        }
    }
    // A point known on the line still counts as unknown when its draft lacks a depth; the set
    // absorbs an id found in both places.
    if (const auto draft = VizuPhotoPlan::effective(cave)) {
        for (const auto& point : draft->points) {
            if (!point.depth.v) {
                ids.insert(point.pointId);
            }
        }
    }
    return ids;
}

bool hasUnknown(const VizuPlan& cave) {
    return !unknownIds(cave).empty();
}

// The entry is the first point in the list, so reordering the points changes which one it is.
bool entryUnknown(const VizuPlan& cave) {
    return !cave.points.empty() && unknownIds(cave).contains(cave.points.front().id);
}

bool needsChoice(const VizuPlan& cave) {
    return !VizuLine::isEmptyRoute(cave) && hasUnknown(cave);
}

std::optional<double> assumed(const VizuPlan& cave) {
    if (!cave.depthAssumption) {
        return std::nullopt;
    }
    const auto& assumption = *cave.depthAssumption;
    switch (assumption.mode) {
    case VizuDepthMode::max:
    case VizuDepthMode::avg:
        break;
    // This mode yields nothing even if a depthM is stored with it.
    case VizuDepthMode::points:
        return std::nullopt;
    }
    const auto depth = assumption.depthM;
    // The limits themselves pass, so 0 and 300 are accepted, while 300.5 is dropped, not clamped.
    // NaN needs the isfinite test, since both comparisons are false for it.
    if (!depth || !std::isfinite(*depth) || *depth < 0 || *depth > maxDepthM) {
        return std::nullopt;
    }
    return depth;
}

// With 18 m assumed, mode max gives 18 to the entry too; mode avg gives the entry 0 and the other
// points 18.
double depthFor(const VizuPlan& cave, std::string_view pointId, double depthM) {
    if (cave.points.empty() || cave.points.front().id != pointId) {
        return depthM;
    }
    const bool max = cave.depthAssumption && cave.depthAssumption->mode == VizuDepthMode::max;
    return max ? depthM : 0;
}

VizuPlan appliedVizu(const VizuPlan& cave) {
    const auto depth = assumed(cave);
    if (!depth) {
        return cave;
    }
    // Taken from the original before filling, because points marked known below would drop out of
    // the set. Both loops share it, so a point missing its depth in one place is overwritten in
    // both.
    const auto unknown = unknownIds(cave);
    if (unknown.empty()) {
        return cave;
    }
    VizuPlan result = cave;
    for (auto& point : result.points) {
        if (unknown.contains(point.id)) {
            point.depthM = depthFor(cave, point.id, *depth);
            point.depthKnown = true;
        }
    }
    if (result.photoPlan) {
        for (auto& point : result.photoPlan->points) {
            if (unknown.contains(point.pointId)) {
                // Replaces the whole value, so an earlier error margin goes and the assumed depth
                // counts as confirmed user input.
                point.depth = VizuPhotoPlan::Value{
                    .v = depthFor(cave, point.pointId, *depth),
                    .errM = std::nullopt,
                    .origin = VizuPhotoPlan::Origin::user,
                    .confirmed = true,
                };
            }
        }
    }
    return result;
}

VizuPlan presentationVizu(const VizuPlan& cave) {
    VizuPlan result = appliedVizu(cave);
    if (result == cave || !cave.nav) {
        return result;
    }
    const auto unknown = unknownIds(cave);
    const double d = *assumed(cave);
    // Looks a depth up by distance, within a millionth of a metre. The first point there decides:
    // if its depth is unknown the assumed one is shown, otherwise the recorded depth stays, as it
    // does where no point matches.
    const auto shown = [&](double x, double depthM) {
        for (const auto& point : cave.points) {
            if (std::abs(point.distanceM - x) < 1e-6) {
                return unknown.contains(point.id) ? depthFor(cave, point.id, d) : depthM;
            }
        }
        return depthM;
    };
    VizuNav& nav = *result.nav;
    for (auto& run : nav.runs) {
        // Each end is looked up separately, so a run can join a recorded depth to an assumed one.
        run.fromDepthM = shown(run.startM, run.fromDepthM);
        run.toDepthM = shown(run.endM, run.toDepthM);
    }
    for (auto& jump : nav.jumps) {
        jump.depthM = shown(jump.atM, jump.depthM);
    }
    for (auto& point : nav.path) {
        point.depthM = shown(point.distanceM, point.depthM);
    }
    return result;
}

namespace Text {

const VizuKeyedTable& table() {
    // Loaded on first use and kept for the life of the program, so the returned reference stays
    // valid.
    static const VizuKeyedTable t = VizuKeyedTable::load("vizu-depth-assumption-text");
    return t;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace Text

std::optional<std::string> label(const VizuPlan& cave) {
    const auto depth = assumed(cave);
    const auto unknown = unknownIds(cave);
    if (!depth || unknown.empty()) {
        return std::nullopt;
    }
    const bool entryUnknown = !cave.points.empty() && unknown.contains(cave.points.front().id);
    const std::string d = Units::format(*depth, UnitQuantity::depth);
    std::string text;
    if (cave.depthAssumption->mode == VizuDepthMode::max) {
        // Under max the entry shares the assumed depth, so one wording covers it and the surface
        // note below is skipped.
        if (entryUnknown) {
            return Text::text("LABEL_MAX_ALL", d);
        }
        text = Text::text("LABEL_MAX", d);
    } else {
        text = Text::text("LABEL_AVG", d);
    }
    // Reached with an unknown entry only in mode avg, where depthFor puts the entry at 0.
    if (entryUnknown) {
        text.append(Text::text("LABEL_ENTRY_SURFACE", Units::format(0, UnitQuantity::depth)));
    }
    return text;
}

} // namespace ostrakel::VizuDepths
