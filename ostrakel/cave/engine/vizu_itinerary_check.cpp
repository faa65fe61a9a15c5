// The gas-loss checks of a calculated open-circuit cave dive.
#include "ostrakel/cave/engine/vizu_itinerary.hpp"

#include "ostrakel/cave/engine/vizu_twinset.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::VizuItinerary {

namespace {

// Stands for a need that could not be worked out. It compares false with everything, so
// `worstPrimary` has to look for it with `isnan` before it compares margins.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The index is not checked: a negative cylinder number would turn into a huge one in the cast, so
// callers rule out "no cylinder" first.
const Cylinder& cylinderAt(const PlanInput& input, std::int64_t c) {
    return input.cylinders[static_cast<std::size_t>(c)];
}

std::int64_t dropOf(const VizuPlan& cave, std::size_t i) {
    return VizuRoute::dropIndex(cave, cave.stages[i]);
}

/// The same-mix litres the exit still lacks and the first other cylinder that runs dry.
struct Shortfall {
    // Summed over the cylinders holding the back gas mix; `check` adds it to the litres the back
    // gas must supply.
    double sameMixL = 0;
    std::optional<WarningArg> hazard;
};

// Pressures and volumes come from `prepared`, while labels are read from `input`. `back` must be a
// real index, which `check` ensures by calling this only once `primary` is set.
Shortfall shortfallOf(const Vizu::Run& r, const PlanInput& input, const PlanInput& prepared,
                      const VizuPlan& cave, std::int64_t back, const Pair& pair) {
    Shortfall result;
    const auto backKey = mixKey(cylinderAt(prepared, back).gas);
    bool hazardFound = false;
    // Cylinders of one supply are short together, as the plan's gas left reads them.
    const std::vector<double> drawn = Vizu::litresUntil(r, Vizu::endOfDive);
    for (std::size_t i = 0; i < prepared.cylinders.size(); ++i) {
        const auto c = static_cast<std::int64_t>(i);
        const Cylinder& cyl = prepared.cylinders[i];
        // The back cylinder's own use is already in the caller's need, and the pair's second side
        // is left out with it, so neither is counted twice.
        if (c == back || (pair && c == pair->second) || !cyl.enabled) {
            continue;
        }
        const double used = i < drawn.size() ? drawn[i] : r.cylinderUntil(Vizu::endOfDive, c);
        // An 11 L cylinder filled to 200 bar with 2310 L drawn ends at 200 - 210 = -10 bar, which
        // is 110 L short. The 0.1 keeps a zero volume from dividing by zero.
        const double rem = cyl.startPressureBar - used / std::max(cyl.volumeL, 0.1);
        const double shortL = cyl.volumeL * std::max(0.0, -rem);
        if (!(shortL > 1e-6)) {
            continue;
        }
        // A shortage of the same mix can be met from the back gas, so it becomes litres. Another
        // mix cannot be replaced that way, so it becomes a hazard, and only the first in index
        // order is kept.
        if (mixKey(cyl.gas) == backKey) {
            result.sameMixL += shortL;
        } else if (!hazardFound) {
            hazardFound = true;
            result.hazard = WarningArg::nested(VizuAtlasRoutes::tableName, "CHK_REASON_SHORT",
                                               {labelArg(input, cave, c), barCArg(rem, input, c)});
        }
    }
    // A cylinder that runs dry takes precedence; the run's other dangers are looked up only
    // without one.
    if (!hazardFound) {
        result.hazard = wayOutHazard(r, prepared);
    }
    return result;
}

DecoLoss failedLoss(std::int64_t stage, std::int64_t cylinder, double normalRuntime,
                    WarningArg error) {
    DecoLoss loss;
    loss.stage = stage;
    loss.cylinder = cylinder;
    loss.normalRuntimeMin = normalRuntime;
    loss.ok = false;
    // The text must be read before the next line moves `error` away.
    loss.error = error.shownText();
    loss.errorArg = std::move(error);
    return loss;
}

} // namespace

// With a limit of 1.6 bar, 1.65 still passes and 1.66 is too deep; the 1e-9 absorbs rounding at
// the edge.
bool depositTooDeep(double ppO2, double limit) {
    return ppO2 > limit + ppO2Tolerance + 1e-9;
}

// A pressure exactly at the floor is not below it.
bool belowFloor(double bar, double floorBar) {
    return bar < floorBar - 1e-9;
}

// Ranks rows in three passes: a need that is not a number, then a hazard, then the smallest margin
// of have less need. Margins of +200 L and -50 L give the second row; on a tie the earlier row
// stays.
std::optional<PrimaryLoss> worstPrimary(const std::vector<PrimaryLoss>& rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    for (const auto& row : rows) {
        if (std::isnan(row.needL)) {
            return row;
        }
    }
    for (const auto& row : rows) {
        if (row.hazard) {
            return row;
        }
    }
    const PrimaryLoss* worst = &rows.front();
    for (const auto& row : rows) {
        if (row.haveL - row.needL < worst->haveL - worst->needL) {
            worst = &row;
        }
    }
    return *worst;
}

// `points` must run parallel to `cave.points`. The order of steps matters: step 3 sets
// `primaryMixed`, which step 5 reads, and `imbalanceBar`, which `available` uses in step 4.
Check check(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
            const Vizu::Run& run, const std::vector<Vizu::PointRow>& points) {
    Check result;
    const auto stageCyl = VizuRoute::stageCylinders(prepared, cave);
    const std::int64_t back = VizuRoute::bottomCylinder(prepared, cave);
    const Pair pair = VizuRoute::sidemountPair(input, cave);
    const bool ccr = prepared.isCCR();
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const std::int64_t last = n - 1;
    const double floorBar = cave.outOfGas.floorBar;

    // 1. Half rules on stages breathed on the way in.
    for (std::size_t i = 0; i < cave.stages.size(); ++i) {
        const VizuStage& stage = cave.stages[i];
        const StageRule rule = stage.rule.value_or(cave.stageRule);
        if (dropOf(cave, i) > 0 && stage.breatheIn && stageCyl[i] >= 0 &&
            (rule == StageRule::half || rule == StageRule::halfPlus7)) {
            result.halfStages = true;
        }
    }

    // 2. The share of the inbound gas used by the turn.
    if (!ccr && back >= 0) {
        // Each cylinder enters once, even when several stages use it; a repeat would count its
        // fill and its use twice.
        std::vector<std::int64_t> w{back};
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            const std::int64_t c = stageCyl[i];
            if (dropOf(cave, i) > 0 && cave.stages[i].breatheIn && c >= 0 &&
                std::find(w.begin(), w.end(), c) == w.end()) {
                w.push_back(c);
            }
        }
        double total = 0;
        double spent = 0;
        for (const auto c : w) {
            total += cylinderAt(prepared, c).volumeL * cylinderAt(prepared, c).startPressureBar;
            spent += run.cylinderUntil(run.turnTime(), c);
        }
        // Back gas of 4800 L and a stage of 2200 L with 2100 L used by the turn give 2100 / 7000 =
        // 0.3. Without any fill the share is left as it was.
        if (total > 0) {
            result.inboundShare = spent / total;
        }
    }

    // 3. How the back gas is carried decides whether and how its loss is checked.
    bool primary = false;
    if (pair) {
        if (mixKey(cylinderAt(input, pair->first).gas) !=
            mixKey(cylinderAt(input, pair->second).gas)) {
            // Sides with different mixes get no gas sums: one failed row with an unknown need
            // stands for the whole dive, and `worstPrimary` picks it.
            result.primaryMixed = true;
            result.primaryRows.push_back(
                PrimaryLoss{last, true, cave.points.back().distanceM, nan, 0, false, std::nullopt});
        } else if (!ccr && back >= 0) {
            // A balance figure of 20 bar makes `available` count each side 10 bar lower.
            result.imbalanceBar = cave.sidemountBalanceBar * 0.5;
            primary = true;
        }
    } else if (const auto twinset = VizuTwinsets::of(prepared, cave);
               twinset && !ccr && back >= 0 &&
               prepared.settings.ocConfiguration != EquipmentConfiguration::sidemount) {
        result.twinset = twinset;
        result.imbalanceBar =
            *twinset == VizuTwinset::isolator ? 0.0 : cave.sidemountBalanceBar * 0.5;
        primary = true;
    }

    // 4. The back gas lost at every point, in and out.
    if (primary && n >= 2) {
        // Litres left above the floor after the loss; negative when the pressure is already under
        // it. Either side of a pair may fail, so the poorer one counts: 12 L sides at 110 and 100
        // bar, less 10 for imbalance and 50 for the floor, give min(600, 480) = 480 L.
        const auto available = [&](const std::vector<double>& p) {
            if (pair) {
                const auto a = static_cast<std::size_t>(pair->first);
                const auto b = static_cast<std::size_t>(pair->second);
                return std::min((p[b] - result.imbalanceBar - floorBar) *
                                    cylinderAt(input, pair->second).volumeL,
                                (p[a] - result.imbalanceBar - floorBar) *
                                    cylinderAt(input, pair->first).volumeL);
            }
            // A twinset is one cylinder in the plan, so half its volume remains: 24 L at 150 bar
            // with a floor of 50 and no imbalance leaves 12 * 100 = 1200 L.
            return cylinderAt(input, back).volumeL * 0.5 *
                   (p[static_cast<std::size_t>(back)] - result.imbalanceBar - floorBar);
        };
        const double all = run.cylinderUntil(Vizu::endOfDive, back);
        const Shortfall main = shortfallOf(run, input, prepared, cave, back, pair);
        for (std::int64_t x = 1; x <= last; ++x) {
            const double distance = cave.points[static_cast<std::size_t>(x)].distanceM;
            double need = 0;
            double have = 0;
            std::optional<WarningArg> hazard;
            if (x < last) {
                // Turning early changes the whole way out, so each point before the target gets
                // its own plan and run. The target itself uses the run already made.
                const VizuPlan cut = VizuRoute::truncate(cave, distance);
                PlanInput p2 = prepared;
                p2.vizu = cut;
                const auto r2 = Vizu::run(p2, VizuRoute::compile(p2, cut), {.ndl = true});
                if (r2->result.error) {
                    result.primaryRows.push_back(
                        PrimaryLoss{x, true, distance, nan, 0, false, std::nullopt});
                    continue;
                }
                const Shortfall s = shortfallOf(*r2, input, p2, cut, back, pair);
                // Only gas drawn after the turn counts: 3000 L in all, 1300 L by the turn and 110
                // L short elsewhere make 1810 L.
                need = r2->cylinderUntil(Vizu::endOfDive, back) -
                       r2->cylinderUntil(r2->turnTime(), back) + s.sameMixL;
                hazard = s.hazard;
                have = available(points[static_cast<std::size_t>(x)].barIn);
            } else {
                need = all - run.cylinderUntil(run.turnTime(), back) + main.sameMixL;
                hazard = main.hazard;
                have = available(points[static_cast<std::size_t>(last)].barOut);
            }
            // A hazard fails the row even when the litres suffice. It is tested here, before the
            // next line moves it.
            PrimaryLoss row{x, true, distance, need, have, have >= need - 1e-6 && !hazard};
            setHazard(row, std::move(hazard));
            result.primaryRows.push_back(std::move(row));
        }
        // Outbound rows need no new runs: the need is what the full run still draws after passing
        // the point. Point 0 is included, so gas used beyond it is checked too.
        for (std::int64_t y = n - 2; y >= 0; --y) {
            const double need = all - run.cylinderUntil(run.rtOut(y, last), back) + main.sameMixL;
            const double have = available(points[static_cast<std::size_t>(y)].barOut);
            PrimaryLoss row{y,    false, cave.points[static_cast<std::size_t>(y)].distanceM,
                            need, have,  have >= need - 1e-6 && !main.hazard};
            // Passed as a copy, since the later rows need `main.hazard` as well.
            setHazard(row, main.hazard);
            result.primaryRows.push_back(std::move(row));
        }
    }
    result.primaryLoss = worstPrimary(result.primaryRows);

    // 5. Stage issues and each decompression gas lost.
    const double normalRuntime = run.result.runtimeMin;
    // Mixed sides fail at once without a planner run, and a run that ends in an error becomes a
    // failed row carrying its warning. `lost` goes to both the compiled route and the run, so the
    // two agree on what is missing.
    const auto lossOf = [&](const PlanInput& p, const VizuRoute::StageSet& lost, std::int64_t stage,
                            std::int64_t c) {
        if (result.primaryMixed) {
            return failedLoss(
                stage, c, normalRuntime,
                WarningArg::nested(VizuAtlasRoutes::tableName, "CHK_PRIMARY_MIX_DECO"));
        }
        const auto r = Vizu::run(p, VizuRoute::compile(p, cave, 1, std::nullopt, 0, lost),
                                 {.lost = lost, .ndl = true});
        if (r->result.error) {
            return failedLoss(stage, c, normalRuntime,
                              failureWarning(*r->result.error, r->result.warnings).kept());
        }
        return evaluate(input, p, cave, *r, c, pair, back, floorBar, last, normalRuntime, stage);
    };
    for (std::size_t i = 0; i < cave.stages.size(); ++i) {
        const std::int64_t c = stageCyl[i];
        if (c < 0) {
            continue;
        }
        const VizuStage& stage = cave.stages[i];
        const Cylinder& cyl = cylinderAt(prepared, c);
        const std::int64_t y = dropOf(cave, i);
        const bool deco = cyl.role == GasRole::deco;
        if (deco && ccr) {
            continue;
        }
        // Stages that are not decompression gas are tested for loss only when dropped at point 0
        // on open circuit.
        if (!deco && !(y == 0 && !ccr)) {
            continue;
        }
        // A negative drop index has no cave point to take a depth from, so the deposit checks are
        // skipped, but the loss is still run.
        if (y >= 0) {
            const double depth =
                stage.externalCacheDepthM.value_or(cave.points[static_cast<std::size_t>(y)].depthM);
            const double ppO2 = prepared.env.pressureAtDepth(depth) * cyl.gas.fO2;
            const double limit = cyl.switchPpO2.value_or(prepared.settings.decoSwitchPpO2);
            if (depositTooDeep(ppO2, limit)) {
                // The second figure tells the issues apart: 0 for a deposit too deep, 1 for a
                // decompression stage breathed on the way in and dropped past point 0.
                result.decoIssues.push_back({static_cast<std::int64_t>(i), 0});
            }
            if (y != 0 && deco && stage.breatheIn) {
                result.decoIssues.push_back({static_cast<std::int64_t>(i), 1});
            }
        }
        result.decoLoss.push_back(
            lossOf(prepared, {static_cast<std::int64_t>(i)}, static_cast<std::int64_t>(i), c));
    }
    if (!ccr) {
        for (std::size_t i = 0; i < prepared.cylinders.size(); ++i) {
            const auto c = static_cast<std::int64_t>(i);
            const Cylinder& cyl = prepared.cylinders[i];
            // Cylinders tied to a stage were handled in the loop above; here only the remaining
            // decompression gases are left.
            if (cyl.role != GasRole::deco || !cyl.enabled ||
                std::find(stageCyl.begin(), stageCyl.end(), c) != stageCyl.end()) {
                continue;
            }
            PlanInput p3 = prepared;
            // There is no stage index to name as lost, so the cylinder is switched off in a copy
            // and the row carries stage -1.
            p3.cylinders[i].enabled = false;
            result.decoLoss.push_back(lossOf(p3, {}, -1, c));
        }
    }

    // 6. Breathed stages that end below the floor.
    for (std::size_t i = 0; i < cave.stages.size(); ++i) {
        const std::int64_t c = stageCyl[i];
        const VizuStage& stage = cave.stages[i];
        if (c < 0 || dropOf(cave, i) <= 0 || ccr || !(stage.breatheIn || stage.breatheOut)) {
            continue;
        }
        const Cylinder& cyl = cylinderAt(prepared, c);
        const double rem = cyl.startPressureBar -
                           run.cylinderUntil(Vizu::endOfDive, c) / std::max(cyl.volumeL, 0.1);
        if (belowFloor(rem, floorBar)) {
            // Records the stage's index and its end pressure, which may be negative when the
            // cylinder runs dry.
            result.stageFloor.push_back({static_cast<double>(i), rem});
        }
    }
    return result;
}

} // namespace ostrakel::VizuItinerary
