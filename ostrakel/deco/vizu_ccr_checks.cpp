// Rebreather bailout along the cave line: rows per point, ranges per mode, worst case.
#include "ostrakel/deco/vizu_ccr_checks.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::Vizu {

namespace {

// Judges whether the gas at hand covers the way out after a rebreather fails somewhere along a
// cave line. `CcrChecks::make` prepares the plan, `runAt` plays one failure as a run, and `margin`
// sets the open-circuit gas of that run against the cylinders; rows, ranges and the worst case all
// rest on these two. Runs sit in a cache shared with the objects `sharing` makes and are keyed by
// place and lost stages alone, so anything else that alters a run needs its own cache or a longer
// key. Cylinders count only down to the reserve, and one below it counts as empty.
double usable(double volumeL, double bar, double reserve) {
    return volumeL * std::max(0.0, bar - reserve);
}

} // namespace

CcrChecks::CcrChecks(PlanInput prepared, VizuPlan vizu_, std::vector<TeamMember> team_,
                     std::vector<std::int64_t> stageCyl_, VizuRoute::StageSet lost_,
                     std::int64_t n_, VizuBailout bailout, double reserve_,
                     std::shared_ptr<Cache> cache_)
    : p(std::move(prepared)), vizu(std::move(vizu_)), team(std::move(team_)),
      stageCyl(std::move(stageCyl_)), lost(std::move(lost_)), n(n_), b(bailout), reserve(reserve_),
      cache(std::move(cache_)) {}

std::optional<CcrChecks> CcrChecks::make(const PlanInput& input, std::vector<TeamMember> team) {
    if (!input.vizu) {
        return std::nullopt;
    }
    Prepared ready = prepared(input);
    if (!ready.input) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    auto stageCyl = VizuRoute::stageCylinders(*ready.input, cave);
    // Read before the prepared input is moved into the constructor call below.
    const double reserve = ready.input->settings.reserveBar;
    // `n` is the index of the last point, not the number of points: five points give 4.
    return CcrChecks(std::move(*ready.input), cave, std::move(team), std::move(stageCyl), {},
                     static_cast<std::int64_t>(cave.points.size()) - 1, cave.bailout, reserve,
                     std::make_shared<Cache>());
}

// Plays one failure and keeps its run. `outAt` wins when both arguments are given, and the key
// follows the same precedence as the choice of line further down; the two must stay in step, or a
// case would be answered with another case's run.
RunPtr CcrChecks::runAt(std::optional<double> distanceM, std::optional<std::int64_t> outAt) const {
    std::string key;
    if (outAt) {
        key = fmt::format("out:{}", *outAt);
    } else if (distanceM) {
        // Distances that agree to six decimals share one run.
        key = fmt::format("in:{:.6f}", *distanceM);
    } else {
        key = "target";
    }
    key += "|";
    bool first = true;
    // A failure at 35 m with stages 0 and 2 lost gets the key "in:35.000000|0,2".
    for (const auto stage : lost) {
        key += (first ? "" : ",") + std::to_string(stage);
        first = false;
    }
    if (const auto found = cache->runs.find(key); found != cache->runs.end()) {
        return found->second;
    }
    // Only a failure on the way in shortens the line, as the diver turns there. At the target and
    // on the way out the whole line has been swum.
    const VizuPlan line = distanceM && !outAt ? VizuRoute::truncate(vizu, *distanceM) : vizu;
    PlanInput input = p;
    input.vizu = line;
    const auto compiled = VizuRoute::compile(input, line, 1, std::nullopt, 0, lost);
    std::int64_t level = compiled.exitStart;
    if (outAt) {
        // Legs of the way out are looked up under the negated point number. Without such a leg the
        // switch stays at the start of the exit.
        if (const auto leg = compiled.legLevel.find(-*outAt)) {
            level = *leg;
            // A hold at the point (spools recovered there) comes first on the way out.
            if (level > 0) {
                const DiveLevel& before = compiled.levels[static_cast<std::size_t>(level - 1)];
                if (before.vizuLeg == -*outAt && !before.travelRateMpm) {
                    --level;
                }
            }
        }
    }
    RunOptions options;
    options.forceOC = true;
    options.ocFrom = level;
    options.stress = std::pair{b.stressRmv, b.stressMin};
    options.swim = b.swimRmv;
    options.lost = lost;
    options.ndl = true;
    RunPtr r = run(input, compiled, options);
    // A const method can fill the cache because only the pointer to it is const. Nothing locks it
    // here.
    cache->runs.emplace(key, r);
    cache->order.push_back(key);
    return r;
}

// Sums usable litres by gas name, so cylinders of one mix merge: two of 11 L at 200 bar with a 50
// bar reserve give 3300 L. With the team, only the members' own lists count and the plan's
// cylinders are not added. Without it, the plan's enabled deco and bailout cylinders count, except
// those serving as stages, which `stageLitres` covers.
std::map<std::string, double> CcrChecks::carried(bool withTeam) const {
    std::map<std::string, double> litres;
    if (withTeam) {
        for (const auto& member : team) {
            for (const auto& c : member.cylinders) {
                if (!c.stage) {
                    litres[c.gas.name()] += usable(c.volumeL, c.startBar, reserve);
                }
            }
        }
        return litres;
    }
    for (std::size_t i = 0; i < p.cylinders.size(); ++i) {
        const Cylinder& c = p.cylinders[i];
        if (c.enabled && (c.role == GasRole::deco || c.role == GasRole::bailout) &&
            std::find(stageCyl.begin(), stageCyl.end(), static_cast<std::int64_t>(i)) ==
                stageCyl.end()) {
            litres[c.gas.name()] += usable(c.volumeL, c.startPressureBar, reserve);
        }
    }
    return litres;
}

// Usable litres of one stage of the plan. A stage with a named carrier exists once, so the team
// does not multiply it.
double CcrChecks::stageLitres(std::size_t stage, bool withTeam) const {
    const Cylinder& c = p.cylinders[static_cast<std::size_t>(stageCyl[stage])];
    const double own = usable(c.volumeL, c.startPressureBar, reserve);
    if (!withTeam || vizu.stages[stage].carrierId) {
        return own;
    }
    const bool anyStage = std::any_of(team.begin(), team.end(), [](const TeamMember& m) {
        return std::any_of(m.cylinders.begin(), m.cylinders.end(),
                           [](const TeamCylinder& t) { return t.stage; });
    });
    // When no member lists a stage, each is taken to bring the same one: 1650 L and three members
    // make 4950 L.
    if (!anyStage) {
        return own * static_cast<double>(team.size());
    }
    double sum = 0;
    const std::string gas = c.gas.name();
    for (const auto& member : team) {
        std::size_t k = 0;
        for (const auto& t : member.cylinders) {
            if (!t.stage) {
                continue;
            }
            // `k` counts a member's stage cylinders only, so their order must match that of the
            // plan's stages. A member with too few stages, or with another gas at that position,
            // adds nothing.
            if (k == stage) {
                if (t.gas.name() == gas) {
                    sum += usable(t.volumeL, t.startBar, reserve);
                }
                break;
            }
            ++k;
        }
    }
    return sum;
}

Margin CcrChecks::margin(const Run& r, double at, VizuBailoutMode mode) const {
    return margin(r, at, mode, 0);
}

// Follows each open-circuit gas through the way out and returns the lowest margin found. Comparing
// only the totals at the end would miss a diver who runs out before reaching the next stage, so
// the gas is also checked at each pickup. The litres come from the cached run; only the supply
// side depends on the mode.
Margin CcrChecks::margin(const Run& r, double at, VizuBailoutMode mode, double spareMinutes) const {
    if (r.failure < 0) {
        return {-1, std::nullopt, 0, 0};
    }
    std::map<std::string, double> have = carried(mode == VizuBailoutMode::team);
    std::map<std::string, double> extra;
    if (mode == VizuBailoutMode::hybrid) {
        for (const auto& [gas, litres] : carried(true)) {
            const auto own = have.find(gas);
            // In hybrid mode this is what the team holds beyond the diver's own gas: 2500 L
            // against 1000 L leaves 1500 L. The floor at zero keeps a diver who carries more than
            // the listed team from losing gas.
            extra[gas] = std::max(0.0, litres - (own == have.end() ? 0.0 : own->second));
        }
    }
    struct Pickup {
        double t;
        std::string gas;
        double litres;
        std::size_t order;
    };
    std::vector<Pickup> pickups;
    // A shortened run has its own last point, and the times of its way out count from there.
    const auto lineLast =
        r.input.vizu ? static_cast<std::int64_t>(r.input.vizu->points.size()) - 1 : n;
    for (std::size_t j = 0; j < vizu.stages.size(); ++j) {
        const Cylinder& c = p.cylinders[static_cast<std::size_t>(stageCyl[j])];
        if (!c.enabled || !(c.role == GasRole::deco || c.role == GasRole::bailout)) {
            continue;
        }
        const double litres = stageLitres(j, mode != VizuBailoutMode::self);
        const auto k = vizu.pointIndex(vizu.stages[j].dropPointId);
        // A stage dropped nearer the entry than the failure waits on the way out and counts from
        // its pickup. One dropped at or beyond the failure, or whose drop point is not found,
        // counts as carried from the start. Being lost matters only to a stage that has to be
        // picked up.
        if (k >= 0 && vizu.points[static_cast<std::size_t>(k)].distanceM < at - 1e-9) {
            if (lost.contains(static_cast<std::int64_t>(j))) {
                continue;
            }
            pickups.push_back(Pickup{r.rtOut(k, lineLast), c.gas.name(), litres, pickups.size()});
        } else {
            have[c.gas.name()] += litres;
        }
    }
    // The walk below adds gas in the order of time. The stable sort keeps stages reached at the
    // same moment in plan order.
    std::stable_sort(pickups.begin(), pickups.end(),
                     [](const Pickup& x, const Pickup& y) { return x.t < y.t; });
    const double failure = r.failure;
    std::vector<std::string> gases;
    for (const auto& step : r.steps) {
        // `runtimeMin` is the end of a step, so a step ending at the failure itself is left out.
        if (!step.isLoop && step.runtimeMin > failure + 1e-9) {
            std::string g = gasOnly(step.gasName);
            if (std::find(gases.begin(), gases.end(), g) == gases.end()) {
                gases.push_back(std::move(g));
            }
        }
    }
    if (gases.empty()) {
        return {1, std::nullopt, 0, 0};
    }
    std::optional<Margin> lowest;
    for (const auto& g : gases) {
        const auto condition = [&](const PlanStep& step) {
            return !step.isLoop && step.runtimeMin > failure + 1e-9 && gasOnly(step.gasName) == g;
        };
        // Litres of this gas breathed up to the failure are subtracted below, leaving only what
        // the bailout uses.
        const double before = r.until(failure, condition);
        double costliest = 0;
        // Finds the highest rate in litres per minute among this gas's steps that `mayRound`
        // accepts: 60 L in 2 minutes is 30 L a minute, and half a spare minute then adds 15 L.
        // Very short steps are passed over to avoid dividing by nearly nothing.
        for (std::size_t i = 0; spareMinutes > 0 && i < r.steps.size() && i < r.litres.size();
             ++i) {
            if (r.steps[i].durationMin > 1e-9 && mayRound(r.steps[i]) && condition(r.steps[i]) &&
                std::isfinite(r.litres[i])) {
                costliest = std::max(costliest, r.litres[i] / r.steps[i].durationMin);
            }
        }
        const double spareL = costliest * spareMinutes;
        const auto checkAt = [&](double t, double h) {
            const double used = r.until(t, condition) - before;
            // The spare is added only once the gas has been breathed; otherwise a gas not yet in
            // use would seem to be needed already.
            const double u = used > 1e-9 ? used + spareL : used;
            if (u > 1e-9) {
                const double need = u * b.margin;
                // With 1000 L used and a plan margin of 1.5 the need is 1500 L, so 1200 L at hand
                // gives -0.2.
                const double ratio = (h - need) / need;
                if (!lowest || ratio < lowest->ratio) {
                    lowest = Margin{ratio, g, need, h};
                }
            }
        };
        double h = have.contains(g) ? have.at(g) : 0.0;
        // Each check comes before its pickup's gas is added, since the way to a stage must be
        // covered by what is already held. The hybrid team's extra joins at the first pickup
        // whatever gas that stage holds, and with no pickup ahead it is not added.
        if (!pickups.empty()) {
            checkAt(pickups.front().t, h);
            h += extra.contains(g) ? extra.at(g) : 0.0;
            if (pickups.front().gas == g) {
                h += pickups.front().litres;
            }
            for (std::size_t i = 1; i < pickups.size(); ++i) {
                checkAt(pickups[i].t, h);
                if (pickups[i].gas == g) {
                    h += pickups[i].litres;
                }
            }
        }
        checkAt(endOfDive, h);
    }
    return lowest ? *lowest : Margin{1, std::nullopt, 0, 0};
}

// Rows run inward from point 1 to `n`, then outward from `n - 1` to 1, so `n` = 4 gives seven
// rows. Point 0 gets none, and `progress` is called after each row.
std::vector<ScenarioRow> CcrChecks::pointRows(VizuBailoutMode mode,
                                              const std::function<void()>& progress) const {
    std::vector<ScenarioRow> rows;
    const auto rowOf = [&](const Run& r, std::int64_t point, bool inbound, double at) {
        const VizuPoint& pt = vizu.points[static_cast<std::size_t>(point)];
        ScenarioRow row;
        row.point = point;
        row.inbound = inbound;
        row.distanceM = pt.distanceM;
        row.depthM = pt.depthM;
        if (r.result.error) {
            // A failed run may have no failure time; its negative mark is shown as zero.
            row.rt = std::max(0.0, r.failure);
            row.margin = -1;
            row.error = r.result.error;
            row.errorArg = failureWarning(*row.error, r.result.warnings).kept();
            return row;
        }
        const Margin m = margin(r, at, mode);
        row.rt = r.failure;
        row.margin = m.ratio;
        row.gas = m.gas;
        row.needL = m.needL;
        row.haveL = m.haveL;
        // Exactly enough gas passes, and the tolerance keeps rounding from turning that into a
        // shortage.
        row.ok = m.ratio >= -1e-9;
        return row;
    };
    for (std::int64_t i = 1; i <= n; ++i) {
        const double d = vizu.points[static_cast<std::size_t>(i)].distanceM;
        const RunPtr r = i == n ? runAt(std::nullopt, std::nullopt) : runAt(d, std::nullopt);
        rows.push_back(rowOf(*r, i, true, d));
        if (progress) {
            progress();
        }
    }
    for (std::int64_t k = n - 1; k >= 1; --k) {
        rows.push_back(rowOf(*runAt(std::nullopt, k), k, false, endOfDive));
        if (progress) {
            progress();
        }
    }
    return rows;
}

// Must choose its arguments as `pointRows` does, above all for point `n`, which asks for the
// target case and not for a shortened line. The call then finds the same key and returns the run
// the row was judged on.
RunPtr CcrChecks::runOf(const ScenarioRow& row) const {
    if (!row.inbound) {
        return runAt(std::nullopt, row.point);
    }
    return row.point == n
               ? runAt(std::nullopt, std::nullopt)
               : runAt(vizu.points[static_cast<std::size_t>(row.point)].distanceM, std::nullopt);
}

// Tells whether a bailout at `x` passes and, separately, whether it still passes with the rounding
// minutes added. Only the stricter result may speak for nearer distances, as rounded step times
// could otherwise tip a nearer case the other way.
TurnTrial CcrChecks::trial(double x, VizuBailoutMode mode) const {
    const double target = vizu.points[static_cast<std::size_t>(n)].distanceM;
    const RunPtr r =
        x >= target - 1e-9 ? runAt(std::nullopt, std::nullopt) : runAt(x, std::nullopt);
    if (r->result.error || !(margin(*r, x, mode).ratio >= -1e-9)) {
        return {};
    }
    // A nearer bailout swims less, carries the stages dropped beyond it and picks up fewer.
    return {true, margin(*r, x, mode, roundingMinutes).ratio >= -1e-9};
}

RangeInfo CcrChecks::range(VizuBailoutMode mode) const {
    const auto& points = vizu.points;
    const double target = points[static_cast<std::size_t>(n)].distanceM;
    for (std::int64_t i = 1; i <= n; ++i) {
        const auto& point = points[static_cast<std::size_t>(i)];
        if (trial(point.distanceM, mode).passes) {
            continue;
        }
        // Points that pass say nothing of the legs between them: the reach ends before the
        // nearest whole metre that fails, searched from the entry.
        const double lo = firstFailure(points.front().distanceM, point.distanceM, [&](double m) {
                              return trial(m, mode);
                          }).lastPassM;
        // Finds the leg that holds the reach and reads the depth along it. With points at 0, 30
        // and 80 m and a reach of 50 m the leg is the second and `f` is 0.4, so depths of 10 and
        // 20 m at its ends give 14 m. Two points at the same distance give `f` = 0.
        std::int64_t leg = 1;
        while (leg < i && points[static_cast<std::size_t>(leg)].distanceM < lo) {
            ++leg;
        }
        const auto& x0 = points[static_cast<std::size_t>(leg - 1)];
        const auto& x1 = points[static_cast<std::size_t>(leg)];
        const double f =
            x1.distanceM > x0.distanceM ? (lo - x0.distanceM) / (x1.distanceM - x0.distanceM) : 0.0;
        const double depth = x0.depthM + (x1.depthM - x0.depthM) * f;
        double rt = 0;
        // With no reach at all there is no shortened line to run, so the time at the entry is read
        // from the target run.
        if (lo <= 1e-9) {
            rt = runAt(std::nullopt, std::nullopt)->rtIn(0);
        } else {
            const RunPtr r = runAt(lo, std::nullopt);
            const auto last =
                r->input.vizu ? static_cast<std::int64_t>(r->input.vizu->points.size()) - 1 : n;
            rt = r->rtIn(last);
        }
        return {lo, depth, rt, false};
    }
    return {target, points[static_cast<std::size_t>(n)].depthM,
            runAt(std::nullopt, std::nullopt)->rtIn(n), true};
}

// Gives the gas with the lowest margin for a failure at this distance, or nothing when the run
// failed or no open-circuit gas was needed.
std::optional<std::string> CcrChecks::gasAt(double distanceM, VizuBailoutMode mode) const {
    const double target = vizu.points[static_cast<std::size_t>(n)].distanceM;
    const RunPtr r = distanceM >= target - 1e-9 ? runAt(std::nullopt, std::nullopt)
                                                : runAt(distanceM, std::nullopt);
    if (r->result.error) {
        return std::nullopt;
    }
    return margin(*r, distanceM, mode).gas;
}

// Compares the gas breathed in the first `stressMin` minutes after the failure with what each
// member carries outside stages. All mixes are added together on both sides, so this judges the
// amount and not whether the mix suits the depth. One member with less is enough: 700 L breathed
// against 600 L carried returns true.
bool CcrChecks::stressShort() const {
    if (b.effectiveMode() == VizuBailoutMode::self) {
        return false;
    }
    const RunPtr r = runAt(std::nullopt, std::nullopt);
    if (r->failure < 0 || r->result.error) {
        return false;
    }
    const auto open = [](const PlanStep& step) { return !step.isLoop; };
    const double stress =
        r->until(r->failure + b.stressMin, open) - r->until(r->failure, open) - 1e-9;
    for (const auto& member : team) {
        double own = 0;
        for (const auto& c : member.cylinders) {
            if (!c.stage) {
                own += usable(c.volumeL, c.startBar, reserve);
            }
        }
        if (stress > own) {
            return true;
        }
    }
    return false;
}

// The given set replaces the present one and is not added to it. The shared cache stays valid
// because the lost stages are part of each key.
CcrChecks CcrChecks::sharing(VizuRoute::StageSet lostStages) const {
    return CcrChecks(p, vizu, team, stageCyl, std::move(lostStages), n, b, reserve, cache);
}

std::optional<RangeInfo> bailoutRange(const PlanInput& input, const std::vector<TeamMember>& team,
                                      VizuBailoutMode mode) {
    auto checks = CcrChecks::make(input, team);
    if (!checks) {
        return std::nullopt;
    }
    return checks->range(mode);
}

std::optional<std::string> limitingGas(const PlanInput& input, const std::vector<TeamMember>& team,
                                       VizuBailoutMode mode) {
    auto checks = CcrChecks::make(input, team);
    if (!checks) {
        return std::nullopt;
    }
    const RangeInfo r = checks->range(mode);
    if (r.reachesTarget) {
        return std::nullopt;
    }
    // A reach of 42 m is probed at 43 m; the minimum keeps the probe from passing the end of the
    // line.
    const double target = checks->vizu.points.back().distanceM;
    // The reach ends a whole metre short of the first place it fails.
    return checks->gasAt(std::min(target, r.distanceM + 1), mode);
}

std::optional<std::vector<ScenarioRow>>
bailoutRows(const PlanInput& input, const std::vector<TeamMember>& team, VizuBailoutMode mode) {
    auto checks = CcrChecks::make(input, team);
    if (!checks) {
        return std::nullopt;
    }
    return checks->pointRows(mode);
}

// Failed rows are passed over although their margin of -1 would look worst, and on equal margins
// the earlier row wins. If every row failed, the first stands for them.
std::optional<std::size_t> worstRow(const std::vector<ScenarioRow>& rows) {
    std::optional<std::size_t> worst;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].error && (!worst || rows[i].margin < rows[*worst].margin)) {
            worst = i;
        }
    }
    if (!worst && !rows.empty()) {
        worst = 0;
    }
    return worst;
}

std::vector<TeamMember> checkTeam(const PlanInput& input) {
    if (auto team = planTeam(input)) {
        return std::move(*team);
    }
    return defaultTeam(input);
}

namespace {

/// The check of `input` with its rows in the plan's mode, and the worst of them.
struct Judged {
    CcrChecks checks;
    std::vector<ScenarioRow> rows;
    std::optional<std::size_t> worst;
};

std::optional<Judged> judged(const PlanInput& input) {
    auto checks = CcrChecks::make(input, checkTeam(input));
    if (!checks) {
        return std::nullopt;
    }
    auto rows = checks->pointRows(checks->b.effectiveMode());
    const auto worst = worstRow(rows);
    // `worst` is an index and not a pointer, so it stays valid when the rows are moved.
    return Judged{std::move(*checks), std::move(rows), worst};
}

} // namespace

// Unlike `worstBailoutCase`, this also returns a row whose run failed, so a caller has to look at
// its `error`.
std::optional<ScenarioRow> worstBailoutRow(const PlanInput& input) {
    const auto j = judged(input);
    if (!j || !j->worst) {
        return std::nullopt;
    }
    return j->rows[*j->worst];
}

std::optional<WorstBailout> worstBailoutCase(const PlanInput& input) {
    const auto j = judged(input);
    if (!j || !j->worst || j->rows[*j->worst].error) {
        return std::nullopt;
    }
    // `pointRows` has already made this run, so it comes from the cache.
    const RunPtr run = j->checks.runOf(j->rows[*j->worst]);
    if (run->result.error || run->failure < 0) {
        return std::nullopt;
    }
    const Run* worst = run.get();
    // Cylinders and reserve are taken from the run's own input, because `checkedNeed` rebuilds the
    // planner's warnings from them and needs an exact match.
    WorstBailout out{.result = worst->result,
                     .failureMin = worst->failure,
                     .exitMin = worst->failure,
                     .margin = j->checks.b.margin,
                     .cylinders = worst->input.cylinders,
                     .reserveBar = worst->input.settings.reserveBar};
    // The depth the loop fails at: that of the step under way at the failure.
    for (const PlanStep& step : worst->steps) {
        // The first step ending at or after the failure is the one under way. For a step from
        // minute 10 to 12 going from 20 to 30 m, a failure at minute 11 gives a share of 0.5 and
        // 25 m. If no step qualifies, the depth stays 0.
        if (step.runtimeMin >= worst->failure - 1e-9) {
            const double start = step.runtimeMin - step.durationMin;
            const double share =
                step.durationMin > 1e-9
                    ? std::clamp((worst->failure - start) / step.durationMin, 0.0, 1.0)
                    : 1.0;
            out.depthM = step.startDepth + (step.endDepth - step.startDepth) * share;
            break;
        }
    }
    if (!worst->levelEnd.empty()) {
        // The exit is never put earlier than the failure, and without levels it stays at the
        // failure time.
        out.exitMin = std::max(worst->levelEnd.back(), worst->failure);
    }
    return out;
}

std::optional<PlanResult> worstBailout(const PlanInput& input) {
    auto worst = worstBailoutCase(input);
    if (!worst) {
        return std::nullopt;
    }
    return std::move(worst->result);
}

} // namespace ostrakel::Vizu
