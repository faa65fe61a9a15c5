// The planner run: bottom levels, the ascent, row checks, gas use, exposure and the result.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/plan_rows.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

namespace ostrakel {

namespace {

using Sim = Trevanorner::Sim;
using Recorder = Trevanorner::Recorder;
using Piece = Trevanorner::Recorder::Piece;

inline constexpr TextId levelOnExternalCache{1573};
inline constexpr TextId densityAboveTarget{1370};
inline constexpr TextId agencyDensityHigh{1428};
inline constexpr TextId agencyEndHigh{1431};
inline constexpr TextId counterDiffusionGasSkipped{2655};
inline constexpr TextId gasSwitchTimeRaised{2682};
/// {0} the model's label: the label of the plan breathed on open circuit after a loop failure.
inline constexpr TextId bailoutModelLabel{31141};

using PlannerText::rounded;
using PlannerText::truncated;

/// The CNS load as a whole percentage, rounded up with a 1e-6 tolerance; 0 when not finite.
std::int64_t cnsPercent(double cns) {
    if (!std::isfinite(cns)) {
        return 0;
    }
    return clampedInt64(std::ceil(std::max(cns, 0.0) - 1e-6), 0,
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::string depthText(double depthM) {
    return Units::number(depthM, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

/// Gas density at an absolute pressure, g/l, rounded to one decimal.
double densityAt(double pressure, const Gas& gas) {
    const double nitrogen = std::max(0.0, 1.0 - gas.fO2 - gas.fHe);
    return roundHalfAway(pressure * (1.428 * gas.fO2 + 1.251 * nitrogen + 0.1786 * gas.fHe) * 10) /
           10;
}

double runNarcoticFraction(const Gas& gas, bool o2Narcotic) {
    return o2Narcotic ? 1.0 - gas.fHe : std::max(0.0, 1.0 - gas.fO2 - gas.fHe) / 0.79;
}

/// Each distinct text once, in order of first appearance, with its first severity.
std::vector<PlanWarning> distinctWarnings(std::vector<PlanWarning> warnings) {
    std::vector<PlanWarning> kept;
    kept.reserve(warnings.size());
    std::unordered_set<std::string> seen;
    for (PlanWarning& warning : warnings) {
        if (seen.insert(warning.text).second) {
            kept.push_back(std::move(warning));
        }
    }
    return kept;
}

/// The stops a by-depth loop plan breathes on the ascent's low setpoint: a switch at or below a
/// stop plans that whole stop on it, several times longer than on the high one, and a diver who
/// switches only on leaving it dives another plan. Named with the deepest such stop.
void stopsOnLowSetpoint(const PlanSettings& s, const std::vector<PlanStep>& steps,
                        std::vector<PlanWarning>& warnings) {
    if (s.mode != BreathingMode::ccr || !s.setpointByDepth ||
        !(s.ascentLowSetpoint < s.decoSetpoint - 1e-9)) {
        return;
    }
    std::optional<double> deepest;
    for (const PlanStep& step : steps) {
        if (step.kind == StepKind::stop && step.isLoop && step.durationMin > 0 &&
            step.startDepth <= s.ascentSwitchDepth + 1e-9 &&
            (!deepest || step.startDepth > *deepest)) {
            deepest = step.startDepth;
        }
    }
    if (deepest) {
        warnings.emplace_back(WarningSeverity::warning, PlannerText::stopsOnLowSetpoint,
                              warningArgs(PlannerText::depthArg(*deepest),
                                          I18n::decimal(s.ascentLowSetpoint, Digits(1))));
    }
}

/// The loop stops shallower than the setpoint can be held: even pure oxygen stays below it there,
/// so the tissues load the oxygen the loop holds while the rows name the setpoint in force.
/// Named with the deepest such stop and what is breathed there.
void setpointNotHeldAtStops(const Trevanorner& p, const std::vector<PlanStep>& steps,
                            std::vector<PlanWarning>& warnings) {
    if (p.settings.mode != BreathingMode::ccr) {
        return;
    }
    const PlanStep* deepest = nullptr;
    double setpoint = 0;
    for (const PlanStep& step : steps) {
        if (step.kind != StepKind::stop || !step.isLoop || !(step.durationMin > 0) ||
            (deepest && step.startDepth <= deepest->startDepth)) {
            continue;
        }
        const double sp = p.setpoint(step.startDepth, true);
        if (sp > p.pressureAt(step.startDepth) - p.wv + 1e-9) {
            deepest = &step;
            setpoint = sp;
        }
    }
    if (deepest) {
        const double held = p.loopPpO2(deepest->startDepth, deepest->cylinderIndex, setpoint);
        warnings.emplace_back(WarningSeverity::warning, PlannerText::setpointNotHeldAtStops,
                              warningArgs(I18n::decimal(setpoint, Digits(1)),
                                          PlannerText::depthArg(deepest->startDepth),
                                          I18n::decimal(held, Digits(2))));
    }
}

/// Density, narcotic depth and oxygen of every open-circuit row of the schedule.
void rowChecks(const Trevanorner& p, const std::vector<PlanStep>& steps,
               std::vector<PlanWarning>& warnings) {
    const PlanSettings& settings = p.settings;
    const auto count = static_cast<std::int64_t>(p.input.cylinders.size());
    for (const PlanStep& row : steps) {
        if (row.isLoop || row.cylinderIndex < 0 || row.cylinderIndex >= count) {
            continue;
        }
        const std::int64_t cyl = row.cylinderIndex;
        const Cylinder& cylinder = p.input.cylinders[static_cast<std::size_t>(cyl)];
        const Gas& gas = p.gas(cyl);
        const double deep = std::max(row.startDepth, row.endDepth);
        const double shallow = std::min(row.startDepth, row.endDepth);
        const double pDeep = p.pressureAt(deep);
        const double pShallow = p.pressureAt(shallow);
        const WarningArg name = Trevanorner::warningGas(row.gasName);

        const double density = densityAt(pDeep, gas);
        if (density > 6.2) {
            const std::string densityText = I18n::decimal(density, Digits(1));
            if (GasSelection::isAgencyMix(p.input, cylinder.role, gas)) {
                warnings.emplace_back(WarningSeverity::info, agencyDensityHigh,
                                      warningArgs(name, depthText(deep), densityText));
            } else {
                warnings.emplace_back(WarningSeverity::danger, PlannerText::densityHigh,
                                      warningArgs(name, densityText, PlannerText::depthArg(deep)));
            }
        } else if (density > 5.200000001) {
            warnings.emplace_back(
                WarningSeverity::info, densityAboveTarget,
                warningArgs(name, depthText(deep), I18n::decimal(density, Digits(1))));
        }

        const double end = p.depthAt(runNarcoticFraction(gas, settings.o2Narcotic) * pDeep);
        if (end > settings.endLimit) {
            if (GasSelection::isAgencyMix(p.input, cylinder.role, gas)) {
                warnings.emplace_back(WarningSeverity::info, agencyEndHigh,
                                      warningArgs(name, depthText(deep), depthText(end),
                                                  depthText(settings.endLimit)));
            } else {
                const auto reported = p.bottomEnd->byGas.find(row.gasName);
                if (reported == p.bottomEnd->byGas.end() || reported->second != rounded(end)) {
                    warnings.emplace_back(WarningSeverity::warning, PlannerText::endHigh,
                                          warningArgs(name, PlannerText::depthArg(end),
                                                      PlannerText::depthArg(settings.endLimit)));
                }
            }
        }

        if (gas.fO2 * pShallow < 0.18) {
            warnings.emplace_back(WarningSeverity::danger, PlannerText::hypoxicRow,
                                  warningArgs(name));
        }

        const bool deco = row.kind != StepKind::descent && row.kind != StepKind::level &&
                          row.kind != StepKind::check;
        if (p.scrLoop(cyl, deco)) {
            const WarningArg supply = Trevanorner::warningGas(gas.name());
            const double loopO2 = p.scrGas(shallow, cyl, deco).fO2 * pShallow;
            if (loopO2 < 0.18) {
                warnings.emplace_back(
                    WarningSeverity::danger, PlannerText::scrLoopHypoxic,
                    warningArgs(supply, I18n::decimal(loopO2, Digits(2)), depthText(shallow)));
            }
            const double loopEnd = p.depthAt(
                runNarcoticFraction(p.scrGas(deep, cyl, deco), settings.o2Narcotic) * pDeep);
            if (loopEnd > settings.endLimit) {
                warnings.emplace_back(
                    WarningSeverity::warning, PlannerText::scrLoopEndHigh,
                    warningArgs(supply, depthText(loopEnd), depthText(settings.endLimit)));
            }
        }
    }
}

/// How a cave leg's rise carries on past its end: the depth the following cave legs rising on
/// its gas end at (absent when the rise ends with the leg), and whether the leg before rose
/// into it on that gas.
struct SteadyRise {
    std::optional<double> end;
    bool goesOn = false;
};

/// Level `i` starts at `depth`; `roseInto` tells that the level before it was a cave leg whose
/// rise ended on the cylinder breathed now.
SteadyRise steadyRise(const std::vector<DiveLevel>& levels, std::size_t i, double depth,
                      bool roseInto) {
    SteadyRise rise;
    const DiveLevel& level = levels[i];
    if (!level.vizuLeg || !level.travelRateMpm || !(level.depthM < depth - 1e-9)) {
        return rise;
    }
    rise.goesOn = roseInto;
    double shallower = level.depthM;
    for (std::size_t j = i + 1; j < levels.size(); ++j) {
        const DiveLevel& next = levels[j];
        // A level without a rate holds the diver (a spool, a problem): the rise ends there.
        if (!next.vizuLeg || !next.travelRateMpm || !(*next.travelRateMpm > 0) ||
            next.cylinderIndex != level.cylinderIndex || !(next.depthM < shallower - 1e-9)) {
            break;
        }
        shallower = next.depthM;
        rise.end = shallower;
    }
    return rise;
}

} // namespace

namespace Planning {

namespace {

PlanResult planAsSet(const PlanInput& input) {
    const Trevanorner planner(input, false, false, false, -1, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, true, true);
    return planner.plan();
}

} // namespace

PlanResult plan(const PlanInput& input) {
    return withLastStopReason(input, planAsSet(input), planAsSet);
}

} // namespace Planning

PlanResult Trevanorner::plan() const {
    bottomEnd->byGas.clear();
    vizuState->finalAscent = false;

    if (auto message = VizuRoute::externalCacheError(input)) {
        return errorResult(*message);
    }
    if (cancelled()) {
        return errorResult(failure(PlannerText::cancelled));
    }
    if (auto message = validationError(input)) {
        return errorResult(*message);
    }
    if (auto message = VizuRoute::externalCacheReturnError(input)) {
        return errorResult(*message);
    }
    if (forceOC) {
        if (auto message = bailoutScenarioError(input)) {
            return errorResult(*message);
        }
    }
    const auto cylinderCount = static_cast<std::int64_t>(input.cylinders.size());
    if (input.cylinders.empty() || input.levels.empty() ||
        std::any_of(input.levels.begin(), input.levels.end(), [&](const DiveLevel& level) {
            return level.cylinderIndex < 0 || level.cylinderIndex >= cylinderCount;
        })) {
        return errorResult(failure(PlannerText::nothingToPlan));
    }

    // Start state: fresh tissues, or the previous dive's after the surface interval.
    const double ps = surfaceBar_;
    Sim sim;
    sim.state = TissueState(ps, wv, vpm);
    sim.cyl = input.levels.front().cylinderIndex;
    if (input.previous) {
        const PreviousDive& previous = *input.previous;
        sim.state = previous.tissues;
        // The bubble model's allowed gradients and ceilings belong to one ascent: the new dive
        // computes its own. Crushing and regeneration carry over.
        sim.state.allowedGradN2 = {};
        sim.state.allowedGradHe = {};
        sim.state.firstCeilingPressure = 0;
        sim.state.maxBottomCeilingPressure = 0;
        const double dry = std::max(0.0, ps - wv);
        sim.state.loadConstant(InspiredGas{0.79 * dry, 0, 0.21 * dry}, previous.surfaceIntervalMin);
        sim.cns = previous.cns * std::exp2(-previous.surfaceIntervalMin / 90);
        sim.otu = previous.otu;
    }

    Recorder rec;
    rec.profileOn = recordProfile;
    // The samples inside stays and travels, most of a profile's work, wait until it is read.
    rec.deferSamples = recordProfile && deferredSamples;
    if (recordProfile) {
        rec.profile.reserve(profileRoom());
    }
    // A segment for every stop minute: room for about an hour of them, and rows to match,
    // rather than growing (and moving every row so far) one doubling after another.
    const std::size_t levelRows = 4 * std::min<std::size_t>(input.levels.size(), 64);
    rec.physical.reserve(ascentSampleRoom + levelRows);
    rec.steps.reserve(ascentSampleRoom / 2 + levelRows);
    rec.point(0, 0, 0, &sim.state);

    std::vector<PlanWarning> warnings;
    const std::size_t levelCount = input.levels.size();
    vizuState->levelStart.assign(levelCount, 0);
    vizuState->levelEnd.assign(levelCount, 0);
    double maxDepth = 0;
    bool bubbleCheckDone = false;

    // A row of the run at the current depth on the current cylinder (bottom phase). Once a stop
    // inside the cave has anchored the gradient-factor line, the ceiling shown is on that line.
    auto bottomPiece = [&](StepKind kind, double from, double to, double minutes) {
        return rowPiece(sim, kind, from, to, minutes, to, false,
                        displayCeiling(sim.state, sim.depth, vizuState->anchor, false));
    };
    auto stayAtLevel = [&](StepKind kind, double minutes) {
        samplePoints(sim, minutes, vizuState->anchor, rec);
        stay(sim, minutes, false);
        const Piece piece = bottomPiece(kind, sim.depth, sim.depth, minutes);
        rec.add(piece);
        rec.point(sim.t, sim.depth, piece.ceiling, &sim.state);
    };
    // The loop's setpoint on the way down: the low one above the switch depth.
    auto descentSetpoint = [&](double depth) {
        return settings.setpointByDepth && depth < settings.descentSwitchDepth - 1e-9
                   ? settings.descentLowSetpoint
                   : settings.bottomSetpoint;
    };

    // The cylinder the cave leg just run ended its rise on; -1 when it did not rise.
    std::int64_t roseOn = -1;
    for (std::size_t i = 0; i < levelCount; ++i) {
        const DiveLevel& level = input.levels[i];
        const auto index = static_cast<std::int64_t>(i);
        const std::int64_t rose = std::exchange(roseOn, -1);
        if (cancelled()) {
            return errorResult(failure(PlannerText::cancelled));
        }
        if (vizuAvail) {
            vizuState->availRow = i < vizuAvail->size()
                                      ? std::optional<std::vector<bool>>((*vizuAvail)[i])
                                      : std::nullopt;
        }
        if (externalCaches.contains(level.cylinderIndex)) {
            return errorResult(failure(levelOnExternalCache));
        }
        rec.vizuLeg = level.vizuLeg;
        vizuState->levelStart[i] = sim.t;
        const double caveStopsBefore = vizuState->stopMinutes;
        if (sacFactor && index == sacFactor->fromLevel && vizuState->factorStart < 0) {
            vizuState->factorStart = sim.t;
        }

        // Bailout: off the loop onto open circuit at this level, held at least the delay and
        // until a whole minute.
        if (forceOC && index == ocBottomFromLevel && !ocBottom->on) {
            const std::optional<std::int64_t> bailout = bailoutGas(sim.depth);
            if (!bailout) {
                return errorResult(missingBailoutGas(sim.depth));
            }
            checkSwitch(sim.cyl, *bailout, sim.depth, warnings);
            ocBottom->on = true;
            if (vizuState->stressStart < 0) {
                vizuState->stressStart = sim.t;
            }
            sim.cyl = *bailout;
            Piece row = bottomPiece(StepKind::gasSwitch, sim.depth, sim.depth, 0);
            row.gas = gasName(sim.cyl);
            row.loop = false;
            rec.add(row);
            const double delay =
                std::max({settings.bailoutDelayMinutes, settings.gasSwitchMinutes, 1.0});
            const double wait = std::ceil(sim.t + delay - 1e-6) - sim.t;
            if (wait > 0) {
                stayAtLevel(StepKind::level, wait);
            }
        }

        std::int64_t levelCyl = level.cylinderIndex;
        if (ocBottom->on) {
            if (usableGas(sim.cyl, level.depthM)) {
                levelCyl = sim.cyl;
            } else {
                levelCyl = bailoutGas(level.depthM).value_or(sim.cyl);
            }
        }
        if (levelCyl != sim.cyl) {
            const double depth = sim.depth;
            checkSwitch(sim.cyl, levelCyl, depth, warnings);
            sim.cyl = levelCyl;
            Piece row = bottomPiece(StepKind::gasSwitch, depth, depth, 0);
            row.ceiling = 0;
            if (settings.mode == BreathingMode::ccr && (!forceOC || !ocBottom->on)) {
                row.loop = true;
                row.ppO2 = loopPpO2(depth, sim.cyl, descentSetpoint(depth));
            } else {
                row.loop = false;
                row.ppO2 = gas(sim.cyl).fO2 * pressureAt(depth);
            }
            rec.appendSegment(row);
            rec.appendRow(row);
            const double minutes = std::max(settings.gasSwitchMinutes, 1.0);
            stay(sim, minutes, false);
            const Piece hold = bottomPiece(StepKind::level, depth, depth, minutes);
            rec.add(hold);
            rec.point(sim.t, sim.depth, hold.ceiling, &sim.state);
        }

        double levelStart = sim.t;
        const double target = level.depthM;
        if (level.travelRateMpm && level.vizuLeg) {
            const double from = sim.depth;
            const auto rise = steadyRise(input.levels, i, from, rose >= 0 && rose == sim.cyl);
            if (auto message = vizuLeg(sim, level, rec, warnings, 0, rise.end, rise.goesOn)) {
                return errorResult(*message);
            }
            if (sim.depth < from - 1e-9) {
                roseOn = sim.cyl;
            }
        } else if (target > sim.depth + 1e-9) {
            std::vector<double> waypoints{target};
            const bool setpointStop = loop(false) && settings.setpointByDepth &&
                                      settings.descentSwitchDepth > sim.depth &&
                                      target >= settings.descentSwitchDepth;
            if (setpointStop) {
                waypoints.push_back(settings.descentSwitchDepth);
            }
            const bool bubbleCheck = !bubbleCheckDone && settings.bubbleCheckMin > 0 &&
                                     settings.bubbleCheckDepth >= sim.depth &&
                                     target >= settings.bubbleCheckDepth;
            if (bubbleCheck) {
                waypoints.push_back(settings.bubbleCheckDepth);
            }
            std::sort(waypoints.begin(), waypoints.end());
            waypoints.erase(std::unique(waypoints.begin(), waypoints.end()), waypoints.end());
            for (const double waypoint : waypoints) {
                const double from = sim.depth;
                if (std::abs(waypoint - from) > 1e-9) {
                    sampleTravel(sim, waypoint, settings.descentRate, vizuState->anchor, rec);
                    const double t0 = sim.t;
                    travel(sim, waypoint, settings.descentRate, false, true);
                    const double mid = (from + waypoint) / 2;
                    Piece row = bottomPiece(StepKind::descent, from, waypoint, sim.t - t0);
                    row.gas = gasLabel(sim.cyl, false, mid);
                    const std::optional<double> fixed =
                        settings.setpointByDepth ? std::optional<double>(descentSetpoint(mid))
                                                 : std::nullopt;
                    row.ppO2 = ppO2(waypoint, sim.cyl, false, fixed);
                    rec.add(row);
                    rec.point(sim.t, sim.depth, row.ceiling, &sim.state);
                }
                if (setpointStop && waypoint == settings.descentSwitchDepth) {
                    Piece change = bottomPiece(StepKind::gasSwitch, waypoint, waypoint, 0);
                    change.loop = true;
                    rec.add(change);
                }
                if (bubbleCheck && waypoint == settings.bubbleCheckDepth) {
                    stayAtLevel(StepKind::check, settings.bubbleCheckMin);
                    bubbleCheckDone = true;
                    // The check does not eat level time.
                    levelStart += settings.bubbleCheckMin;
                }
            }
        } else if (sim.depth - 1e-9 > target) {
            if (!canTravelBetweenLevels(sim, target)) {
                // A cancelled check answers "no": that is no verdict on the plan.
                return errorResult(failure(cancelled() ? PlannerText::cancelled
                                                       : PlannerText::levelAscentBlocked));
            }
            const double from = sim.depth;
            sampleTravel(sim, target, settings.ascentRate, vizuState->anchor, rec);
            travel(sim, target, settings.ascentRate, false, true);
            if (isVpm_) {
                TissueState prepared = sim.state;
                prepared.firstCeilingPressure = 0;
                VPMB::nuclearRegeneration(prepared, vpm);
                VPMB::startGradient(prepared, vpm);
                const double ceiling =
                    depthAt(VPMB::ceilingPressure(prepared, pressureAt(target), vpm).pressure);
                const double pressure = pressureAt(roundUpToStop(ceiling));
                if (pressure > sim.state.maxBottomCeilingPressure) {
                    sim.state.maxBottomCeilingPressure = pressure;
                }
            }
            Piece row = bottomPiece(StepKind::ascent, from, target, sim.t - levelStart);
            row.ppO2 = ppO2(from, sim.cyl, false, std::nullopt);
            row.endM = endM(from, sim.cyl, false);
            rec.add(row);
            rec.point(sim.t, sim.depth, row.ceiling, &sim.state);
        }
        maxDepth = std::max(maxDepth, sim.depth);

        double minutes = 0;
        if (level.vizuLeg) {
            // Cave stops made on the way count on top of the level's own time.
            minutes =
                levelStart + level.durationMin + (vizuState->stopMinutes - caveStopsBefore) - sim.t;
            if (!(minutes > 1e-9)) {
                minutes = 0;
            }
        } else {
            if (level.durationMin - (sim.t - levelStart) < -1e-9) {
                warnings.emplace_back(
                    WarningSeverity::warning, PlannerText::travelLongerThanLevel,
                    warningArgs(PlannerText::depthArg(target), truncated(level.durationMin)));
            }
            const double end = levelStart + level.durationMin - 1e-6;
            minutes = std::ceil(end) - sim.t;
        }
        if (minutes > 0) {
            stayAtLevel(StepKind::level, minutes);
        }

        bottomWarnings(target, sim.cyl, warnings);
        vizuState->levelEnd[i] = sim.t;
    }

    vizuState->finalAscent = true;
    if (vizuAvail) {
        vizuState->availRow = levelCount < vizuAvail->size()
                                  ? std::optional<std::vector<bool>>((*vizuAvail)[levelCount])
                                  : std::nullopt;
    }
    // Under the bubble model the no-stop time first asks whole ascents from here, with and
    // without the safety stop, whether they stop. The schedule's own ascent answers when none of
    // the bottom's rows can merge with its first row (the question records into an empty
    // recorder): a stop in it is a stop, and it surfaces directly for both when the safety stop
    // changed none of its moves. Cave and bailout runs, whose shared notes the ascents write,
    // keep the question first.
    const bool cave = static_cast<bool>(input.vizu) ||
                      std::any_of(input.levels.begin(), input.levels.end(),
                                  [](const DiveLevel& level) { return level.vizuLeg.has_value(); });
    const bool ascentFirst = computeNdl && isVpm_ && !cave && !forceOC &&
                             (rec.steps.empty() || (rec.steps.back().kind != StepKind::ascent &&
                                                    rec.steps.back().kind != StepKind::stop &&
                                                    rec.steps.back().kind != StepKind::airBreak));
    std::int64_t ndlAtBottom = -1;
    if (computeNdl && !ascentFirst) {
        ndlAtBottom = ndlRemaining(sim, maxDepth);
    }

    rec.vizuLeg = std::nullopt;
    const std::optional<std::string> skippedBefore = skippedBox->name;
    AscentOutcome outcome = runAscent(sim, maxDepth, std::move(rec), settings.safetyStop);
    if (ascentFirst) {
        std::optional<bool> stopsDue;
        if (outcome.error || outcome.firstStop > 0) {
            stopsDue = true;
        } else if (outcome.sameWithoutSafety) {
            stopsDue = false;
        }
        // The skipped gas named is the first one noted, and the question came first.
        std::optional<std::string> skippedBySchedule = std::move(skippedBox->name);
        skippedBox->name = skippedBefore;
        ndlAtBottom = ndlRemaining(sim, maxDepth, stopsDue);
        if (!skippedBox->name) {
            skippedBox->name = std::move(skippedBySchedule);
        }
    }
    if (outcome.error) {
        return errorResult(*outcome.error);
    }
    // A cancelled calculation may have cut travel short anywhere: nothing of it is a result.
    if (cancelled()) {
        return errorResult(failure(PlannerText::cancelled));
    }
    warnings.insert(warnings.end(), std::make_move_iterator(outcome.warnings.begin()),
                    std::make_move_iterator(outcome.warnings.end()));
    const Sim& end = outcome.sim;
    Recorder& out = outcome.recorder;
    std::vector<ProfilePoint>& profile = out.profile;
    if (!end.state.isValid() || !std::isfinite(end.t) || !std::isfinite(end.cns) ||
        !std::isfinite(end.otu)) {
        return errorResult(failure(PlannerText::invalidResult));
    }

    rowChecks(*this, out.steps, warnings);
    if (!forceOC) {
        stopsOnLowSetpoint(settings, out.steps, warnings);
        setpointNotHeldAtStops(*this, out.steps, warnings);
    }

    vizuState->physical = out.physical;
    GasUse use = gasUsage(out.physical, warnings);

    if (end.cns >= 100) {
        warnings.emplace_back(WarningSeverity::danger, PlannerText::cnsCritical,
                              std::vector<TextArg>{cnsPercent(end.cns)});
    } else if (end.cns >= 80) {
        warnings.emplace_back(WarningSeverity::warning, PlannerText::cnsHigh,
                              std::vector<TextArg>{cnsPercent(end.cns)});
    }
    if (end.otu > 300) {
        warnings.emplace_back(WarningSeverity::warning, PlannerText::otuHigh,
                              std::vector<TextArg>{truncated(end.otu)});
    }
    if (skippedBox->name) {
        warnings.emplace_back(WarningSeverity::warning, counterDiffusionGasSkipped,
                              warningArgs(warningGas(*skippedBox->name)));
    }
    const double switchMinutes = settings.gasSwitchMinutes;
    if (std::max(switchMinutes, 1.0) - 1e-9 > switchMinutes &&
        std::any_of(out.steps.begin(), out.steps.end(), [](const PlanStep& step) {
            return step.kind == StepKind::gasSwitch && !step.isLoop && !step.manualSetpoint;
        })) {
        warnings.emplace_back(WarningSeverity::info, gasSwitchTimeRaised,
                              std::vector<TextArg>{I18n::number(switchMinutes),
                                                   I18n::number(std::max(switchMinutes, 1.0))});
    }

    const auto gfSurface = Buhlmann::gfNow(end.state, ps);
    const auto load = end.state.loadingFractions(ps, wv);

    std::string label = model.label();
    if (gfs) {
        label += fmt::format("/GFS {}", settings.gfsHigh.value_or(0));
    }
    if (forceOC) {
        label = I18n::text(bailoutModelLabel, label);
    }

    std::vector<PlanStep> shown = PlanRows::shown(out.steps, cave);
    const double lastLevelEnd = vizuState->levelEnd.back();

    return PlanResult(std::move(label), std::move(shown), end.t,
                      end.t - lastLevelEnd + vizuState->stopMinutes,
                      outcome.stopMinutes + vizuState->stopMinutes,
                      vizuState->anchor > 0 ? vizuState->anchor : outcome.firstStop, ndlAtBottom,
                      maxDepth, end.cns, end.otu, std::move(use.usage), use.o2, use.diluent,
                      distinctWarnings(std::move(warnings)),
                      deferredProfile(std::move(profile), std::move(out.deferred)), end.state,
                      std::vector<double>(load.begin(), load.end()),
                      std::vector<double>(gfSurface.begin(), gfSurface.end()), std::nullopt,
                      PlanRows::exact(out.steps), std::move(out.physical));
}

} // namespace ostrakel
