// Rebreather bailout scenarios of a plan: the check, the scenario plans, their sentence, litres.
#include "ostrakel/deco/bailout_scenario.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ostrakel {

namespace {

std::string bailoutDepthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

// Moving down or staying level uses the descent rate, moving up the ascent rate, so equal depths
// give 0 minutes. At a descent rate of 20 and an ascent rate of 10 metres a minute, 20 to 40 m
// takes 1 minute and 40 to 20 m takes 2.
double travelBetween(const PlanSettings& settings, double from, double to) {
    return std::abs(to - from) / (from <= to ? settings.descentRate : settings.ascentRate);
}

// A level's minutes include the travel into it, so the plain sum is the planned run time to the
// end of the last level.
double levelMinutes(const PlanInput& plan) {
    double sum = 0;
    for (const DiveLevel& level : plan.levels) {
        sum += level.durationMin;
    }
    return sum;
}

/// The level a level scenario bails out at: `bailoutLevel`, the last level when negative. May
/// lie outside the levels.
std::int64_t scenarioLevel(const PlanInput& plan) {
    // Any negative setting means the last level. Without levels that gives -1, which `validLevel`
    // turns down, so callers test the index before they use it.
    const std::int64_t level = plan.settings.bailoutLevel;
    return level < 0 ? static_cast<std::int64_t>(plan.levels.size()) - 1 : level;
}

bool validLevel(const PlanInput& plan, std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(plan.levels.size());
}

// The cylinder is switched off, not erased, so the positions of the others stay as they were and
// indices into `cylinders` keep their meaning. An id that matches nothing leaves the plan as it
// is.
void disableLostCylinder(PlanInput& plan) {
    if (!plan.settings.bailoutLostCylinderId) {
        return;
    }
    for (Cylinder& cylinder : plan.cylinders) {
        if (cylinder.id == *plan.settings.bailoutLostCylinderId) {
            cylinder.enabled = false;
            return;
        }
    }
}

/// The scenario plan: `walked` levels as they are followed by back levels made from the first
/// level, the bailout point consumed.
BailoutScenario scenarioPlan(const PlanInput& plan, std::vector<DiveLevel> walked,
                             const std::vector<double>& backDepths,
                             const std::vector<double>& backMinutes) {
    // Needs at least one level in `plan` and as many back minutes as back depths. Both scenario
    // builders return early on a plan without levels, before they get here.
    PlanInput out = plan;
    const DiveLevel& first = plan.levels.front();
    // Taken before the back levels are appended: the count of levels walked in is also the index
    // of the first one on bailout.
    const auto ocFrom = static_cast<std::int64_t>(walked.size());
    walked.reserve(walked.size() + backDepths.size());
    for (std::size_t k = 0; k < backDepths.size(); ++k) {
        // Copying a whole level carries over its other fields; only depth and minutes are
        // replaced.
        DiveLevel back = first;
        back.depthM = backDepths[k];
        back.durationMin = backMinutes[k];
        walked.push_back(std::move(back));
    }
    out.levels = std::move(walked);
    // The way back is now spelled out as levels, so a level or minute left in the settings would
    // place the bailout a second time, by an index that belonged to the old list.
    out.settings.bailoutLevel = -1;
    out.settings.bailoutAfterMinutes = std::nullopt;
    disableLostCylinder(out);
    return {std::move(out), ocFrom};
}

} // namespace

// Since the result is already inside the level's own duration, callers subtract it to get the stay
// at depth and add it back to get a duration.
double travelMinutes(const PlanInput& plan, std::size_t index) {
    const double previous = index == 0 ? 0.0 : plan.levels[index - 1].depthM;
    return travelBetween(plan.settings, previous, plan.levels[index].depthM);
}

// The checks run in a fixed order (rate, delay, place and moment, lost cylinder), and the first
// one that fails gives the text. Settings that are not set pass.
std::optional<std::string> bailoutScenarioError(const PlanInput& plan) {
    const PlanSettings& s = plan.settings;
    constexpr double minRateLpm = 1;
    constexpr double maxRateLpm = 200;
    constexpr std::int64_t maxDelayMin = 30;
    // The finite test is needed beside the bounds because a NaN compares false with both of them
    // and would pass as in range.
    if (s.bailoutSAC && (!std::isfinite(*s.bailoutSAC) || *s.bailoutSAC < minRateLpm ||
                         *s.bailoutSAC > maxRateLpm)) {
        return I18n::text(BailoutText::rateRange, VizuFormat::rateAtLeast(minRateLpm),
                          VizuFormat::rateAtMost(maxRateLpm));
    }
    if (!std::isfinite(s.bailoutDelayMinutes) || s.bailoutDelayMinutes < 0 ||
        s.bailoutDelayMinutes > static_cast<double>(maxDelayMin)) {
        return I18n::text(BailoutText::delayRange, "0 " + Units::minuteLabel(),
                          std::to_string(maxDelayMin) + " " + Units::minuteLabel());
    }
    if (s.bailoutAtTurnPoint()) {
        if (plan.levels.empty()) {
            return I18n::text(BailoutText::levelMissing);
        }
    } else {
        const std::int64_t index = scenarioLevel(plan);
        if (!validLevel(plan, index)) {
            return I18n::text(BailoutText::levelMissing);
        }
        // The minute counts from arrival at the level, not from the start of the travel into it. A
        // level of 20 minutes with 2 of travel admits 0 to 18.
        if (s.bailoutAfterMinutes) {
            const double after = *s.bailoutAfterMinutes;
            const auto i = static_cast<std::size_t>(index);
            const double stay = plan.levels[i].durationMin - travelMinutes(plan, i);
            // A stay the travel already ate up still admits the bailout on arrival.
            const double bound = (stay < 0 ? 0.0 : stay) + 1e-9;
            // A NaN duration makes the bound NaN, and `after > bound` would then be false, so the
            // bound gets a test of its own. The 1e-9 in it lets a minute equal to the stay pass
            // despite rounding.
            if (!std::isfinite(after) || after < 0 || after > bound || std::isnan(bound)) {
                return I18n::text(BailoutText::minutesInvalid);
            }
        }
    }
    // Only a cylinder in the deco or bailout role can be the lost one; an id that belongs to
    // another role is refused just like an unknown id.
    if (s.bailoutLostCylinderId) {
        const bool found = std::any_of(
            plan.cylinders.begin(), plan.cylinders.end(), [&](const Cylinder& cylinder) {
                return cylinder.id == *s.bailoutLostCylinderId &&
                       (cylinder.role == GasRole::deco || cylinder.role == GasRole::bailout);
            });
        if (!found) {
            return I18n::text(BailoutText::lostCylinder);
        }
    }
    return std::nullopt;
}

// Levels before the bailout level are kept whole, the bailout level is shortened if a minute is
// set, and the later ones are dropped.
PlanInput bailoutInput(const PlanInput& plan) {
    const std::int64_t index = scenarioLevel(plan);
    if (!validLevel(plan, index)) {
        return plan;
    }
    PlanInput out = plan;
    const auto i = static_cast<std::size_t>(index);
    if (plan.settings.bailoutAfterMinutes) {
        // The setting counts from arrival, so the travel goes back in to make a duration: minute
        // 10 after 2 minutes of travel gives a level of 12. Without a minute the level keeps its
        // full time.
        out.levels[i].durationMin = *plan.settings.bailoutAfterMinutes + travelMinutes(plan, i);
    }
    out.levels.erase(out.levels.begin() + static_cast<std::ptrdiff_t>(i) + 1, out.levels.end());
    disableLostCylinder(out);
    return out;
}

double turnPointMinutes(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return 0;
    }
    // The small addition keeps a half that rounding left just under a whole minute from losing
    // that minute. 45 level minutes turn at 22.
    return std::floor(0.5 * levelMinutes(plan) + 1e-9);
}

// Takes the way in up to the turn, mirrors it, then fits the mirrored stays into the level minutes
// left. With 20 m for 10 minutes and 40 m for 20, a descent rate of 20 and an ascent rate of 10,
// the turn is at 15. The way in is 10 and 5 minutes. The way back is 4 minutes at 40 m and 11 at
// 20 m, 2 of them travel, which again makes 15.
BailoutScenario turnPointBailout(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return {plan, 0};
    }
    const PlanSettings& s = plan.settings;
    const double turn = turnPointMinutes(plan);
    const double total = levelMinutes(plan);

    // The way in, up to the level the turn falls in.
    std::vector<DiveLevel> walked;
    std::vector<double> stays;
    double before = 0;
    double previousDepth = 0;
    double toTurn = 0;
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        const DiveLevel& level = plan.levels[i];
        const double travel = travelBetween(s, previousDepth, level.depthM);
        const bool last = i + 1 == plan.levels.size();
        // A turn that falls exactly on the end of a level belongs to that level, not to the next.
        // The last level always takes the turn, so `walked` ends with the turning level even if
        // rounding defeats the comparison.
        const bool turnsHere = turn - 1e-9 <= before + level.durationMin || last;
        // The stay runs from arrival to the turn but no longer than the level itself allows. If
        // the turn falls within the travel, the stay is 0 and the diver still completes the
        // descent or ascent.
        const double stay = turnsHere ? std::min(std::max(turn - before - travel, 0.0),
                                                 std::max(level.durationMin - travel, 0.0))
                                      : std::max(level.durationMin - travel, 0.0);
        DiveLevel in = level;
        in.durationMin = travel + stay;
        walked.push_back(std::move(in));
        stays.push_back(stay);
        // Summed from travel and stay instead of taken as `turn`, because travel that outlasts a
        // level or the turn makes the way in longer than planned. The way back then gets
        // correspondingly less.
        toTurn += travel + stay;
        if (turnsHere) {
            break;
        }
        before += level.durationMin;
        previousDepth = level.depthM;
    }
    const double left = total - toTurn;

    // The way back over the same depths; the time left goes into the stays from the last back
    // level towards the turn.
    const std::size_t n = walked.size();
    std::vector<double> depths(n);
    std::vector<double> travels(n);
    std::vector<double> backStays(n);
    double used = 0;
    for (std::size_t k = 0; k < n; ++k) {
        depths[k] = walked[n - 1 - k].depthM;
        // The first back level lies at the turning depth and needs no travel. The others are
        // travelled in the opposite direction to the way in, so their minutes can differ from it
        // when the two rates do.
        travels[k] = k == 0 ? 0.0 : travelBetween(s, depths[k - 1], depths[k]);
        backStays[k] = stays[n - 1 - k];
        used += travels[k] + backStays[k];
    }
    // Positive when the mirrored way is shorter than the time left, negative when it is longer.
    double residual = left - used;
    // Extra time goes entirely to the last back level. A shortage empties that stay first and then
    // moves towards the turn: with stays of 4 and 3 and 5 minutes too many, the last becomes 0 and
    // the first 2. Stays do not go below 0, and travel is not shortened.
    for (std::size_t k = n; k-- > 0;) {
        if (std::abs(residual) <= 1e-12) {
            break;
        }
        const double stay = std::max(backStays[k] + residual, 0.0);
        residual -= stay - backStays[k];
        backStays[k] = stay;
    }

    std::vector<double> minutes(n);
    double others = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // Levels before the last are rounded up to whole minutes. The larger of the two values
        // keeps the 1e-9 tolerance from pushing a level below its own travel.
        minutes[k] = std::max(std::ceil(travels[k] + backStays[k] - 1e-9), travels[k]);
        others += minutes[k];
    }
    // The last level absorbs what the rounding added, so the way back sums to `left`, unless its
    // travel alone needs more.
    minutes[n - 1] = std::max(travels[n - 1], left - others);
    return scenarioPlan(plan, std::move(walked), depths, minutes);
}

// Unlike the turn scenario, nothing is fitted to a total or rounded. With 20 m for 10 minutes and
// 40 m for 20, a descent rate of 20 and an ascent rate of 10, the way back is 19 minutes at 40 m
// and 11 at 20 m, behind the unchanged plan.
BailoutScenario retraceBailout(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return {plan, 0};
    }
    const PlanSettings& s = plan.settings;
    const std::size_t n = plan.levels.size();
    std::vector<double> depths(n);
    std::vector<double> minutes(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = n - 1 - k;
        depths[k] = plan.levels[i].depthM;
        const double travel = k == 0 ? 0.0 : travelBetween(s, depths[k - 1], depths[k]);
        // The inbound travel comes out of the duration and the return travel goes in, so each
        // level keeps its stay while the travel follows the way back.
        const double stay = std::max(plan.levels[i].durationMin - travelMinutes(plan, i), 0.0);
        minutes[k] = travel + stay;
    }
    return scenarioPlan(plan, plan.levels, depths, minutes);
}

std::optional<BailoutPoint> bailoutPoint(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return std::nullopt;
    }
    const PlanSettings& s = plan.settings;
    // True only while turn point, level and minute are all unset. An explicit choice, even a turn
    // point set to false, takes precedence over the exit mode.
    const bool derived = !s.bailoutTurnPoint && s.bailoutLevel < 0 && !s.bailoutAfterMinutes;
    const bool byExit = derived && s.bailoutExitMode &&
                        (*s.bailoutExitMode == "free" || *s.bailoutExitMode == "retrace");
    if (!byExit && s.bailoutAtTurnPoint()) {
        const BailoutScenario scenario = turnPointBailout(plan);
        // With levels present `ocFrom` is at least 1, and the level before it is the one the turn
        // falls in.
        return BailoutPoint{
            scenario.input.levels[static_cast<std::size_t>(scenario.ocFrom - 1)].depthM,
            turnPointMinutes(plan)};
    }
    const std::int64_t index =
        byExit ? static_cast<std::int64_t>(plan.levels.size()) - 1 : scenarioLevel(plan);
    if (!validLevel(plan, index)) {
        return std::nullopt;
    }
    // The planner ends each level on the whole minute at or after its planned end.
    const PlanInput cut = byExit ? plan : bailoutInput(plan);
    double end = 0;
    for (const DiveLevel& level : cut.levels) {
        // Rounding after every level, not once at the end, makes the fractions add up: two levels
        // of 10.4 minutes end at 11 and then 22, while their sum alone would round up to 21.
        end = std::ceil(end + level.durationMin - 1e-6);
    }
    return BailoutPoint{plan.levels[static_cast<std::size_t>(index)].depthM, end};
}

namespace {
std::string levelDescription(const PlanInput& plan);

/// A cave line bails out from its farthest point when no case of its check ran: never at a
/// level an open-water plan chose.
PlanInput atTheTurn(const PlanInput& plan) {
    PlanInput turned = plan;
    // An explicit turn point also stops `levelDescription` from taking its exit mode branch.
    turned.settings.bailoutTurnPoint = true;
    return turned;
}
} // namespace

std::string bailoutDescription(const PlanInput& plan) {
    if (plan.vizu && plan.isCCR()) {
        const auto worst = Vizu::worstBailoutCase(plan);
        return worst ? bailoutDescription(plan, worst->result) : levelDescription(atTheTurn(plan));
    }
    return levelDescription(plan);
}

std::string bailoutDescription(const PlanInput& plan, const PlanResult& bailout) {
    if (!plan.vizu || !plan.isCCR()) {
        return levelDescription(plan);
    }
    // The case the line's check judges worst, read from its own schedule: the loop fails where
    // its first open-circuit step starts, the way back ends with the last step in the cave.
    const auto& steps = bailout.steps;
    const auto first =
        std::find_if(steps.begin(), steps.end(), [](const PlanStep& step) { return !step.isLoop; });
    // A result with an error or without an open-circuit step holds no failure to read, so the
    // sentence falls back to the turn point.
    if (bailout.error || first == steps.end()) {
        return levelDescription(atTheTurn(plan));
    }
    // A step's run time is taken at its end, so its duration is subtracted to reach its start. A
    // first open-circuit step of 3 minutes ending at 43 puts the failure at 40.
    const double failure = first->runtimeMin - first->durationMin;
    // Starting from the failure keeps the way back at 0, never negative, when no step in the cave
    // ends later.
    double exit = failure;
    for (const PlanStep& step : steps) {
        if (step.inVizu) {
            exit = std::max(exit, step.runtimeMin);
        }
    }
    return I18n::text(CcrText::turnDescription, bailoutDepthText(first->startDepth),
                      PlanFormatter::clock(failure), PlanFormatter::clock(exit - failure));
}

namespace {

// Settles the kind of scenario in the same order as `bailoutPoint`: exit mode, then turn point,
// then a chosen level. The two must stay in step, because the turn branch takes its depth and time
// from there.
std::string levelDescription(const PlanInput& plan) {
    const PlanSettings& s = plan.settings;
    const std::optional<std::string> exit = s.bailoutExitMode;
    const bool derived = !s.bailoutTurnPoint && s.bailoutLevel < 0 && !s.bailoutAfterMinutes;
    if (derived && exit && (*exit == "free" || *exit == "retrace")) {
        if (plan.levels.empty()) {
            return I18n::text(BailoutText::noLevels);
        }
        // Bottom time plus delay, rounded up: 40.5 and 1 give 42. The 0.001 keeps a tiny excess
        // over a whole minute from adding another.
        const double minutes =
            std::ceil(std::max(levelMinutes(plan) + s.bailoutDelayMinutes, 0.0) - 0.001);
        const std::int64_t whole =
            clampedInt64(minutes, 0, std::numeric_limits<std::int64_t>::max(), 0);
        return OwText::text(*exit == "free" ? "EXIT_FREE" : "EXIT_RETRACE", whole,
                            PlanFormatter::clock(s.bailoutDelayMinutes));
    }
    if (s.bailoutAtTurnPoint()) {
        if (plan.levels.empty()) {
            return I18n::text(BailoutText::noLevels);
        }
        const BailoutScenario scenario = turnPointBailout(plan);
        double back = 0;
        for (std::size_t k = static_cast<std::size_t>(scenario.ocFrom);
             k < scenario.input.levels.size(); ++k) {
            back += scenario.input.levels[k].durationMin;
        }
        // The longest of the set delay, the gas switch and one minute, so a delay of 0 still
        // counts as at least a minute.
        const double delay = std::max({s.bailoutDelayMinutes, s.gasSwitchMinutes, 1.0});
        // Holds a value here: the levels are not empty and the exit modes have returned above, so
        // `bailoutPoint` takes its turn branch.
        const auto point = bailoutPoint(plan);
        if (!plan.vizu) {
            // Open water has no way in to swim back along: the time on bailout is the rest of
            // the bottom time at the dive's own depths and the decision, as the table runs it.
            return I18n::text(CcrText::turnDescriptionOpenWater, bailoutDepthText(point->depthM),
                              PlanFormatter::clock(point->runtimeMin),
                              PlanFormatter::clock(back + delay), PlanFormatter::clock(back),
                              PlanFormatter::clock(delay));
        }
        return I18n::text(CcrText::turnDescription, bailoutDepthText(point->depthM),
                          PlanFormatter::clock(point->runtimeMin),
                          PlanFormatter::clock(back + delay));
    }
    const std::int64_t index = scenarioLevel(plan);
    if (!validLevel(plan, index)) {
        return I18n::text(BailoutText::noLevels);
    }
    const std::string moment = s.bailoutAfterMinutes
                                   ? I18n::text(BailoutText::afterPrefix) +
                                         PlanFormatter::clock(*s.bailoutAfterMinutes) +
                                         I18n::text(BailoutText::afterSuffix)
                                   : I18n::text(BailoutText::atLevelEnd);
    const double depth = plan.levels[static_cast<std::size_t>(index)].depthM;
    return I18n::text(BailoutText::atLevel, bailoutDepthText(depth), moment,
                      PlanFormatter::clock(s.bailoutDelayMinutes));
}

} // namespace

// `plan` must list its cylinders in the order the result was computed with, since usage refers to
// them by position. Usage with an index outside the list is left out of the sum.
double bailoutGasLitres(const PlanInput& plan, const PlanResult& result) {
    double litres = 0;
    const auto count = static_cast<std::int64_t>(plan.cylinders.size());
    for (const GasUsage& usage : result.gasUsage) {
        if (usage.cylinderIndex < 0 || usage.cylinderIndex >= count) {
            continue;
        }
        const GasRole role = plan.cylinders[static_cast<std::size_t>(usage.cylinderIndex)].role;
        if (role == GasRole::bailout || role == GasRole::deco) {
            litres += usage.litres;
        }
    }
    return litres;
}

} // namespace ostrakel
