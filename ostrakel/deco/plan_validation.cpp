// Whether a plan can be planned, may be edited or saved, and which cylinders may be removed.
#include "ostrakel/deco/plan_validation.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace ostrakel {

namespace {

namespace T = PlanValidationText;

// Checks a plan rule by rule in a fixed order and reports the first rule it breaks: the counts,
// the gate of the cave route, then the settings, cylinders, levels, rebreather, total time and
// previous dive. Later rules lean on earlier ones, so the order is part of the logic. A broken
// rule travels as a text id, and the arguments of its text are built from the same bounds the
// rules test. The questions whether a plan may be edited or saved rerun this check, partly on an
// altered copy, while removing a cylinder only keeps the levels' indices consistent.
constexpr std::size_t maxCylinders = 32;
constexpr std::size_t maxLevels = 64;
constexpr std::size_t maxStopPadding = 64;
constexpr std::size_t maxManualSetpoints = 10;
constexpr double maxLevelDepthM = 200;
constexpr double maxCaveLevelDepthM = 300;
constexpr double maxTotalMinutes = 1440;
constexpr double maxPreviousTotal = 1000000;
constexpr double maxSurfaceIntervalMin = 525600; // one year
constexpr double minPpO2 = 0.18;
constexpr double maxPpO2 = 1.6;
// Metres by which two depths may differ and still count as the same, so that rounding does not
// make a level look like a change of depth.
constexpr double depthTolerance = 1e-9;
// An inert share at or below this is taken as none: subtracting the oxygen and helium fractions
// from 1 can leave a tiny remainder where there is no nitrogen.
constexpr double minInertFraction = 1e-6;
// Added to the longest level time in the leg rate test, so that a leg needing exactly 600 minutes
// does not fail through rounding.
constexpr double minuteTolerance = 1e-6;
/// A calculated planning rate, L/min.
constexpr double minCalcRateLpm = 1;
constexpr double maxCalcRateLpm = 200;

/// The breathing and rebreather rates the settings may hold, L/min; their texts name these
/// bounds in the diver's units.
struct RateRange {
    double low;
    double high;
};
// Both the rule and `validationArgs` read these ranges, so a bound changed here moves the test and
// the figures in its text together.
constexpr RateRange sacRange{1, 200};
constexpr RateRange ccrO2Range{0.1, 10};
constexpr RateRange ccrDiluentRange{0, 20};
constexpr double minLoopVolumeL = 0.1;
constexpr double maxLoopVolumeL = 50;
/// Cylinder sizes (water, L) and fills (bar); an imperial text names the sizes as cubic feet of
/// gas at the cylinder's fill, as its field shows them.
struct SizeRange {
    double lowL;
    double highL;
    double lowBar;
    double highBar;
};
constexpr SizeRange cylinderRange{0.1, 200, 1, 400};
constexpr SizeRange oxygenCylinderRange{0.1, 100, 1, 400};

/// Comparisons that fail for NaN; the finiteness test keeps an infinite value out of ranges
/// whose bounds are themselves large.
bool within(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// An unset value passes; a set one must be finite and inside the range.
bool within(const std::optional<double>& value, double low, double high) {
    return !value || within(*value, low, high);
}

bool ppO2(double value) {
    return within(value, minPpO2, maxPpO2);
}

// Both the bottom and the diluent role count as the loop's diluent, so a rebreather plan with one
// cylinder of each has two and fails with `diluentCount`.
bool isDiluentRole(GasRole role) {
    switch (role) {
    case GasRole::bottom:
    case GasRole::diluent:
        return true;
    case GasRole::deco:
    case GasRole::bailout:
        return false;
    }
    // Reached only by a value that is none of the roles listed. The switch has no `default`, which
    // lets a compiler point out a role added later.
    return false;
}

// Nitrogen is what oxygen and helium leave over, held at 0 when their fractions add up to more
// than 1. With 0.21 oxygen and 0.35 helium it is 0.44, and the inert share is 0.44 + 0.35 = 0.79;
// pure oxygen gives 0.
double inertFraction(const Gas& gas) {
    return std::max(0.0, 1 - gas.fO2 - gas.fHe) + gas.fHe;
}

std::optional<TextId> modelProblem(const DecoModel& model) {
    if (const auto* gf = model.buhlmann()) {
        // Equal factors are allowed: 85/85 passes, while 90/80 fails because low lies above high.
        if (!(1 <= gf->low && gf->low <= gf->high && gf->high <= 100)) {
            return T::gradients;
        }
    }
    if (const auto* vpm = model.vpm()) {
        if (!(vpm->conservatism >= 0 && vpm->conservatism <= 4)) {
            return T::vpmB;
        }
    }
    return std::nullopt;
}

/// An absent list, or one of at most `maxCount` entries that all pass `valid`.
template <typename Entry, typename Valid>
bool listValid(const std::optional<std::vector<Entry>>& list, std::size_t maxCount, Valid valid) {
    return !list || (list->size() <= maxCount && std::all_of(list->begin(), list->end(), valid));
}

bool stopPaddingValid(const std::optional<std::vector<StopPadding>>& padding) {
    return listValid(padding, maxStopPadding, [](const StopPadding& entry) {
        // `within` has already ruled out values that are not finite when the whole-minute test
        // runs. 3 minutes pass; 2.5 truncates to 2, differs from itself and fails.
        return within(entry.depthM, 0, maxLevelDepthM) && within(entry.minutes, 0, 30) &&
               std::trunc(entry.minutes) == entry.minutes;
    });
}

bool manualSetpointsValid(const std::optional<std::vector<ManualSetpoint>>& setpoints) {
    return listValid(setpoints, maxManualSetpoints, [](const ManualSetpoint& entry) {
        return ppO2(entry.setpoint) && within(entry.depthM, 0, maxLevelDepthM);
    });
}

// One row of a rule table: the value, its inclusive bounds and the text to report when it lies
// outside them.
struct Range {
    double value;
    double low;
    double high;
    TextId text;
};

/// The text of the first value outside its range.
std::optional<TextId> firstOutside(std::initializer_list<Range> ranges) {
    // The rows are tested in the order written, so moving a row changes which text a plan with
    // several bad values gets.
    for (const auto& range : ranges) {
        if (!within(range.value, range.low, range.high)) {
            return range.text;
        }
    }
    return std::nullopt;
}

/// The settings' rules, in order.
std::optional<TextId> settingsProblem(const PlanSettings& s) {
    if (auto problem = modelProblem(s.model)) {
        return problem;
    }
    // Tested under either decompression model when it is set, although the planner uses it for VPM
    // alone.
    if (s.gfsHigh && !(*s.gfsHigh >= 50 && *s.gfsHigh <= 100)) {
        return T::gfsHigh;
    }
    if (s.scr && !s.scr->isValid()) {
        return T::scr;
    }
    if (auto problem = firstOutside({
            {s.descentRate, 1, 60, T::descent},
            {s.ascentRate, 1, 30, T::ascent},
            {s.finalAscentRate, 0.5, 15, T::finalAscent},
        })) {
        return problem;
    }
    if (!within(s.ccrStopsAscentRate, 0.5, 15)) {
        return T::ccrStopsAscent;
    }
    if (!stopPaddingValid(s.stopPadding)) {
        return T::stopPadding;
    }
    if (!manualSetpointsValid(s.manualSetpoints)) {
        return T::manualSetpoints;
    }
    if (auto problem = firstOutside({
            {s.lastStopDepth, 1, 12, T::lastStop},
            // Also keeps the stop grid moving: the ascent steps by this increment.
            {s.stopIncrement, 1, 6, T::stopIncrement},
            {s.decoSwitchPpO2, minPpO2, maxPpO2, T::decoSwitchPpO2},
            {s.bottomPpO2Max, minPpO2, maxPpO2, T::bottomPpO2Max},
            {s.bottomSetpoint, minPpO2, maxPpO2, T::bottomSetpoint},
            {s.decoSetpoint, minPpO2, maxPpO2, T::decoSetpoint},
            {s.sacBottom, sacRange.low, sacRange.high, T::sacBottom},
            {s.sacDeco, sacRange.low, sacRange.high, T::sacDeco},
            {s.reserveBar, 0, 300, T::reserve},
        })) {
        return problem;
    }
    // The two factors share one text, as do the two calculated rates below, so the text does not
    // tell which of the pair is out of range.
    if (!within(s.sacBottomFactor, 0.5, 4) || !within(s.sacDecoFactor, 0.5, 4)) {
        return GasRuleText::validFactor;
    }
    if (!within(s.sacBottomCalc, minCalcRateLpm, maxCalcRateLpm) ||
        !within(s.sacDecoCalc, minCalcRateLpm, maxCalcRateLpm)) {
        return GasRuleText::validCalcRange;
    }
    // The last table's answer is the answer of the whole function: nothing here means that all the
    // settings passed.
    return firstOutside({
        {s.safetyStopMinutes, 0, 30, T::safetyStopMinutes},
        {s.bubbleCheckMin, 0, 30, T::bubbleCheckMinutes},
        {s.bubbleCheckDepth, 1, 12, T::bubbleCheckDepth},
        {s.safetyStopDepth, 1, 12, T::safetyStopDepth},
        {s.endLimit, 0, 200, T::endLimit},
        {s.airBreakOnMinutes, 1, 120, T::airBreakOn},
        {s.airBreakOffMinutes, 1, 30, T::airBreakOff},
        {s.gasSwitchMinutes, 0, 30, T::gasSwitch},
        {s.ccrO2Lpm, ccrO2Range.low, ccrO2Range.high, T::ccrO2},
        {s.ccrDiluentLpm, ccrDiluentRange.low, ccrDiluentRange.high, T::ccrDiluent},
        {s.loopVolumeL, minLoopVolumeL, maxLoopVolumeL, T::loopVolume},
        {s.ccrO2CylinderL, oxygenCylinderRange.lowL, oxygenCylinderRange.highL,
         T::o2CylinderVolume},
        {s.ccrO2CylinderBar, oxygenCylinderRange.lowBar, oxygenCylinderRange.highBar,
         T::o2CylinderPressure},
    });
}

// Applied to switched-off cylinders too, as `enabled` is not read here. `validationArgs` calls it
// again to find the cylinder a size text is about, so it must give the same answer for the same
// cylinder.
std::optional<TextId> cylinderProblem(const Cylinder& cylinder) {
    if (!cylinder.gas.isValid()) {
        return T::cylinderGas;
    }
    // The planner breathes the analysed mix; a reading of 0 % oxygen would pass the planned
    // gas's check and then be planned as a mix without oxygen.
    if (!cylinder.gasForCalc().isValid()) {
        return T::analysedGas;
    }
    // Size and fill share one text, whose figures are sizes at this cylinder's fill; a bad fill
    // alone therefore also reports `cylinderSize`.
    if (!within(cylinder.volumeL, cylinderRange.lowL, cylinderRange.highL) ||
        !within(cylinder.startPressureBar, cylinderRange.lowBar, cylinderRange.highBar)) {
        return T::cylinderSize;
    }
    if (!within(cylinder.switchPpO2, minPpO2, maxPpO2)) {
        return T::cylinderSwitchPpO2;
    }
    return std::nullopt;
}

/// Level `i` of the plan; the levels before it have passed.
std::optional<TextId> levelProblem(const PlanInput& plan, std::size_t i) {
    const DiveLevel& level = plan.levels[i];
    // A plan that carries a cave plan may have levels down to 300 m, others down to 200 m.
    const double maxDepth = plan.vizu ? maxCaveLevelDepthM : maxLevelDepthM;
    // Both lower bounds are 0 and included, which is what lets the empty level of
    // `isEditableDraft` pass.
    if (!within(level.depthM, 0, maxDepth) || !within(level.durationMin, 0, maxLevelMinutes)) {
        return T::levelDepthTime;
    }
    // The sign is tested before the cast to the unsigned size. Past this test the index fits the
    // cylinder list, which the lookup below depends on.
    if (level.cylinderIndex < 0 ||
        static_cast<std::size_t>(level.cylinderIndex) >= plan.cylinders.size()) {
        return T::levelCylinder;
    }
    if (!plan.cylinders[static_cast<std::size_t>(level.cylinderIndex)].enabled) {
        return T::levelCylinderOff;
    }
    // A cave leg travels at its own rate; the planner would crawl through a tiny rate step by
    // step and would leave the diver at the old depth on a rate that is not positive. Earlier
    // levels passed, so the leg starts at the previous level's depth (the surface first).
    if (level.travelRateMpm && level.vizuLeg) {
        const double rate = *level.travelRateMpm;
        const double depthBefore = i == 0 ? 0.0 : plan.levels[i - 1].depthM;
        const double change = std::abs(level.depthM - depthBefore);
        // The test multiplies instead of dividing, so a rate of 0 needs no special case: it passes
        // when the depth stays the same and fails otherwise. From the surface to 30 m, 0.05 m/min
        // needs 600 minutes and passes; 0.04 m/min covers about 24 m in that time and fails.
        if (!std::isfinite(rate) || rate < 0 ||
            (change > depthTolerance && !(change <= rate * (maxLevelMinutes + minuteTolerance)))) {
            return T::legTravelRate;
        }
    }
    return std::nullopt;
}

// Expects a plan whose counts and levels have already passed. It looks at the setpoint switching
// first, then looks for the one diluent, and last checks that the levels breathe from it.
std::optional<TextId> rebreatherProblem(const PlanInput& plan) {
    const PlanSettings& s = plan.settings;
    if (s.setpointByDepth) {
        // The ascent switch must be strictly shallower than the descent switch; 6 m for both
        // fails.
        if (!ppO2(s.descentLowSetpoint) || !ppO2(s.ascentLowSetpoint) ||
            !within(s.descentSwitchDepth, 0.1, maxLevelDepthM) ||
            !within(s.ascentSwitchDepth, 0, maxLevelDepthM) ||
            !(s.ascentSwitchDepth < s.descentSwitchDepth)) {
            return T::setpointSwitching;
        }
        // Needs at least one level, which the count rule has made sure of. Each level is compared
        // with this first depth rather than with its neighbour, so small differences cannot add up
        // along the list.
        const double firstDepth = plan.levels.front().depthM;
        for (const auto& level : plan.levels) {
            if (!(std::abs(level.depthM - firstDepth) <= depthTolerance)) {
                return T::setpointSingleDepth;
            }
        }
        // The single depth must reach the descent switch: with a switch at 20 m, levels at 15 m
        // fail and levels at 20 m pass.
        if (!(firstDepth >= s.descentSwitchDepth)) {
            return T::setpointSingleDepth;
        }
    }
    // Exactly one cylinder may fill the role: a second one ends the search at once, and none is
    // caught after the loop. Switched-off cylinders are counted as well, so a spare diluent that
    // is off still gives `diluentCount`.
    std::optional<std::size_t> diluent;
    for (std::size_t c = 0; c < plan.cylinders.size(); ++c) {
        if (isDiluentRole(plan.cylinders[c].role)) {
            if (diluent) {
                return T::diluentCount;
            }
            diluent = c;
        }
    }
    if (!diluent) {
        return T::diluentCount;
    }
    const Cylinder& cylinder = plan.cylinders[*diluent];
    if (!cylinder.enabled) {
        return T::diluentOff;
    }
    // The loop is filled from the analysed mix: an analysis reading pure oxygen would plan a
    // loop without inert gas, that is without decompression.
    if (!(inertFraction(cylinder.gas) > minInertFraction) ||
        !(inertFraction(cylinder.gasForCalc()) > minInertFraction)) {
        return T::diluentInert;
    }
    for (const auto& level : plan.levels) {
        // On a rebreather plan a level may not point at a bailout or deco cylinder, even one that
        // exists and is switched on.
        if (level.cylinderIndex != static_cast<std::int64_t>(*diluent)) {
            return T::diluentLevels;
        }
    }
    return std::nullopt;
}

std::optional<TextId> previousProblem(const PreviousDive& previous) {
    // The earlier dive's CNS, OTU, surface interval and tissues share one text. An interval of 0
    // passes.
    if (!within(previous.cns, 0, maxPreviousTotal) || !within(previous.otu, 0, maxPreviousTotal) ||
        !within(previous.surfaceIntervalMin, 0, maxSurfaceIntervalMin) ||
        !previous.tissues.isValid()) {
        return T::previousDive;
    }
    return std::nullopt;
}

/// Every rule after the counts and the route gate, in order.
std::optional<TextId> ruleProblem(const PlanInput& plan) {
    const PlanSettings& s = plan.settings;
    if (!within(s.wetsuitMm, 0, 1000000) || !within(s.undersuitG, 0, 1000000) ||
        !within(s.weightsKg, 0, 1000000)) {
        return T::suitAndWeights;
    }
    if (!within(plan.env.altitudeM(), -500, 6000)) {
        return T::altitude;
    }
    if (auto problem = settingsProblem(s)) {
        return problem;
    }
    for (const auto& cylinder : plan.cylinders) {
        if (auto problem = cylinderProblem(cylinder)) {
            return problem;
        }
    }
    // Goes from the first level on, because `levelProblem` reads the depth of the level before and
    // relies on it having passed.
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        if (auto problem = levelProblem(plan, i)) {
            return problem;
        }
    }
    // Comes after the cylinders and levels: the rebreather rules take the mixes and depths as
    // already checked.
    if (plan.isCCR()) {
        if (auto problem = rebreatherProblem(plan)) {
            return problem;
        }
    }
    double totalMinutes = 0;
    for (const auto& level : plan.levels) {
        totalMinutes += level.durationMin;
    }
    // The limit per level does not bound the dive: three levels of 600 minutes pass one by one but
    // add up to 1800 and fail here, while 600 + 600 + 240 = 1440 still passes.
    if (!(totalMinutes <= maxTotalMinutes)) {
        return T::totalTime;
    }
    if (plan.previous) {
        if (auto problem = previousProblem(*plan.previous)) {
            return problem;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<WarningArg> validationProblem(const PlanInput& plan) {
    // Comes first because later rules read the first level without asking whether there is one.
    // `validationTextId` repeats this order, and the two must stay in step to name the same rule.
    if (plan.cylinders.empty() || plan.cylinders.size() > maxCylinders || plan.levels.empty() ||
        plan.levels.size() > maxLevels) {
        return WarningArg::nested(T::counts);
    }
    // The gate's text is taken over as it stands, without a catalogue id, and hides any problem
    // the rules below would find.
    if (auto gate = VizuAtlasRoutes::gateOf(plan)) {
        return WarningArg{.text = std::move(*gate)};
    }
    if (auto problem = ruleProblem(plan)) {
        // The arguments are made from the plan that broke the rule, since a cylinder size text
        // depends on that plan's fill.
        return WarningArg::nested(problem->value, validationArgs(*problem, plan));
    }
    return std::nullopt;
}

std::optional<std::string> validationError(const PlanInput& plan) {
    if (auto problem = validationProblem(plan)) {
        return problem->shownText();
    }
    return std::nullopt;
}

std::vector<WarningArg> validationArgs(TextId id, const PlanInput& plan) {
    // Gives two arguments per range, low before high, matching the order of the placeholders: one
    // range fills {0} and {1}, two ranges fill {0} to {3}.
    const auto rates = [](std::initializer_list<RateRange> ranges) {
        std::vector<WarningArg> args;
        for (const auto& range : ranges) {
            args.push_back(WarningArg::format("rateAtLeast", range.low));
            args.push_back(WarningArg::format("rateAtMost", range.high));
        }
        return args;
    };
    const auto sizes = [](const SizeRange& range, double fillBar) {
        // A fill outside the range names the sizes at the nearest fill it allows; one that is
        // not a number at the highest, the widest sizes.
        const double bar =
            std::isnan(fillBar) ? range.highBar : std::clamp(fillBar, range.lowBar, range.highBar);
        return std::vector<WarningArg>{WarningArg::format("sizeAtLeast", range.lowL, bar),
                                       WarningArg::format("sizeAtMost", range.highL, bar)};
    };
    if (id == GasRuleText::validCalcRange) {
        return rates({{minCalcRateLpm, maxCalcRateLpm}});
    }
    if (id == T::sacBottom || id == T::sacDeco) {
        return rates({sacRange});
    }
    if (id == T::ccrO2) {
        return rates({ccrO2Range});
    }
    if (id == T::ccrDiluent) {
        return rates({ccrDiluentRange});
    }
    if (id == T::loopVolume) {
        return {WarningArg::format("volumeAtLeast", minLoopVolumeL),
                WarningArg::format("volumeAtMost", maxLoopVolumeL)};
    }
    if (id == T::cylinderSize) {
        // The first cylinder that breaks a rule is the one the text is about.
        const auto broken = std::find_if(plan.cylinders.begin(), plan.cylinders.end(),
                                         [](const Cylinder& c) { return cylinderProblem(c); });
        return sizes(cylinderRange, broken == plan.cylinders.end() ? cylinderRange.highBar
                                                                   : broken->startPressureBar);
    }
    if (id == T::o2CylinderVolume) {
        // The oxygen cylinder's size is tested before its fill, so the fill may still be out of
        // range here; `sizes` brings it back inside.
        return sizes(oxygenCylinderRange, plan.settings.ccrO2CylinderBar);
    }
    if (id == T::scr) {
        return rates({{ScrSettings::minFlowLpm, ScrSettings::maxFlowLpm},
                      {ScrSettings::minVo2Lpm, ScrSettings::maxVo2Lpm}});
    }
    return {};
}

std::optional<TextId> validationTextId(const PlanInput& plan) {
    if (plan.cylinders.empty() || plan.cylinders.size() > maxCylinders || plan.levels.empty() ||
        plan.levels.size() > maxLevels) {
        return T::counts;
    }
    if (VizuAtlasRoutes::gateOf(plan)) {
        // A gate text has no catalogue id to return, so a plan stopped by the gate looks the same
        // here as one that passes. Use `validationError` to tell them apart.
        return std::nullopt;
    }
    return ruleProblem(plan);
}

bool isEditableDraft(const PlanInput& plan) {
    // The changes below are made on a copy; the caller's plan keeps its levels, mode and
    // switched-off cylinders.
    PlanInput draft = plan;
    // A cave plan that cannot be compiled yet leaves levels that mean nothing: one empty level
    // stands in for them.
    if (draft.vizu && (draft.vizu->atlasRoute || VizuLine::isEmptyRoute(*draft.vizu) ||
                       !VizuDepths::unknownIds(*draft.vizu).empty())) {
        draft.vizu = std::nullopt;
        draft.levels = {DiveLevel(Uuid::random(), 0, 0, 0)};
    }
    draft.settings.mode = BreathingMode::oc;
    draft.settings.setpointByDepth = false;
    // Without this a level on a switched-off cylinder would fail with `levelCylinderOff` and the
    // plan could not be opened for editing.
    for (auto& cylinder : draft.cylinders) {
        cylinder.enabled = true;
    }
    return !validationError(draft);
}

bool isStorable(const PlanInput& plan) {
    if (!validationError(plan)) {
        return true;
    }
    // From here on the plan is invalid, and only an atlas route can still make it storable.
    if (!plan.vizu || !plan.vizu->atlasRoute) {
        return false;
    }
    if (!isEditableDraft(plan)) {
        return false;
    }
    // No key means that the gate is open, so the failure has another cause and the editable draft
    // just checked is enough.
    if (!VizuAtlasRoutes::gateKey(plan.vizu, false)) {
        return true;
    }
    // With the gate closed the plan must be sealed; the validation is handed over as a function
    // for that test to call.
    return VizuAtlasRoutes::isSealed(plan,
                                     [](const PlanInput& input) { return validationError(input); });
}

std::optional<PlanInput> removingCylinder(const PlanInput& plan, std::int64_t index) {
    const auto count = static_cast<std::int64_t>(plan.cylinders.size());
    // With fewer than two cylinders nothing may be removed, as the count rule demands at least
    // one.
    if (index < 0 || index >= count || count < 2) {
        return std::nullopt;
    }
    for (const auto& level : plan.levels) {
        if (level.cylinderIndex == index) {
            return std::nullopt;
        }
    }
    PlanInput copy = plan;
    copy.cylinders.erase(copy.cylinders.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto& level : copy.levels) {
        // Removing cylinder 1 turns a level's index 3 into 2 and leaves 0 alone. An index equal to
        // the removed one cannot occur, as the loop above has refused that plan.
        if (level.cylinderIndex > index) {
            --level.cylinderIndex;
        }
    }
    return copy;
}

} // namespace ostrakel
