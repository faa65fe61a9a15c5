// The through-trip in words: the point of no return and the two limits it lies between.
#include "ostrakel/cave/timeline/vizu_through_text.hpp"

#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <cmath>

namespace ostrakel::VizuThrough {

namespace {} // namespace

// Puts the through-trip record of a computed result into words: keyed texts are chosen by case and
// filled with distances and pressures the record already holds. A full block, a slate line and a
// short check line draw on the same record, and the block and the check line test its cases in the
// same order: no valid point, all the way back, then a point of no return. The last function
// chooses the check line for a computed cave plan, taking through-trip text first, then a turn
// label read from the track, then rock bottom.
std::vector<std::string> lines(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.through) {
        return {};
    }
    const Info& info = *result.through;
    const VizuPlan& cave = *input.vizu;
    std::vector<std::string> out;
    // Five is the most this can add: the kind, one line for the case, an optional pressure line
    // and the two limits.
    out.reserve(5);
    out.push_back(VizuRouteKinds::name(info.kind));
    if (!info.valid) {
        out.push_back(VizuRouteKinds::text("PNR_NONE", VizuFormat::metres(info.backM),
                                           VizuFormat::metres(info.forwardM)));
    } else if (info.allBack) {
        out.push_back(VizuRouteKinds::text("PNR_ALL_BACK"));
    } else {
        // a valid record that is not all-back carries its point of no return
        const double pnrM = info.pnrM.value_or(0);
        out.push_back(VizuRouteKinds::text("PNR", VizuFormat::metres(pnrM),
                                           VizuLine::locate(cave, pnrM).first));
        // Both pressures must be present, and a requirement under 1 bar gives no line: 0.6 is left
        // out, 1.0 is printed.
        if (info.requiredBar && info.plannedBar && *info.requiredBar >= 1) {
            out.push_back(VizuRouteKinds::text(
                "PNR_BAR", Units::formatUp(*info.requiredBar, UnitQuantity::pressure),
                Units::format(*info.plannedBar, UnitQuantity::pressure)));
        }
    }
    // Both limits are printed in all three cases, so an invalid record still shows the distances
    // that clash. Rock bottom can be named for the back limit only; the forward one is put down to
    // the rule.
    const std::string limit = info.backLimit == Vizu::TurnLimit::rockBottom
                                  ? VizuRouteKinds::text("BY_RB")
                                  : VizuRouteKinds::text("BY_RULE", VizuFormat::ruleName(cave));
    out.push_back(VizuRouteKinds::text("PNR_BACK", limit, VizuFormat::metres(info.backM)));
    out.push_back(VizuRouteKinds::text("PNR_FWD", VizuFormat::ruleName(cave),
                                       VizuFormat::metres(info.forwardM)));
    return out;
}

std::optional<std::string> slateLine(const Vizu::VizuResult& result) {
    // No cave plan is needed here, since the distance is printed without being located on the
    // line.
    if (!result.through || !result.through->pnrM) {
        return std::nullopt;
    }
    const Info& info = *result.through;
    // Under 1 bar the slate falls back to the distance alone, so the point itself is still
    // written.
    if (info.requiredBar && *info.requiredBar >= 1) {
        return VizuRouteKinds::text("SLATE_PNR", VizuFormat::metres(*info.pnrM),
                                    Units::formatUp(*info.requiredBar, UnitQuantity::pressure));
    }
    return VizuRouteKinds::text("SLATE_PNR_M", VizuFormat::metres(*info.pnrM));
}

std::optional<std::string> checkLine(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.through) {
        return std::nullopt;
    }
    const Info& info = *result.through;
    if (!info.valid) {
        return VizuRouteKinds::text("V_NO_PNR", VizuFormat::metres(info.backM),
                                    VizuFormat::metres(info.forwardM));
    }
    if (info.allBack) {
        return VizuRouteKinds::text("PNR_ALL_BACK");
    }
    const double pnrM = info.pnrM.value_or(0);
    return VizuRouteKinds::text("PNR", VizuFormat::metres(pnrM),
                                VizuLine::locate(*input.vizu, pnrM).first);
}

} // namespace ostrakel::VizuThrough

namespace ostrakel::VizuRouteKinds {

std::optional<std::string> checkLine(const PlanInput& input, const Vizu::VizuResult& result) {
    // A result with through-trip information ends here, even when that line comes back empty for
    // want of a cave plan.
    if (result.through) {
        return VizuThrough::checkLine(input, result);
    }
    // A team, scooter or current limit nearer than the gas limits turns the dive, never the rule
    // or rock bottom farther in.
    if (const auto track = VizuTrack::of(result)) {
        // Without a label the search goes on to rock bottom, as it does when no track can be
        // built.
        if (const auto label = VizuVerdict::extendedTurnLabel(*track, result)) {
            return VizuExtraText::text("V_TURN_EXTENDED",
                                       VizuFormat::metres(VizuVerdict::turnLimitM(*track, result)),
                                       *label);
        }
    }
    return VizuRockBottom::checkLine(input, result);
}

} // namespace ostrakel::VizuRouteKinds
