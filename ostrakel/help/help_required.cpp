// The inputs a plan or a cave plan still lacks before it can be calculated.
#include "ostrakel/help/help_required.hpp"

#include "ostrakel/cave/timeline/vizu_through.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace ostrakel::HelpRequired {

namespace {

// Collects the inputs that stop a plan, or one step of a cave plan, from being calculated, as
// entries holding a parameter to point at, a text key and the finished wording. Small range checks
// for cylinders, rebreather and settings are shared by both kinds of plan. The general validators
// run once these checks find nothing blocking, so their message does not repeat a specific one.
// For a cave plan the result step merges the route, gear and settings findings and drops
// duplicates. An entry that does not block is a reminder and does not hold back those validators.
Need need(std::optional<std::string> paramId, std::string key, bool blocking = true,
          HelpText::Arg arg = std::nullopt) {
    std::string text = arg ? HelpText::text(key, arg) : HelpText::text(key);
    return Need{std::move(paramId), std::move(key), std::move(text), blocking};
}

// Both bounds are included; infinities and values that are not a number fail.
bool within(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

bool anyBlocking(const std::vector<Need>& needs) {
    return std::any_of(needs.begin(), needs.end(), [](const Need& n) { return n.blocking; });
}

// The source is taken by value and its elements are moved out, so a caller passing a temporary
// pays for no copies.
void append(std::vector<Need>& to, std::vector<Need> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

std::vector<Need> cylinders(const PlanInput& input) {
    std::vector<Need> needs;
    for (const auto& c : input.cylinders) {
        if (!c.enabled) {
            continue;
        }
        const Gas& g = c.gas;
        // The tests are written so that a value that is not a number is bad. The small margin on
        // the sum allows for binary fractions that add up to slightly more than 1.
        const bool gasBad = !std::isfinite(g.fO2) || !(g.fO2 > 0) || g.fO2 > 1 ||
                            !std::isfinite(g.fHe) || g.fHe < 0 || g.fHe > 1 ||
                            g.fO2 + g.fHe > 1.000000001;
        if (gasBad) {
            needs.push_back(need("gas_o2", "req.gas", true, TextArg(gasName(g))));
        }
        // Volume in litres and fill in bar share one entry, and a cylinder can also have a gas
        // entry besides it.
        if (!within(c.volumeL, 0.1, 200) || !within(c.startPressureBar, 1, 400)) {
            needs.push_back(need("cyl_volume", "req.cylinder", true, TextArg(gasName(g))));
        }
    }
    return needs;
}

std::vector<Need> ccr(const PlanInput& input) {
    if (input.settings.mode != BreathingMode::ccr) {
        return {};
    }
    std::vector<Need> needs;
    const Cylinder* diluent = nullptr;
    std::size_t diluents = 0;
    bool bailout = false;
    for (const auto& c : input.cylinders) {
        // Disabled cylinders are counted here, so a second one makes the diluent ambiguous even
        // when switched off. The bailout test below does require an enabled cylinder.
        if (c.role == GasRole::bottom || c.role == GasRole::diluent) {
            ++diluents;
            diluent = &c;
        }
        if (c.enabled && (c.role == GasRole::deco || c.role == GasRole::bailout)) {
            bailout = true;
        }
    }
    // The count is tested first because the pointer is set only when a candidate was found; with
    // exactly one it is valid.
    bool diluentBad = diluents != 1 || !diluent->enabled;
    if (!diluentBad) {
        // Nitrogen is what oxygen and helium leave over, held at zero or more. Air gives 0.79 and
        // passes, while pure oxygen gives 0 and fails.
        const double inert =
            std::max(0.0, 1 - diluent->gas.fO2 - diluent->gas.fHe) + diluent->gas.fHe;
        // Not a number counts as no inert gas: the loop could not be diluted safely.
        diluentBad = !(inert > 0.000001);
    }
    if (diluentBad) {
        needs.push_back(need("diluent", "req.diluent"));
    }
    if (!bailout) {
        // A missing bailout is reported without blocking the calculation.
        needs.push_back(need("gas_role", "req.bailout", false));
    }
    return needs;
}

std::vector<Need> settings(const PlanInput& input) {
    std::vector<Need> needs;
    const PlanSettings& s = input.settings;
    if (!within(s.sacBottom, 1, 200) || !within(s.sacDeco, 1, 200)) {
        needs.push_back(need("sac_bottom", "req.sac"));
    }
    if (const auto* gf = s.model.buhlmann()) {
        // Gradient factors are in percent here: 30/85 passes and 85/30 fails. Plans using another
        // model skip the test.
        if (!(gf->low > 0 && gf->high <= 100 && gf->high >= gf->low)) {
            needs.push_back(need("gf_low", "req.model"));
        }
    }
    return needs;
}

// Requires 2 to 31 points starting at exactly 0 and never running backwards. Two points at the
// same distance are allowed, so depth may change on the spot, and the tiny margin absorbs rounding
// in the distances. The size test must come first, since the front element is read in the same
// condition.
bool pointsUsable(const VizuPlan& cave) {
    const auto& points = cave.points;
    if (points.size() < 2 || points.size() > 31 || points.front().distanceM != 0) {
        return false;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const VizuPoint& p = points[i];
        if (!within(p.distanceM, 0, vizuMaxDistanceM) || !within(p.depthM, 0, 200) ||
            !within(p.inFactor, 0.5, 4) || !within(p.outFactor, 0.5, 4)) {
            return false;
        }
        if (i + 1 < points.size() && p.distanceM > points[i + 1].distanceM + 0.000000001) {
            return false;
        }
    }
    return true;
}

std::vector<Need> route(const PlanInput& input, bool withPoints) {
    if (!input.vizu) {
        return {need("route", "req.route")};
    }
    const VizuPlan& cave = *input.vizu;
    std::vector<Need> needs;
    if (cave.atlasRoute) {
        const bool scr = input.settings.mode == BreathingMode::oc && input.settings.scr;
        if (const auto gate = VizuAtlasRoutes::gate(&cave, scr)) {
            // A closed gate returns alone, before the points are looked at, so their faults are
            // not listed beside it.
            return {need("route", "req.atlas", true, TextArg(*gate))};
        }
        if (VizuAtlasRoutes::demoCount(*cave.atlasRoute) > 0) {
            needs.push_back(need("route", "req.demo", false));
        }
    }
    if (!pointsUsable(cave)) {
        // The same fault points at the depth field in the step that edits points, and at the route
        // as a whole in the first step.
        needs.push_back(need(withPoints ? "point_depth" : "route", "req.points"));
    } else if (cave.points.back().distanceM <= 0) {
        needs.push_back(need("penetration", "req.target"));
    }
    if (!within(cave.swimSpeedMpm, 1, 100)) {
        needs.push_back(need("swim_speed", "req.swim_speed"));
    }
    // The check for a through route runs on a route with no blocking fault. Its message is tied to
    // the input it names, or to the route kind if it names none.
    if (withPoints && !anyBlocking(needs)) {
        if (const auto error = VizuThrough::error(input)) {
            needs.push_back(need(VizuThrough::errorInput(input).value_or("route_kind"), "req.other",
                                 true, TextArg(*error)));
        }
    }
    return needs;
}

std::vector<Need> gear(const PlanInput& input) {
    if (!input.vizu) {
        return {need("route", "req.route")};
    }
    const VizuPlan& cave = *input.vizu;
    const bool rebreather = input.settings.mode == BreathingMode::ccr;
    std::vector<Need> needs;
    if (VizuRoute::bottomCylinder(input, cave) < 0) {
        needs.push_back(need(rebreather ? "diluent" : "kit", "req.back_gas"));
    }
    append(needs, cylinders(input));
    const auto stages = VizuRoute::stageCylinders(input, cave);
    // A negative index marks a stage without a cylinder; several of them still give one entry.
    if (std::any_of(stages.begin(), stages.end(), [](std::int64_t i) { return i < 0; })) {
        needs.push_back(need("stages", "req.stage"));
    }
    const bool backGasNeed = std::any_of(needs.begin(), needs.end(),
                                         [](const Need& n) { return n.key == "req.back_gas"; });
    for (auto& n : ccr(input)) {
        // On a rebreather the back gas entry already points at the diluent, so a second diluent
        // entry would ask for the same input twice. The bailout reminder is kept.
        if (!(backGasNeed && n.key == "req.diluent")) {
            needs.push_back(std::move(n));
        }
    }
    return needs;
}

std::vector<Need> check(const PlanInput& input) {
    if (!input.vizu) {
        return {need("route", "req.route")};
    }
    std::vector<Need> needs = settings(input);
    const VizuPlan& cave = *input.vizu;
    // The fraction matters under the custom rule alone and must lie from 0.1 to 0.5.
    if (cave.turnRule == TurnRule::custom &&
        (!cave.turnFraction || !within(*cave.turnFraction, 0.1, 0.5))) {
        needs.push_back(need("turn_fraction", "req.turn_fraction"));
    }
    if (!needs.empty()) {
        return needs;
    }
    // Faults of the route or gear belong to their own steps, so nothing is returned here. An empty
    // list from this function therefore does not mean the plan is ready; the result step finds
    // that out by combining the three.
    if (anyBlocking(route(input, true)) || anyBlocking(gear(input))) {
        return {};
    }
    // The error from preparing the route takes precedence; the general validation is asked when
    // preparation gives none.
    auto message = Vizu::prepared(input).error;
    if (!message) {
        message = validationError(input);
    }
    if (message) {
        return {need(std::nullopt, "req.other", true, TextArg(*message))};
    }
    return {};
}

} // namespace

std::string gasName(const Gas& gas) {
    const auto sane = [](double f) { return std::isfinite(f) && std::abs(f) < 1000000; };
    // Huge or non-finite fractions would not fit the integer conversion below, so they take the
    // gas's own name.
    if (!sane(gas.fO2) || !sane(gas.fHe)) {
        return gas.name();
    }
    const auto o = static_cast<std::int64_t>(roundHalfAway(gas.fO2 * 100));
    const auto h = static_cast<std::int64_t>(roundHalfAway(gas.fHe * 100));
    if (h != 0) {
        return (o + h == 100 ? "Hx" : "Tx") + std::to_string(o) + "/" + std::to_string(h);
    }
    if (o == 21) {
        return "Air";
    }
    if (o == 100) {
        return "O2";
    }
    return "EAN" + std::to_string(o);
}

std::vector<Need> plan(const PlanInput& input) {
    std::vector<Need> needs;
    const auto& levels = input.levels;
    if (levels.empty() || !within(levels.back().depthM, 0.1, 200)) {
        needs.push_back(need("depth", "req.depth"));
    }
    // An empty list is bad at once, which also keeps the index of the last level from wrapping
    // below zero.
    bool timeBad = levels.empty();
    if (!timeBad) {
        double total = 0;
        for (const auto& level : levels) {
            total += level.durationMin;
        }
        const double travel = travelMinutes(input, levels.size() - 1);
        // The last level's time includes the travel to it and must exceed it strictly: with 3
        // minutes of travel, a duration of 3 fails and 4 passes. The negated comparisons reject
        // values that are not a number.
        timeBad = !(total > 0) || !(levels.back().durationMin > travel);
    }
    if (timeBad) {
        needs.push_back(need("bottom_time", "req.time"));
    }
    if (input.settings.mode != BreathingMode::ccr && !levels.empty()) {
        const std::int64_t index = levels.back().cylinderIndex;
        // The sign is tested before the cast, because a negative index would turn into a huge
        // unsigned one.
        if (index < 0 || static_cast<std::size_t>(index) >= input.cylinders.size() ||
            !input.cylinders[static_cast<std::size_t>(index)].enabled) {
            needs.push_back(need("gas_role", "req.back_gas"));
        }
    }
    append(needs, cylinders(input));
    append(needs, ccr(input));
    append(needs, settings(input));
    if (!anyBlocking(needs)) {
        if (const auto message = validationError(input)) {
            needs.push_back(need(std::nullopt, "req.other", true, TextArg(*message)));
        }
    }
    return needs;
}

std::vector<Need> vizu(const PlanInput& input, VizuSteps::Step step) {
    switch (step) {
    case VizuSteps::Step::vizu:
        return route(input, false);
    case VizuSteps::Step::path:
        return route(input, true);
    case VizuSteps::Step::gear:
        return gear(input);
    case VizuSteps::Step::check:
        return check(input);
    case VizuSteps::Step::result: {
        std::vector<Need> all = route(input, true);
        append(all, gear(input));
        append(all, check(input));
        std::vector<Need> needs;
        std::set<std::string, std::less<>> seen;
        for (auto& n : all) {
            // The first of several equal entries is kept, in order. Without a cave plan the three
            // lists each hold the same route entry, and one remains. Entries with the same key but
            // different wording, such as two bad gases, both stay.
            if (seen.insert(n.key + "|" + n.text).second) {
                needs.push_back(std::move(n));
            }
        }
        return needs;
    }
    }
    return {};
}

std::vector<Need> vizu(const PlanInput& input) {
    return vizu(input, VizuSteps::Step::result);
}

std::optional<std::string> summary(const std::vector<Need>& needs) {
    if (needs.empty()) {
        return std::nullopt;
    }
    const bool blocking = anyBlocking(needs);
    std::string joined;
    for (const auto& n : needs) {
        // Reminders are left out while something blocks: a missing diluent and a missing bailout
        // give the diluent text alone, but a missing bailout by itself is shown.
        if (blocking && !n.blocking) {
            continue;
        }
        if (!joined.empty()) {
            joined += "; ";
        }
        joined += n.text;
    }
    return HelpText::text("ui.required", joined);
}

} // namespace ostrakel::HelpRequired
