// Judging a dive planned again without one of its decompression gases.
#include "ostrakel/cave/engine/vizu_itinerary.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <map>

namespace ostrakel::VizuItinerary {

namespace {

/// The first stage whose cylinder identifier names `cylinder`, if any.
const VizuStage* stageOfCylinder(const VizuPlan& cave, const Cylinder& cylinder) {
    // The result points into `cave.stages`, so it holds only while the plan lives and that list is
    // unchanged. evaluate() takes null to mean that no cache depth limits the cylinder.
    for (const auto& stage : cave.stages) {
        if (VizuRoute::sameId(cylinder.id, stage.cylinderId)) {
            return &stage;
        }
    }
    return nullptr;
}

} // namespace

// Asks whether the gas becomes breathable anywhere from `depthM` up to the surface. Only the lean
// limit is held against `depthM`: a gas too rich there still counts, because it can be taken up
// shallower.
bool usableOnAscent(const Gas& gas, double depthM, const PlanInput& input) {
    // Written as a negation so that NaN is refused along with zero and negative fractions; both
    // divisions below need a positive fraction.
    if (!(gas.fO2 > 0)) {
        return false;
    }
    // The shallowest depth with 0.18 bar of oxygen. With 10 % oxygen that takes 1.8 bar ambient,
    // so such a gas fails for a depth of 0 m at ordinary surface pressure, yet passes for 20 m.
    const double dMin = input.env.depthAtPressure(0.18 / gas.fO2);
    const double dMax = input.env.depthAtPressure((input.settings.decoSwitchPpO2 + 0.05) / gas.fO2);
    // The second test refuses a gas whose window is empty, which happens when the switch limit
    // plus 0.05 lies below 0.18. The small margins keep rounding from refusing a depth exactly on
    // the limit.
    return dMin <= depthM + 1e-6 && dMin - 1e-6 <= dMax;
}

// No back gas reading is no objection, and a negative `shortCylinder` means that none ran dry.
// With a floor of 50 bar, 50 passes and 49.9 fails. Hazards are not seen here; evaluate() adds
// that condition itself.
bool decoOk(std::optional<double> backAtExit, double floorBar, std::int64_t shortCylinder,
            bool ascentOk) {
    return (!backAtExit || *backAtExit >= floorBar - 1e-9) && shortCylinder < 0 && ascentOk;
}

// Returns indices in cylinder order. The second sidemount side is left out because the first one
// stands for the pair; listing both would count the pair's gas twice.
std::vector<std::int64_t> ascentPool(const PlanInput& input, const VizuPlan& cave,
                                     std::int64_t lost, Pair pair) {
    // Runs parallel to `cave.stages`: the position of a cylinder in this list is the index of its
    // stage, which the lookup below relies on.
    const auto stageCyl = VizuRoute::stageCylinders(input, cave);
    const double entryDepth = cave.points.empty() ? 0.0 : cave.points.front().depthM;
    std::vector<std::int64_t> pool;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto c = static_cast<std::int64_t>(i);
        const Cylinder& cyl = input.cylinders[i];
        if (c == lost || !cyl.enabled || (pair && c == pair->second)) {
            continue;
        }
        // A cylinder that belongs to no stage, or to a stage without an external cache, is judged
        // at the depth of the first point.
        double depth = entryDepth;
        const auto at = std::find(stageCyl.begin(), stageCyl.end(), c);
        if (at != stageCyl.end()) {
            const VizuStage& stage = cave.stages[static_cast<std::size_t>(at - stageCyl.begin())];
            // A stage that names a drop point the plan does not have is left out altogether; one
            // that names no drop point stays in.
            if (stage.dropPointId && cave.pointIndex(*stage.dropPointId) < 0) {
                continue;
            }
            // A cached cylinder is judged no deeper than the exit. With the exit at 12 m, a cache
            // at 6 m is judged at 6 m and one at 20 m at 12 m.
            if (stage.externalCacheDepthM) {
                depth = std::min(VizuEntryDrop::exitDepth(cave), *stage.externalCacheDepthM);
            }
        }
        if (usableOnAscent(cyl.gas, depth, input)) {
            pool.push_back(c);
        }
    }
    return pool;
}

// Takes three readings of the litres drawn, at the turn, at the exit and at the end, and builds
// the verdict from them. Pressures and limits come from `prepared`, but the two sidemount sides
// from `input`, where each still has its own volume and pressure. `cylinder` must be a valid
// index; `back` may be negative, and the back gas figures then stay unset.
DecoLoss evaluate(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
                  const Vizu::Run& run, std::int64_t cylinder, Pair pair, std::int64_t back,
                  double floorBar, std::int64_t last, double normalRuntime, std::int64_t stage) {
    const auto& cylinders = prepared.cylinders;
    // Does no range check, so a possibly negative index such as `back` has to be tested before the
    // call.
    const auto at = [&](std::int64_t c) -> const Cylinder& {
        return cylinders[static_cast<std::size_t>(c)];
    };
    // Splits the dive in two: steps 2 to 4 count what is drawn up to this time, step 6 what is
    // drawn after it.
    const double exitT = run.rtOut(0, last);
    const double turnT = run.turnTime();
    // Cylinders of one supply read their share, as the plan's gas left reads them.
    const std::vector<double> atExit = Vizu::litresUntil(run, exitT);
    const std::vector<double> atTurn = Vizu::litresUntil(run, turnT);
    const std::vector<double> atEnd = Vizu::litresUntil(run, Vizu::endOfDive);
    // An index that is negative or beyond the list reads as nothing drawn.
    const auto used = [](const std::vector<double>& litres, std::int64_t c) {
        return c >= 0 && static_cast<std::size_t>(c) < litres.size()
                   ? litres[static_cast<std::size_t>(c)]
                   : 0.0;
    };

    DecoLoss loss;
    loss.stage = stage;
    loss.cylinder = cylinder;
    loss.runtimeMin = run.result.runtimeMin;
    loss.normalRuntimeMin = normalRuntime;

    // 1. The back gas at the end. Preparation refuses a back cylinder without volume.
    if (back >= 0) {
        // May go below zero. A 24 L cylinder started at 200 bar that gives 2400 L ends at 100 bar;
        // one that gives 6000 L ends at -50.
        loss.backBar = at(back).startPressureBar - used(atEnd, back) / at(back).volumeL;
    }
    // 2. Pressures at the exit.
    std::vector<double> remExit(cylinders.size());
    // Left unclamped, since step 4 recognises a dry cylinder by its negative pressure. The 0.1 L
    // minimum keeps a cylinder without volume from dividing by zero.
    for (std::size_t j = 0; j < cylinders.size(); ++j) {
        const auto c = static_cast<std::int64_t>(j);
        remExit[j] =
            cylinders[j].startPressureBar - used(atExit, c) / std::max(cylinders[j].volumeL, 0.1);
    }
    // 3. The two sidemount sides, each dropped by the merged cylinder's drop.
    std::vector<std::pair<double, double>> sides;
    // Both sides lose the same number of bar. If 2400 L are drawn from a merged 24 L, each side
    // drops by 100 bar, so sides started at 200 and 180 bar read 100 and 80.
    if (pair && back >= 0) {
        const double drawn = used(atExit, back);
        for (const std::int64_t c : {pair->first, pair->second}) {
            const Cylinder& side = input.cylinders[static_cast<std::size_t>(c)];
            sides.emplace_back(side.volumeL,
                               side.startPressureBar - drawn / std::max(at(back).volumeL, 0.1));
        }
    }
    // 4. The cylinder that runs dry before the exit.
    for (std::size_t j = 0; j < cylinders.size(); ++j) {
        const auto c = static_cast<std::int64_t>(j);
        // Keeps the most negative pressure, and the earlier cylinder on a tie. `shortBar` is read
        // only once `shortCylinder` is set, so the order of the two conditions matters.
        if (cylinders[j].enabled && used(atExit, c) > 1e-9 && remExit[j] < -1e-9 &&
            (loss.shortCylinder < 0 || remExit[j] < *loss.shortBar)) {
            loss.shortCylinder = c;
            loss.shortBar = remExit[j];
        }
    }
    // 5. What the pooled cylinders hold for the ascent.
    const auto pool = ascentPool(prepared, cave, cylinder, pair);
    // Indexed like `cylinders`; whatever is outside the pool stays at zero.
    std::vector<double> avail(cylinders.size(), 0.0);
    for (const std::int64_t c : pool) {
        const auto j = static_cast<std::size_t>(c);
        if (c == back && pair) {
            // The floor is taken off each side on its own, so a side below it does not eat into
            // the other. With a floor of 50 bar and 12 L sides at 100 and 40 bar, 600 L are
            // available, not 480.
            for (const auto& [volume, pressure] : sides) {
                avail[j] += std::max(0.0, pressure - floorBar) * volume;
            }
        } else if (c == back) {
            avail[j] = std::max(0.0, remExit[j] - floorBar) * cylinders[j].volumeL;
        } else {
            // Only the back gas has to keep the floor; the other cylinders may be breathed down to
            // zero.
            avail[j] = std::max(0.0, remExit[j]) * cylinders[j].volumeL;
        }
    }
    // Step 6 draws `avail` down, while step 7 needs the amounts from before.
    const std::vector<double> initial = avail;
    // A cylinder's own switch limit comes before the plan's. One that is not a deco cylinder gets
    // at least the bottom limit: an own limit of 1.2 becomes 1.4 when the bottom limit is 1.4.
    const auto limitOf = [&](std::int64_t c) {
        const Cylinder& cyl = at(c);
        const double limit = cyl.switchPpO2.value_or(prepared.settings.decoSwitchPpO2);
        return cyl.role == GasRole::deco ? limit : std::max(limit, prepared.settings.bottomPpO2Max);
    };

    // 6. Draw the ascent after the exit from the pooled cylinders of each mix.
    using Key = std::array<std::int64_t, 2>;
    // Keeps the mixes in the order they are first breathed, which the maps do not; on equal
    // margins step 7 therefore names the earlier one.
    std::vector<Key> order;
    std::map<Key, std::string> names;
    std::map<Key, double> need;
    std::map<Key, double> shortL;
    for (std::size_t i = 0; i < run.steps.size(); ++i) {
        const PlanStep& step = run.steps[i];
        const std::int64_t x = step.cylinderIndex;
        if (step.isLoop || x < 0 || static_cast<std::size_t>(x) >= run.input.cylinders.size() ||
            !(step.runtimeMin > exitT + 1e-9)) {
            continue;
        }
        const double start = step.runtimeMin - step.durationMin;
        // A step that spans the exit counts only in proportion to its time after it. If it ends at
        // minute 62, lasts 4 minutes and uses 80 L, an exit at minute 60 leaves 40 L.
        const double u = step.durationMin <= 1e-12 || start >= exitT - 1e-9
                             ? run.litres[i]
                             : (step.runtimeMin - exitT) * run.litres[i] / step.durationMin;
        if (u <= 1e-12) {
            continue;
        }
        // The run's cylinders are matched to the pool by mix and not by index, so any pooled
        // cylinder with the same mix can supply the step.
        const Gas& gas = run.input.cylinders[static_cast<std::size_t>(x)].gas;
        const Key key = mixKey(gas);
        if (!names.contains(key)) {
            order.push_back(key);
            names[key] = gas.name();
        }
        need[key] += u;
        // The rich limit is tested at the deep end and the lean limit at the shallow end, where
        // each is closest to being broken.
        const double deep = std::max(step.startDepth, step.endDepth);
        const double shallow = std::min(step.startDepth, step.endDepth);
        const double ppHi = prepared.env.pressureAtDepth(deep) * gas.fO2;
        const double ppLo = prepared.env.pressureAtDepth(shallow) * gas.fO2;
        std::vector<std::int64_t> candidates;
        for (const std::int64_t s : pool) {
            if (mixKey(at(s).gas) != key) {
                continue;
            }
            // A cached cylinder can supply a step only if it lies at least as deep as the step's
            // deep end. A cache at 6 m does not serve a step from 9 m to 6 m.
            if (const VizuStage* st = stageOfCylinder(cave, at(s));
                st && st->externalCacheDepthM && !(*st->externalCacheDepthM + 1e-6 >= deep)) {
                continue;
            }
            if (ppHi <= limitOf(s) + ppO2Tolerance + 1e-9 && ppLo >= 0.179999999) {
                candidates.push_back(s);
            }
        }
        // Sorted anew for each step because earlier steps have drawn `avail` down. The fullest
        // comes first, and equal ones keep the order of the pool.
        std::stable_sort(candidates.begin(), candidates.end(), [&](std::int64_t a, std::int64_t b) {
            return avail[static_cast<std::size_t>(a)] > avail[static_cast<std::size_t>(b)];
        });
        double still = u;
        // A step may be shared out: 100 L from cylinders holding 60 and 50 L takes 60 and then 40,
        // leaving 10 for later steps.
        for (const std::int64_t s : candidates) {
            if (still <= 1e-9) {
                break;
            }
            double& have = avail[static_cast<std::size_t>(s)];
            const double take = std::min(have, still);
            have -= take;
            still -= take;
        }
        if (still > 1e-9) {
            shortL[key] += still;
        }
    }
    // 7. The tightest mix of the ascent.
    bool ascentShort = false;
    std::optional<double> tightest;
    for (const Key& key : order) {
        double have = 0;
        // A short mix counts what it really supplied, so its margin is the shortfall: 500 L needed
        // with 80 L lacking gives 420 and -80. A mix that suffices counts the full stock of its
        // cylinders, so 900 L against 500 gives +400.
        if (shortL[key] > 1e-6) {
            have = need[key] - shortL[key];
            ascentShort = true;
        } else {
            for (const std::int64_t c : pool) {
                if (mixKey(at(c).gas) == key) {
                    have += initial[static_cast<std::size_t>(c)];
                }
            }
        }
        if (!tightest || have - need[key] < *tightest) {
            tightest = have - need[key];
            loss.ascentGas = names[key];
            loss.ascentNeedL = need[key];
            loss.ascentHaveL = have;
            loss.ascentVolumeL = 0;
            for (const std::int64_t c : pool) {
                if (mixKey(at(c).gas) == key) {
                    loss.ascentVolumeL += at(c).volumeL;
                }
            }
        }
    }
    // 8. The back gas on leaving the cave.
    if (pair && !sides.empty()) {
        // The emptier side decides, as both have to keep the floor.
        loss.backAtExit = std::min(sides[0].second, sides[1].second);
    } else if (back >= 0) {
        loss.backAtExit = remExit[static_cast<std::size_t>(back)];
    }
    // 9. A lost gas the plan still breathes after the turn is a hazard of its own.
    const double afterTurn = used(atEnd, cylinder) - used(atTurn, cylinder);
    // Counts only litres drawn from the lost cylinder after the turn. This hazard comes first; the
    // run's own hazards are looked at only when there is none of it.
    if (afterTurn > 1e-6) {
        setHazard(loss, WarningArg::nested(
                            VizuAtlasRoutes::tableName, "CHK_REASON_LOST_USED",
                            {labelArg(input, cave, cylinder),
                             GasWords::litresAsBarArg(afterTurn, at(cylinder).volumeL, true)}));
    } else {
        setHazard(loss, wayOutHazard(run, prepared));
    }
    // 10. The verdict.
    loss.ok = decoOk(loss.backAtExit, floorBar, loss.shortCylinder, !ascentShort) && !loss.hazard;
    return loss;
}

} // namespace ostrakel::VizuItinerary
