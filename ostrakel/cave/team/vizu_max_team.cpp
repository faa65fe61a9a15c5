// How far each diver of a team gets in each phase of the dive, and the team's turn.
#include "ostrakel/cave/team/vizu_max.hpp"

#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace ostrakel::VizuMax {

namespace {

// Litres the diver may breathe before turning, summed over the cylinders that are not stages. A 24
// L cylinder started at 200 bar with a turn pressure of 140 bar gives 24 * 60 = 1440 L. A diver
// with stages only gets 0, which looks like a real limit, so teamInfo asks hasBackGas first.
double allowance(const VizuPlan& cave, const VizuDiver& diver) {
    double sum = 0;
    for (const auto& c : diver.cylinders) {
        if (!c.stage) {
            sum += c.volumeL * (c.startBar - cave.turnPressure(c.startBar));
        }
    }
    return sum;
}

bool hasBackGas(const VizuDiver& diver) {
    return std::any_of(diver.cylinders.begin(), diver.cylinders.end(),
                       [](const TeamCylinder& c) { return !c.stage; });
}

// An empty or all-blank name becomes the diver's one-based position, since all_of is true for an
// empty string. The lambda takes unsigned char because isspace is undefined for negative values.
std::string diverName(const VizuDiver& diver, std::size_t index) {
    const bool blank = std::all_of(diver.name.begin(), diver.name.end(),
                                   [](unsigned char ch) { return std::isspace(ch) != 0; });
    return blank ? std::to_string(index + 1) : diver.name;
}

// Holds references only, so it must not outlive the arguments of teamInfo. A negative bottom means
// there is no back cylinder to account for; teamInfo sets it so for a CCR plan.
struct Context {
    const PlanInput& input;
    const PlanInput& prepared;
    const VizuPlan& cave;
    const Vizu::Run& run;
    const std::vector<VizuDiver>& team;
    double target = 0;
    std::int64_t bottom = -1;

    // Scales litres of the plan's run to this diver: 25 L/min against a planned 20 gives 1.25. The
    // lower bound of 1 keeps a zero plan rate from dividing by zero.
    double ratio(const VizuDiver& diver) const {
        return diver.sacLpm / std::max(prepared.settings.sacBottom, 1.0);
    }
    double backLitres(double t) const { return bottom < 0 ? 0.0 : run.cylinderUntil(t, bottom); }

    /// The speed of the last leg as the main run swam it.
    double lastLegSpeed() const {
        // The last leg has the index n - 1, the point it ends at. Its level is used only if the
        // index lies within the run's levels and the duration is not practically zero; otherwise
        // the planned leg speed serves.
        const auto n = static_cast<std::int64_t>(cave.points.size());
        if (n >= 2) {
            if (const auto level = run.compiled.legLevel.find(n - 1);
                level && *level >= 0 &&
                static_cast<std::size_t>(*level) < run.input.levels.size()) {
                const double minutes =
                    run.input.levels[static_cast<std::size_t>(*level)].durationMin;
                if (minutes > 1e-9) {
                    return (cave.points.back().distanceM -
                            cave.points[static_cast<std::size_t>(n - 2)].distanceM) /
                           minutes;
                }
            }
        }
        return VizuRoute::legSpeed(cave, n - 1);
    }

    // Turns a limit in litres into a distance from the entrance. The result may lie beyond the
    // target, which lets teamInfo compare divers who all get there.
    double reach(const VizuDiver& diver, double limit) const {
        if (bottom < 0) {
            return target;
        }
        const double r = ratio(diver);
        const auto used = [&](double d) { return backLitres(VizuMax::timeIn(run, cave, d)) * r; };
        const double atTarget = used(target);
        if (atTarget <= limit) {
            // The surplus is spent at the depth of the last point and the speed of the last leg.
            // With 1440 L allowed, 1200 L used at the target and a rate of 80 L/min, 3 minutes
            // remain, which at 15 m/min adds 45 m.
            const double pressure = prepared.env.pressureAtDepth(cave.points.back().depthM);
            const double rate = std::max(prepared.settings.calcSacBottom() * r * pressure, 1e-9);
            return target + (limit - atTarget) / rate * lastLegSpeed();
        }
        return farthest(cave, limit, used);
    }
};

// Adds a row only if at least one diver has a limit, so limits[limiting] holds a value in each row
// stored. teamInfo relies on that when it dereferences it.
void addPhase(std::vector<PhaseRow>& rows, TeamPhase phase,
              const std::vector<std::optional<double>>& limits, double target) {
    std::optional<std::size_t> least;
    for (std::size_t i = 0; i < limits.size(); ++i) {
        // The 1e-9 margin means a later diver must be clearly shorter to take over, so on a tie
        // the first in team order is named.
        if (limits[i] && (!least || *limits[i] < *limits[*least] - 1e-9)) {
            least = i;
        }
    }
    if (!least) {
        return;
    }
    rows.push_back(PhaseRow{.phase = phase,
                            .limits = limits,
                            .limiting = static_cast<std::int64_t>(*least),
                            .reaches = *limits[*least] >= target - 1e-6});
}

// Finds how far in this diver can still bring out a partner who has lost their gas. Expects rows
// sorted by rising distance and walks them until the margin turns negative. The result never
// passes the last row, and is 0 without rows.
std::optional<double> donorLimit(const Context& ctx, std::size_t i,
                                 const std::vector<Vizu::ScenarioRow>& rows) {
    if (ctx.bottom < 0 || static_cast<std::size_t>(ctx.bottom) >= ctx.prepared.cylinders.size()) {
        // Without back gas the donor's reserve cannot be weighed.
        return std::nullopt;
    }
    const VizuDiver& diver = ctx.team[i];
    const Cylinder& back = ctx.prepared.cylinders[static_cast<std::size_t>(ctx.bottom)];
    const double floor = ctx.cave.outOfGas.floorBar;
    // The plan's combined breathing rate for two divers, with both factors held at 1 or more so
    // that the division for k below stays defined.
    const double pair = std::max(ctx.prepared.settings.sacBottom, 1.0) *
                        std::max(ctx.cave.outOfGas.pairFactor, 1.0);
    double volume = 0;
    double litres = 0;
    for (const auto& c : diver.cylinders) {
        if (!c.stage) {
            volume += c.volumeL;
            litres += c.volumeL * c.startBar;
        }
    }
    const double available = litres - floor * volume;
    // The partner is the hungriest of the other divers, the worst case for the donor. A lone diver
    // leaves this infinite and is then paired with their own rate.
    double partner = -std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < ctx.team.size(); ++j) {
        if (j != i) {
            partner = std::max(partner, ctx.team[j].sacLpm);
        }
    }
    if (!std::isfinite(partner)) {
        partner = diver.sacLpm;
    }
    // Rescales the need from the plan's pair to this one. For 25 and 20 L/min against a plan pair
    // of 20 * 2 = 40, k is 45 / 40 = 1.125.
    const double k = (partner + diver.sacLpm) / pair;
    const double r = ctx.ratio(diver);
    double prev = 0;
    double prevM = 1;
    for (const auto& row : rows) {
        if (row.error) {
            return prev;
        }
        const double need = k * row.needL;
        // Margin as a fraction of the need. The bracket is what the plan's cylinder has lost by
        // this point, scaled to the diver. With 4560 L available, 1560 L gone and 2000 L needed, m
        // is 1000 / 2000 = 0.5. A need near zero counts as a full margin of 1.
        const double m =
            need > 1e-9
                ? (available -
                   (back.volumeL * back.startPressureBar - floor * back.volumeL - row.haveL) * r -
                   need) /
                      need
                : 1.0;
        if (m < -1e-9) {
            // Interpolates linearly to the point where the margin is zero. From 0.2 at 100 m to
            // -0.3 at 200 m gives 100 + 0.2 * 100 / 0.5 = 140 m. If the previous margin was
            // already about zero, its distance stands.
            if (prevM > 1e-9 && prevM - m > 1e-12) {
                return prev + prevM * (row.distanceM - prev) / (prevM - m);
            }
            return prev;
        }
        prev = row.distanceM;
        prevM = m;
    }
    return prev;
}

// Reruns the bailout range on a copy of the plan in which this diver carries their own bailout.
// Empty if no range can be computed.
std::optional<double> bailoutLimit(const Context& ctx, std::size_t i,
                                   const std::vector<TeamMember>& members, VizuBailoutMode mode) {
    const VizuDiver& diver = ctx.team[i];
    PlanInput plan = ctx.input;
    std::vector<Cylinder> cylinders;
    for (const auto& c : ctx.input.cylinders) {
        // Enabled bailout cylinders that no stage refers to are dropped, since the diver's own
        // replace them below. Staged ones stay because the plan's stages still point at their ids.
        const bool staged =
            std::any_of(ctx.cave.stages.begin(), ctx.cave.stages.end(),
                        [&](const VizuStage& s) { return VizuRoute::sameId(c.id, s.cylinderId); });
        if (c.enabled && c.role == GasRole::bailout && !staged) {
            continue;
        }
        cylinders.push_back(c);
    }
    std::int64_t k = 0;
    for (const auto& c : diver.cylinders) {
        if (c.stage) {
            continue;
        }
        // Each added cylinder gets a distinct id made from a counter, zero-padded to the twelve
        // digits of a UUID's last group.
        const auto id = Uuid::parse(fmt::format("00000000-0000-4000-9000-{:012d}", k++));
        if (!id) {
            continue;
        }
        cylinders.emplace_back(*id, c.gas, GasRole::bailout, c.volumeL, c.startBar, true);
    }
    plan.cylinders = std::move(cylinders);
    VizuPlan cave = ctx.cave;
    // The first rate that is set wins: the cave plan's, then the bailout setting, then the bottom
    // rate. It is then scaled to the diver, so 20 L/min at a ratio of 1.25 becomes 25.
    cave.bailout.swimRmv = cave.bailout.swimRmv.value_or(ctx.input.settings.bailoutSAC.value_or(
                               ctx.input.settings.calcSacBottom())) *
                           ctx.ratio(diver);
    plan.vizu = std::move(cave);
    // Levels are compiled only after the cylinders and the rate have been replaced, so that the
    // range is worked out from the changed plan.
    const PlanInput compiled = Vizu::withCompiledLevels(plan);
    const auto range = Vizu::bailoutRange(compiled, members, mode);
    if (!range) {
        return std::nullopt;
    }
    return range->distanceM;
}

} // namespace

TeamMember member(const VizuDiver& diver) {
    return TeamMember{
        .id = diver.id, .name = diver.name, .sacLpm = diver.sacLpm, .cylinders = diver.cylinders};
}

// The diver's own mode takes precedence; without one the plan's mode applies.
bool isCCR(const VizuDiver& diver, const PlanInput& input) {
    return diver.mode.value_or(input.settings.mode) == BreathingMode::ccr;
}

namespace {

/// The catalogue text of a phase's name.
int phaseTextId(TeamPhase phase) {
    // Relies on the phase names standing in the catalogue consecutively and in the order of the
    // TeamPhase enumerators. A phase inserted in only one of the two shifts the names after it.
    return VizuMaxText::phGasIn.value + static_cast<int>(phase);
}

} // namespace

std::string phaseName(TeamPhase phase) {
    return I18n::text(phaseTextId(phase));
}

// Expects used to grow with distance, since the search assumes a single crossing. Never returns
// more than the target; callers that want the surplus beyond it work it out themselves.
double farthest(const VizuPlan& cave, double limit, const std::function<double(double)>& used) {
    const double target = cave.points.empty() ? 0.0 : cave.points.back().distanceM;
    if (used(target) <= limit) {
        return target;
    }
    // Nothing is reachable if the limit is exceeded at the entrance already. A target no longer
    // than the 0.05 passed to the search also gives 0.
    if (used(0) > limit || target <= 0.05) {
        return 0;
    }
    return detail::bisect(target, 0.05, [&](double d) { return used(d) <= limit; });
}

// Collects a distance per diver for each phase that applies, takes the shortest as the team's
// turn, and then derives each diver's pressures at that turn. The checks flag enables the
// out-of-gas, bailout and scrubber phases.
TeamInfo teamInfo(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
                  const Vizu::Run& run, const Vizu::VizuResult& result,
                  const std::vector<VizuDiver>& team, bool checks,
                  std::vector<PlanWarning>& warnings) {
    TeamInfo info;
    const double target = cave.points.empty() ? 0.0 : cave.points.back().distanceM;
    const bool ccrPlan = prepared.isCCR();
    Context ctx{input,
                prepared,
                cave,
                run,
                team,
                target,
                ccrPlan ? -1 : VizuRoute::bottomCylinder(prepared, cave)};
    const std::size_t count = team.size();
    std::vector<PhaseRow> phases;
    if (!ccrPlan) {
        std::vector<bool> backGas(count);
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < count; ++i) {
            // CCR divers and those without back gas keep an empty limit in the phases below, so
            // they can't become the limiting diver there.
            backGas[i] = !isCCR(team[i], input) && hasBackGas(team[i]);
            if (backGas[i]) {
                least = std::min(least, allowance(cave, team[i]));
            }
        }
        if (std::find(backGas.begin(), backGas.end(), true) != backGas.end()) {
            std::vector<std::optional<double>> gasIn(count);
            std::vector<std::optional<double>> matched(count);
            for (std::size_t i = 0; i < count; ++i) {
                if (backGas[i]) {
                    gasIn[i] = ctx.reach(team[i], allowance(cave, team[i]));
                    // Here each diver gets the smallest allowance in the team. With 1440 L and 960
                    // L, both are measured against 960 L, so the diver with the higher rate turns
                    // first.
                    matched[i] = ctx.reach(team[i], least);
                }
            }
            addPhase(phases, TeamPhase::gasIn, gasIn, target);
            addPhase(phases, TeamPhase::matched, matched, target);
            if (checks && result.outOfGas) {
                std::vector<Vizu::ScenarioRow> rows;
                for (const auto& row : *result.outOfGas) {
                    if (row.inbound) {
                        rows.push_back(row);
                    }
                }
                // donorLimit interpolates between neighbouring rows and so needs them in order of
                // distance.
                std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                    return a.distanceM < b.distanceM;
                });
                std::vector<std::optional<double>> donor(count);
                for (std::size_t i = 0; i < count; ++i) {
                    if (backGas[i]) {
                        donor[i] = donorLimit(ctx, i, rows);
                    }
                }
                addPhase(phases, TeamPhase::exitDonor, donor, target);
            }
        }
    } else if (checks) {
        std::vector<TeamMember> members;
        for (const auto& diver : team) {
            members.push_back(member(diver));
        }
        const VizuBailoutMode mode = cave.bailout.effectiveMode();
        std::vector<std::optional<double>> bailout(count);
        std::vector<std::optional<double>> scrubber(count);
        const double share = cave.ccr ? cave.ccr->scrubberShare : 1.0 / 3.0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!isCCR(team[i], input)) {
                continue;
            }
            bailout[i] = bailoutLimit(ctx, i, members, mode);
            // The diver's own scrubber time comes before the plan-wide one. Only the share of it
            // counts for the way in: 180 minutes at a third allow 60.
            const double minutes = team[i].scrubberMin.value_or(scrubberMinutes(input));
            const auto [distance, beyond] = Vizu::distanceAt(cave, result, minutes * share);
            scrubber[i] = beyond ? std::max(distance, target) : distance;
        }
        addPhase(phases, TeamPhase::bailout, bailout, target);
        addPhase(phases, TeamPhase::scrubber, scrubber, target);
    }
    if (cave.dpv) {
        std::vector<std::optional<double>> battery(count);
        const double ride = dpvMinutesIn(prepared, cave, target);
        for (std::size_t i = 0; i < count; ++i) {
            const double allowed =
                cave.dpv->batteryShare * team[i].dpvBurnMin.value_or(cave.dpv->burnMin);
            // Minutes left over at the target extend the limit at scooter speed: 30 allowed and 24
            // ridden at 40 m/min add 240 m. Otherwise the farthest point within the allowance is
            // searched for.
            if (ride <= allowed) {
                battery[i] = target + (allowed - ride) * cave.dpv->speedMpm;
            } else {
                battery[i] = farthest(cave, allowed,
                                      [&](double d) { return dpvMinutesIn(prepared, cave, d); });
            }
        }
        addPhase(phases, TeamPhase::battery, battery, target);
    }

    std::optional<TeamPhase> winner;
    double best = 0;
    for (const auto& row : phases) {
        const double value = *row.limits[static_cast<std::size_t>(row.limiting)];
        // The strict comparison lets the phase added first win a tie, so the order of the addPhase
        // calls decides which one is named.
        if (!winner || value < best) {
            winner = row.phase;
            best = value;
            info.limiting = row.limiting;
            info.reachesTarget = row.reaches;
        }
    }
    if (winner) {
        // Limits may lie beyond the target, but the team turns there at the latest.
        info.turnM = std::min(target, best);
    } else {
        info.turnM = target;
        // No phase applied, so there is no limiting diver. The -1 must not be used as an index.
        info.limiting = -1;
        info.reachesTarget = true;
    }

    for (std::size_t i = 0; i < count; ++i) {
        const VizuDiver& diver = team[i];
        DiverRow row{.id = diver.id,
                     .name = diverName(diver, i),
                     .ccr = isCCR(diver, input),
                     .sacLpm = diver.sacLpm};
        double volume = 0;
        for (const auto& c : diver.cylinders) {
            if (!c.stage) {
                volume += c.volumeL;
            }
        }
        // A volume above zero also protects the division below.
        if (!row.ccr && volume > 0) {
            const double used =
                ctx.backLitres(VizuMax::timeIn(run, cave, info.turnM)) * ctx.ratio(diver);
            for (const auto& c : diver.cylinders) {
                if (!c.stage) {
                    // The litres used lower all back cylinders by the same pressure: 1200 L from
                    // two 12 L cylinders takes 50 bar off each, so 200 bar becomes 150.
                    row.turnBars.push_back(c.startBar - used / volume);
                }
            }
        }
        std::size_t j = 0;
        for (const auto& c : diver.cylinders) {
            if (!c.stage) {
                continue;
            }
            // The diver's stages are matched to the plan's by position among the stages, not by
            // id. A surplus one gets an empty entry, which keeps stageBars aligned with the
            // diver's stage cylinders.
            if (j < cave.stages.size()) {
                // The plan's own drop pressure, so the team card and the stage table read one
                // figure.
                const VizuStage& stage = cave.stages[j];
                row.stageBars.emplace_back(
                    cave.dropPressure(c.startBar, stage.rule, stage.dropFraction));
            } else {
                row.stageBars.emplace_back(std::nullopt);
            }
            ++j;
        }
        info.divers.push_back(std::move(row));
    }
    info.phases = std::move(phases);

    // A winner guarantees that limiting is a valid index. This has to follow the loop above, which
    // fills info.divers with the names used in the warning.
    if (winner && !info.reachesTarget) {
        const auto at = static_cast<std::size_t>(info.limiting);
        warnings.emplace_back(WarningSeverity::danger, VizuMaxText::wTeamLimit,
                              warningArgs(Vizu::plainArg(info.divers[at].name),
                                          WarningArg::nested(phaseTextId(*winner)),
                                          WarningArg::format("metres", info.turnM),
                                          WarningArg::format("metres", target)));
    }
    return info;
}

} // namespace ostrakel::VizuMax
