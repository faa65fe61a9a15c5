// The checks that decide whether a cave plan may be calculated, in their fixed order.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_plan_error.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace ostrakel {

namespace {

/// The keyed table the assumed-depth texts come from.
constexpr std::string_view depthTable = "vizu-depth-assumption-text";
/// The keyed table the photo plan's gate texts come from.
constexpr std::string_view photoTable = "vizu-photo-plan-text";

/// Both ends included; a value that is not finite is never within. −0 passes a lower end of 0.
bool within(double value, double lo, double hi) {
    // The two comparisons already turn NaN away, since NaN compares false with both ends; the
    // finiteness test also stops an infinity should an end ever be infinite.
    return std::isfinite(value) && value >= lo && value <= hi;
}

// An absent setting passes, so callers that need a value must test for its presence themselves, as
// the custom turn rule does in `planError`.
bool withinIfPresent(const std::optional<double>& value, double lo, double hi) {
    return !value || within(*value, lo, hi);
}

// For numbered texts without placeholders: table, key, arguments and forms stay at their defaults.
VizuPlanError text(TextId id) {
    return {.text = I18n::text(id), .textId = id};
}

/// The speed limits of the plan and of a point, each written in the units of the moment and
/// taken inwards to a figure the check allows.
VizuPlanError speedError() {
    // Lower and upper limits alternate, plan first and then point. The text's placeholders and the
    // form names chosen in the loop below both rely on this order.
    constexpr double limits[] = {vizuMinSpeedMpm, vizuMaxPlanSpeedMpm, vizuMinSpeedMpm,
                                 vizuMaxPointSpeedMpm};
    VizuPlanError error{
        .text = I18n::text(VizuText::errSpeedRange, VizuFormat::speedAtLeast(limits[0]),
                           VizuFormat::speedAtMost(limits[1]), VizuFormat::speedAtLeast(limits[2]),
                           VizuFormat::speedAtMost(limits[3])),
        .textId = VizuText::errSpeedRange};
    // `args` and `forms` run in parallel: entry i of one belongs to entry i of the other. Even
    // positions are lower limits and odd ones upper, so i = 2, the point's minimum, gets
    // "speedAtLeast". The arguments keep the plain limits in metres per minute, not the rounded
    // figures of the text.
    for (std::size_t i = 0; i < std::size(limits); ++i) {
        error.args.emplace_back(limits[i]);
        error.forms.emplace_back(i % 2 == 0 ? "speedAtLeast" : "speedAtMost");
    }
    return error;
}

// `index` counts from 0 and the text from 1, so index 0 is reported as point 1.
VizuPlanError pointError(std::size_t index) {
    const auto number = static_cast<std::int64_t>(index) + 1;
    return {.text = I18n::text(VizuText::errPoint, number),
            .textId = VizuText::errPoint,
            .args = {TextArg(number)}};
}

/// `key` of the keyed table `table`, rendered by `render` and kept with its arguments.
template <class Render, class... A>
VizuPlanError keyed(std::string_view table, Render render, std::string_view key, const A&... args) {
    // The arguments are used twice, first for rendering and then for the stored copy, which is why
    // they come in by const reference and are not forwarded.
    return {.text = render(key, args...),
            .table = std::string(table),
            .key = std::string(key),
            .args = {TextArg(args)...}};
}

/// Whether the lower-case forms of the texts are all distinct.
template <class Range, class Key> bool uniqueLower(const Range& items, Key key) {
    // Works on lowered copies, so the caller's order stays untouched. Sorting brings equal texts
    // together, and one look at neighbours then finds a repeat: "A1", "b2", "a1" becomes "a1",
    // "a1", "b2" and fails. An empty list passes.
    std::vector<std::string> lowered;
    lowered.reserve(std::size(items));
    for (const auto& item : items) {
        lowered.push_back(detail::lowerIdText(key(item)));
    }
    std::sort(lowered.begin(), lowered.end());
    return std::adjacent_find(lowered.begin(), lowered.end()) == lowered.end();
}

// Kept apart from `factorsValid` because `planError` checks the order of distances between the
// two; merging them would change which error a plan with several faults reports.
bool pointFieldsValid(const VizuPoint& p) {
    return within(p.distanceM, 0, vizuMaxDistanceM) && within(p.depthM, 0, 300) &&
           graphemesAtMost(p.name, 40) && graphemesAtMost(p.note, 200);
}

bool factorsValid(const VizuPoint& p) {
    return within(p.inFactor, 0.5, 4) && within(p.outFactor, 0.5, 4);
}

// Provenance may be absent, but if present it must be of kind "photo". The lists of runs, jumps
// and path points are counted before their elements are looked at, so an oversized list is refused
// without being walked. `via` is only counted; its entries are not examined here.
bool navValid(const VizuNav& nav) {
    if (nav.provenance) {
        const auto& prov = *nav.provenance;
        if (prov.kind != "photo" || !withinIfPresent(prov.errM, 0, 10000) ||
            !withinIfPresent(prov.errRel, 0, 1)) {
            return false;
        }
    }
    if (nav.runs.size() > 200 || nav.jumps.size() > 60 || nav.path.size() > 420) {
        return false;
    }
    for (const auto& xy : nav.path) {
        if (!within(xy.x, -1'000'000, 1'000'000) || !within(xy.y, -1'000'000, 1'000'000)) {
            return false;
        }
    }
    if (nav.via.size() > 20 || !graphemesAtMost(nav.vizuName, 120) ||
        !within(nav.lengthM, 0, 100000)) {
        return false;
    }
    for (const auto& run : nav.runs) {
        if (!graphemesAtMost(run.line, 40) || !graphemesAtMost(run.fromName, 64) ||
            !graphemesAtMost(run.toName, 64)) {
            return false;
        }
    }
    for (const auto& jump : nav.jumps) {
        if (!graphemesAtMost(jump.atName, 64) || !graphemesAtMost(jump.fromLine, 40) ||
            !graphemesAtMost(jump.toLine, 40)) {
            return false;
        }
    }
    return true;
}

// `manualJumps` must be set, which the caller tests first.
bool jumpsValid(const VizuPlan& plan) {
    const auto& jumps = *plan.manualJumps;
    if (jumps.size() > 20 || !uniqueLower(jumps, [](const VizuJump& j) { return j.id; })) {
        return false;
    }
    for (const auto& jump : jumps) {
        // A negative index means that no point has the id. Jumps must lead forward along the list:
        // from index 1 to 3 passes, while 3 to 1 or a jump from a point to itself fails.
        const auto from = plan.pointIndex(jump.fromPointId);
        const auto to = plan.pointIndex(jump.toPointId);
        if (from < 0 || to < 0 || from >= to || !withinIfPresent(jump.lengthM, 0, 500)) {
            return false;
        }
    }
    return true;
}

/// Stage caches wait at the entry, outside the line; a traverse never passes them again.
std::optional<VizuPlanError> cacheError(const VizuPlan& plan) {
    for (const auto& stage : plan.stages) {
        if (!stage.externalCacheDepthM) {
            continue;
        }
        const double depth = *stage.externalCacheDepthM;
        // This runs before the number of points is checked, so a plan without points but with a
        // cache gets the stage error, not the points error. Comparing the index with 0 rejects
        // both an unknown drop point and one further along the line. The depth has no upper limit
        // here.
        if (!(std::isfinite(depth) && depth > 0) || !stage.dropPointId || plan.points.empty() ||
            plan.pointIndex(*stage.dropPointId) != 0 || stage.breatheIn || stage.breatheOut) {
            return text(VizuText::errStage);
        }
        // Tested only once the stage itself is in order, so a malformed cache on a traverse is
        // reported as a stage error.
        if (plan.kind() == VizuRouteKind::traverse) {
            return keyed(VizuExtraText::tableName, VizuExtraText::text, "ED_TRAVERSE");
        }
    }
    return std::nullopt;
}

/// Every check after the stage caches and the assumed depths.
std::optional<VizuPlanError> planError(const VizuPlan& plan) {
    if (plan.depthAssumption && !withinIfPresent(plan.depthAssumption->depthM, 0, 300)) {
        return text(VizuText::errRule);
    }

    // Line and points.
    const auto& points = plan.points;
    // Must come before the code below, which reads the first and last points without asking
    // whether they exist.
    if (plan.version < 1 || points.size() < 2 || points.size() > 31) {
        return text(VizuText::errPoints);
    }
    if (VizuLine::isEmptyRoute(plan)) {
        return keyed(depthTable, VizuDepths::Text::text, "ROUTE_EMPTY");
    }
    // The first point has no predecessor, so it is checked outside the loop, which can then always
    // look at n - 1.
    if (!pointFieldsValid(points[0]) || !factorsValid(points[0])) {
        return pointError(0);
    }
    for (std::size_t n = 1; n < points.size(); ++n) {
        if (!pointFieldsValid(points[n])) {
            return pointError(n);
        }
        // By now both distances are known to be finite and in range. Equal distances pass, and so
        // does a step back of up to a billionth of a metre, which absorbs rounding: 100 followed
        // by 99.9 fails.
        if (points[n - 1].distanceM - 1e-9 > points[n].distanceM) {
            return text(VizuText::errOrder);
        }
        if (!factorsValid(points[n])) {
            return pointError(n);
        }
    }
    if (points.front().distanceM != 0) {
        return text(VizuText::errOrder);
    }
    // Points that all lie at 0 satisfy the order check and the start check, so a line without
    // length is caught here.
    if (!(points.back().distanceM > 0)) {
        return text(VizuText::errPoints);
    }
    // Drop points, jumps and `sameAs` links are looked up by id further down; a repeated id would
    // leave unclear which point they mean.
    if (!uniqueLower(points, [](const VizuPoint& p) { return p.id; })) {
        return text(VizuText::errPoints);
    }
    // A gate may concern the whole plan or a single point; only the latter hands its text an
    // argument.
    if (const auto gate = VizuPhotoPlan::gateKey(plan)) {
        return gate->point ? keyed(photoTable, VizuPhotoPlan::Text::text, gate->key, *gate->point)
                           : keyed(photoTable, VizuPhotoPlan::Text::text, gate->key);
    }
    // An unknown depth's placeholder can lie within 0 to 300 and so pass the field check above;
    // the flag must therefore be tested separately. The first such point is the one named.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].depthKnown) {
            return keyed(depthTable, VizuDepths::Text::text, "POINT_DEPTH_MISSING",
                         plan.pointName(static_cast<std::ptrdiff_t>(i)));
        }
    }

    // Plan settings.
    if (!within(plan.swimSpeedMpm, vizuMinSpeedMpm, vizuMaxPlanSpeedMpm)) {
        return speedError();
    }
    // A turn fraction is range-checked under whichever rule is chosen, but only the custom rule
    // requires one.
    if (!withinIfPresent(plan.turnFraction, 0.1, 0.5) ||
        !withinIfPresent(plan.backReserveFraction, 0, 0.9) ||
        (plan.turnRule == TurnRule::custom && !plan.turnFraction) ||
        !within(plan.turnReserveBar, 0, 200) || !within(plan.sidemountBalanceBar, 1, 200) ||
        !within(plan.targetHoldMin, 0, 300) || !withinIfPresent(plan.jumpSetMin, 0, 30) ||
        !withinIfPresent(plan.jumpRemoveMin, 0, 30)) {
        return text(VizuText::errRule);
    }

    // Stages: dropped in the order they are listed.
    if (plan.stages.size() > 12) {
        return text(VizuText::errStage);
    }
    // Lies below the smallest allowed distance, 0, so the first drop is never out of order.
    double previousDrop = -1;
    for (const auto& stage : plan.stages) {
        if (!withinIfPresent(stage.dropFraction, 0.1, 0.5)) {
            return text(VizuText::errStage);
        }
        if (!stage.dropPointId) {
            continue;
        }
        const auto drop = plan.pointIndex(*stage.dropPointId);
        if (drop < 0) {
            return text(VizuText::errStage);
        }
        // Stages dropped at the entry, like those without a drop point, take no part in the order
        // and leave `previousDrop` alone. With drops at 300 m, the entry and 200 m, the third is
        // still compared with 300 and fails.
        if (drop == 0) {
            continue;
        }
        const double at = points[static_cast<std::size_t>(drop)].distanceM;
        // Two stages may be dropped at the same distance; the tolerance is that of the point
        // order.
        if (previousDrop - 1e-9 > at) {
            return text(VizuText::errDropOrder);
        }
        previousDrop = at;
    }
    if (!uniqueLower(plan.stages, [](const VizuStage& s) { return s.cylinderId; })) {
        return text(VizuText::errStage);
    }

    // Out-of-gas, bailout and marks.
    const auto& oog = plan.outOfGas;
    if (!within(oog.pairFactor, 1, 4) || !within(oog.problemMin, 0, 30) ||
        !within(oog.speedFactor, 0.2, 1.5) || !within(oog.floorBar, 0, 200)) {
        return text(VizuText::errOog);
    }
    const auto& bail = plan.bailout;
    if (!within(bail.stressRmv, 5, 200) || !within(bail.stressMin, 0, 30) ||
        !within(bail.margin, 1, 3) || !withinIfPresent(bail.swimRmv, 5, 200)) {
        return text(VizuText::errBailout);
    }
    // Marks need not be sorted, and zones may overlap or have no length, since `fromM` may equal
    // `toM`. The list sizes are tested before their elements.
    const bool marksValid =
        plan.lineMarks.size() <= 200 &&
        std::all_of(plan.lineMarks.begin(), plan.lineMarks.end(),
                    [](double m) { return within(m, 0, vizuMaxDistanceM); }) &&
        withinIfPresent(plan.lineMarkStepM, 5, 5000) && plan.stageZones.size() <= 20 &&
        std::all_of(plan.stageZones.begin(), plan.stageZones.end(), [](const StageZone& z) {
            return within(z.fromM, 0, vizuMaxDistanceM) && within(z.toM, 0, vizuMaxDistanceM) &&
                   z.fromM <= z.toM;
        });
    if (!marksValid) {
        return text(VizuText::errMarks);
    }
    if (plan.stageSizes) {
        const auto& sizes = *plan.stageSizes;
        // Leaving the sizes out is allowed, but a list that is present must hold at least one.
        if (sizes.empty() || sizes.size() > 8 ||
            !std::all_of(sizes.begin(), sizes.end(), [](const StageSize& s) {
                return within(s.volumeL, 1, 30) && within(s.fillBar, 50, 300);
            })) {
            return text(VizuText::errStage);
        }
    }
    if (plan.maxStagesPerDiver < 1 || plan.maxStagesPerDiver > 6) {
        return text(VizuText::errStage);
    }

    // Navigation and drawing.
    if (plan.nav && !navValid(*plan.nav)) {
        return text(VizuProfileText::errNav);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        // A drawn position needs both coordinates or neither. This first test also guarantees that
        // `p.y` holds a value when it is read after `p.x`.
        if (p.x.has_value() != p.y.has_value() ||
            (p.x && (!within(*p.x, -100000, 100000) || !within(*p.y, -100000, 100000)))) {
            return pointError(i);
        }
    }
    if (plan.manualJumps && !jumpsValid(plan)) {
        return text(VizuText::errPoints);
    }
    for (const auto& p : points) {
        // A point without its own speed passes. A point's upper limit is separate from the plan's,
        // and the shared error text states both ranges.
        if (!withinIfPresent(p.speedMpm, vizuMinSpeedMpm, vizuMaxPointSpeedMpm)) {
            return speedError();
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].sameAs) {
            continue;
        }
        const auto linked = plan.pointIndex(*points[i].sameAs);
        // A link may only lead to an earlier point, so links cannot form a circle: index 4 may
        // refer to 2, but then 2 cannot refer to 4. The message names the point holding the link,
        // not its target.
        if (linked < 0 || static_cast<std::size_t>(linked) >= i) {
            return keyed(VizuRouteKinds::tableName, VizuRouteKinds::text, "ERR_SAME_AS",
                         plan.pointName(static_cast<std::ptrdiff_t>(i)));
        }
    }
    if (plan.targetHoldMin > 0 && plan.kind() != VizuRouteKind::outAndBack) {
        return keyed(VizuRouteKinds::tableName, VizuRouteKinds::text, "ERR_HOLD");
    }

    // Attachments that validate themselves.
    if (plan.dpv) {
        // Only the presence of an error counts; its own content is dropped in favour of one
        // general text.
        if (plan.dpv->validationError()) {
            return text(VizuMaxText::errDpv);
        }
    }
    if (plan.team) {
        const auto& team = *plan.team;
        // An empty team passes, because `all_of` holds for an empty range.
        if (team.size() > static_cast<std::size_t>(VizuDiver::max) ||
            !std::all_of(team.begin(), team.end(),
                         [](const VizuDiver& d) { return d.isValid(); })) {
            return text(VizuMaxText::errTeam);
        }
    }
    if (plan.ccr) {
        const auto& ccr = *plan.ccr;
        if (!within(ccr.scrubberMin, 10, 1000) || !within(ccr.scrubberShare, 0.1, 1) ||
            !within(ccr.o2Share, 0.1, 1) || !within(ccr.diluentShare, 0.1, 1)) {
            return text(VizuProfileText::errCcr);
        }
    }
    return std::nullopt;
}

} // namespace

// Gives the rendered text alone, for callers that need neither identifier nor arguments. `error`
// is a local copy, so its text can be moved out.
std::optional<std::string> VizuPlan::validationError() const {
    if (auto error = vizuPlanError(*this)) {
        return std::move(error->text);
    }
    return std::nullopt;
}

std::optional<VizuPlanError> vizuPlanError(const VizuPlan& plan) {
    // Caches come first, so their errors win over those found by `planError`, including a wrong
    // number of points.
    if (auto error = cacheError(plan)) {
        return error;
    }
    // Unknown depths are checked as the calculation will see them: with the assumption filled
    // in. Filling in leaves the stages and the route kind as they were, so the caches need no
    // second look.
    if (VizuDepths::assumed(plan) && VizuDepths::hasUnknown(plan)) {
        return planError(VizuDepths::appliedVizu(plan));
    }
    return planError(plan);
}

} // namespace ostrakel
