// The diver's confirmations of values read from a map photo, and the texts of a profile made
// from one.
#include "ostrakel/cave/photo/vizu_photo_confirm.hpp"

#include "ostrakel/text/units.hpp"

#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/text/units.hpp"

#include <cmath>
#include <cstdint>

namespace ostrakel::VizuPhotoPlan {

namespace {

// Marks values of a photo draft as confirmed, or replaces them with the diver's own, and words the
// origin of a profile. Depth and distance share one rule and differ in their upper limit.
// Confirming a whole point first consults the effective draft to see which values the diver has
// changed, then applies the two single confirmations to a copy of the stored draft.
bool withinRange(double v, double hi) {
    return std::isfinite(v) && v >= 0 && v <= hi;
}

// Without a new value the number, its error and its origin stay and just the flag changes. A new
// value is range-checked before rounding and replaces the whole record, so 12.34 becomes 12.3 with
// origin user and no photo error. A negative, too large or non-finite input changes nothing.
void confirmValue(Value& value, std::optional<double> newValue, double hi) {
    if (!newValue) {
        if (value.v && withinRange(*value.v, hi)) {
            value.confirmed = true;
        }
        return;
    }
    if (withinRange(*newValue, hi)) {
        value = Value{.v = round1(*newValue),
                      .errM = std::nullopt,
                      .origin = Origin::user,
                      .confirmed = true};
    }
}

} // namespace

Draft confirmDepth(Draft draft, std::string_view pointId, std::optional<double> newValue) {
    for (auto& point : draft.points) {
        if (point.pointId == pointId) {
            confirmValue(point.depth, newValue, maxDepthM);
        }
    }
    return draft;
}

Draft confirmDistance(Draft draft, std::string_view pointId, std::optional<double> newValue) {
    for (auto& point : draft.points) {
        if (point.pointId == pointId) {
            confirmValue(point.distance, newValue, maxDistanceM);
        }
    }
    return draft;
}

VizuPlan confirmPoint(VizuPlan plan, std::string_view pointId) {
    if (!plan.photoPlan) {
        return plan;
    }
    const auto effectiveDraft = effective(plan);
    if (!effectiveDraft) {
        return plan;
    }
    const PointDraft* e = nullptr;
    for (const auto& point : effectiveDraft->points) {
        if (point.pointId == pointId) {
            e = &point;
            break;
        }
    }
    const VizuPoint* p = nullptr;
    for (const auto& point : plan.points) {
        if (point.id == pointId) {
            p = &point;
            break;
        }
    }
    if (e == nullptr || p == nullptr) {
        return plan;
    }
    Draft draft = *plan.photoPlan;
    // The effective draft decides the case, the stored one is written. Origin user there means the
    // plan's own number is passed as a new value; otherwise the empty argument confirms the stored
    // reading and keeps its error.
    if (e->depth.v) {
        draft =
            confirmDepth(std::move(draft), pointId,
                         e->depth.origin == Origin::user ? std::optional(p->depthM) : std::nullopt);
    }
    if (e->distance.v) {
        draft = confirmDistance(std::move(draft), pointId,
                                e->distance.origin == Origin::user ? std::optional(p->distanceM)
                                                                   : std::nullopt);
    }
    plan.photoPlan = std::move(draft);
    return plan;
}

std::string provenanceLabel(const VizuProvenance& provenance) {
    const double errM = provenance.errM.value_or(0);
    // In the diver's units: the imperial wording names feet.
    const double err = Units::display(errM, UnitQuantity::depth);
    // Rounded after the unit conversion, so the whole number is right in the unit shown: 0.4 m is
    // about 1.3 ft and shows as 1, not 0.
    const std::int64_t whole = std::isfinite(err) ? ktRoundInt(err) : 0;
    return Text::text("PROV_LABEL", whole);
}

std::optional<std::string> shareNote(const VizuProfile& profile) {
    if (!profile.provenance) {
        return std::nullopt;
    }
    return Text::text("SHARE_NOTE");
}

} // namespace ostrakel::VizuPhotoPlan
