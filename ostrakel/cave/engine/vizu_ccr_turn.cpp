// How far each rebreather supply lasts along a cave line, and the one turn they set.
#include "ostrakel/cave/engine/vizu_ccr_turn.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::Vizu {

namespace {

/// Surface litres of diluent up to run time `t`: the loop topped up on every descent, and the
/// steady use.
double diluentUntil(const PlanInput& input, const VizuResult& result, double t) {
    // The surface at time zero comes first, so the descent to the first point is charged too. The
    // points enter with their inbound arrival times only, so after the last arrival nothing but
    // the steady use still grows.
    std::vector<std::pair<double, double>> profile{{0.0, 0.0}};
    for (const auto& point : result.points) {
        profile.emplace_back(point.rtIn, point.depthM);
    }
    double litres = 0;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const auto [aTime, aDepth] = profile[i];
        const auto [bTime, bDepth] = profile[i + 1];
        if (aTime >= t) {
            break;
        }
        double end = bDepth;
        // The leg that contains `t` is cut there by linear interpolation: from 0 m at minute 0 to
        // 20 m at minute 10, `t` = 4 ends at 8 m. Requiring `aTime < bTime` keeps a leg without
        // duration from dividing by zero.
        if (t < bTime && aTime < bTime) {
            end = aDepth + (bDepth - aDepth) * (t - aTime) / (bTime - aTime);
        }
        // Only descents cost diluent; a rise gives nothing back, so a line that goes up and down
        // pays for each new descent.
        if (end > aDepth) {
            litres += input.settings.loopVolumeL *
                      (input.env.pressureAtDepth(end) - input.env.pressureAtDepth(aDepth));
        }
    }
    return litres + t * input.settings.ccrDiluentLpm;
}

} // namespace

TextId ccrLimitName(CcrLimit limit) {
    switch (limit) {
    case CcrLimit::bailout:
        return VizuProfileText::ccrByBailout;
    case CcrLimit::scrubber:
        return VizuProfileText::ccrByScrubber;
    case CcrLimit::oxygen:
        return VizuProfileText::ccrByO2;
    case CcrLimit::diluent:
        return VizuProfileText::ccrByDil;
    }
    // Reached only by a value outside the enumerators, which then reads as bailout.
    return VizuProfileText::ccrByBailout;
}

// The pointer refers into `input.cylinders`, so it holds only while that input lives and its
// cylinder list stays unchanged. A negative or too large index and a disabled cylinder all give
// null.
const Cylinder* ccrDiluent(const PlanInput& input, const VizuPlan& cave) {
    const std::int64_t index = VizuRoute::bottomCylinder(input, cave);
    if (index < 0 || index >= static_cast<std::int64_t>(input.cylinders.size())) {
        return nullptr;
    }
    const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(index)];
    return cylinder.enabled ? &cylinder : nullptr;
}

// Scrubber and oxygen minutes follow from a plain formula; diluent use depends on the depth
// profile, so its time has to be searched for.
std::vector<CcrSupply> ccrSupplies(const PlanInput& input, const VizuResult& result,
                                   double scrubberMin) {
    if (!input.vizu || !input.isCCR() || result.points.empty()) {
        return {};
    }
    const VizuPlan& cave = *input.vizu;
    const VizuCcrLimits shares = cave.ccr.value_or(VizuCcrLimits{});
    std::vector<CcrSupply> out;
    const auto add = [&](CcrLimit kind, double minutes) {
        const auto [d, r] = distanceAt(cave, result, minutes);
        out.push_back({kind, d, r, minutes});
    };
    add(CcrLimit::scrubber, shares.scrubberShare * scrubberMin);
    const auto& s = input.settings;
    // A share of 0.5 of a 3 L cylinder at 200 bar, used at 1 L/min, lasts 300 minutes. The floor
    // of 0.01 L/min avoids a division by zero.
    add(CcrLimit::oxygen,
        shares.o2Share * s.ccrO2CylinderL * s.ccrO2CylinderBar / std::max(0.01, s.ccrO2Lpm));
    if (const Cylinder* dil = ccrDiluent(input, cave)) {
        const double need = shares.diluentShare * dil->volumeL * dil->startPressureBar;
        // The search window is four times the total run time, and at least 4 minutes. A share not
        // used up by its end counts as unlimited, with no minutes given.
        double hi = 4 * std::max(1.0, result.times.totalMin);
        if (diluentUntil(input, result, hi) < need) {
            out.push_back(
                {CcrLimit::diluent, std::numeric_limits<double>::infinity(), true, std::nullopt});
        } else {
            double lo = 0;
            // Bisection: `hi` keeps meeting the need while the window halves 60 times, so `hi` is
            // the value to use afterwards. This relies on `diluentUntil` not falling as time
            // grows.
            for (int i = 0; i < 60; ++i) {
                const double mid = (lo + hi) / 2;
                (diluentUntil(input, result, mid) >= need ? hi : lo) = mid;
            }
            add(CcrLimit::diluent, hi);
        }
    }
    return out;
}

std::optional<CcrTurn> ccrTurn(const PlanInput& input, const VizuResult& result,
                               double scrubberMin) {
    if (!input.vizu || !input.isCCR() || input.vizu->points.empty() || result.points.empty()) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const double lineM = cave.points.back().distanceM;
    struct Candidate {
        CcrLimit kind;
        double m;
        bool reaches;
        double rt;
    };
    std::vector<Candidate> limits;
    // Bailout goes in first because the comparisons below are strict, so the earlier entry wins a
    // tie.
    if (result.bailoutRange) {
        const RangeInfo& r = result.bailoutRange->of(cave.bailout.effectiveMode());
        limits.push_back({CcrLimit::bailout, r.distanceM, r.reachesTarget, r.rt});
    }
    for (const auto& supply : ccrSupplies(input, result, scrubberMin)) {
        limits.push_back({supply.kind, supply.distanceM, supply.reaches,
                          supply.minutes.value_or(std::numeric_limits<double>::infinity())});
    }
    const Candidate* turn = nullptr;
    for (const auto& limit : limits) {
        // The tolerance lets a limit that misses the end of the line by rounding alone count as
        // reaching it. With limits at 300 m and 420 m on a 500 m line, the 300 m one sets the
        // turn.
        if (!limit.reaches && limit.m < lineM - 1e-6 && (!turn || limit.m < turn->m)) {
            turn = &limit;
        }
    }
    if (turn) {
        return CcrTurn{turn->kind, std::max(0.0, turn->m), std::max(0.0, turn->rt), true};
    }
    // No limit falls short, so the turn is the end of the line. The limit named is the smallest
    // finite distance; with none, the kind stays empty.
    const Candidate* least = nullptr;
    for (const auto& limit : limits) {
        if (std::isfinite(limit.m) && (!least || limit.m < least->m)) {
            least = &limit;
        }
    }
    return CcrTurn{least ? std::optional(least->kind) : std::nullopt, lineM,
                   result.points.back().rtIn, false};
}

} // namespace ostrakel::Vizu
