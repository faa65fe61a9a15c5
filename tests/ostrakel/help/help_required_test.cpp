// Required inputs of plans and cave plans: which needs, in which order, blocking or not.
#include "ostrakel/help/help_required.hpp"

#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/help/help_text.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::help_required_test_cpp {

namespace {

using namespace ostrakel;
using HelpRequired::Need;
namespace fx = ostrakel::testing;
using fx::cylinderOf;

// Keeps order and duplicates, so comparing the result with a list checks which needs are raised,
// in which order and how often.
std::vector<std::string> keysOf(const std::vector<Need>& needs) {
    std::vector<std::string> keys;
    for (const auto& n : needs) {
        keys.push_back(n.key);
    }
    return keys;
}

TEST(HelpRequired, CompletePlansNeedNothing) {
    for (const auto& plan : {PlanInput::sampleTech(), PlanInput::sampleRec()}) {
        EXPECT_TRUE(HelpRequired::plan(plan).empty()) << plan.name;
        // With no needs there is no summary at all, not an empty string.
        EXPECT_FALSE(HelpRequired::summary(HelpRequired::plan(plan)));
    }
}

// Four faults give five needs: clearing the levels costs both the depth and the time, while the
// gas, the zero gas consumption and the zero low gradient factor give one each.
TEST(HelpRequired, EmptyPlanListsEveryBlockingNeedButNotTheValidation) {
    tests::ScopedLanguage en("en");
    PlanInput plan = PlanInput::sampleTech();
    plan.levels.clear();
    plan.cylinders[1].gas = Gas(0, 0);
    plan.settings.sacDeco = 0;
    plan.settings.model = DecoModel::buhlmannGF(0, 85);
    const auto needs = HelpRequired::plan(plan);
    // The whole list is compared, so a further entry for the failed validation would break the
    // test as surely as a wrong order.
    EXPECT_EQ(keysOf(needs), (std::vector<std::string>{"req.depth", "req.time", "req.gas",
                                                       "req.sac", "req.model"}));
    EXPECT_EQ(needs[0].paramId, "depth");
    EXPECT_EQ(needs[2].paramId, "gas_o2");
    // The need text carries the label of the faulty gas, and a mix without oxygen or helium reads
    // EAN0.
    EXPECT_EQ(needs[2].text, HelpText::text("req.gas", "EAN0"));
    EXPECT_TRUE(needs[4].blocking);
    const auto line = HelpRequired::summary(needs);
    ASSERT_TRUE(line);
    // Only the first ten characters are compared, since what follows depends on the needs put into
    // the text.
    EXPECT_TRUE(line->starts_with(HelpText::text("ui.required", "").substr(0, 10)));
    // The texts of the needs are joined with "; " in list order.
    EXPECT_NE(line->find(needs[0].text + "; " + needs[1].text), std::string::npos);
}

// The accepted depths run from 0.1 to 200 m with both ends included. NaN has to count as needed
// too, although it compares false with either bound.
TEST(HelpRequired, DepthTimeAndBackGasBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double depth;
        bool needed;
    } depths[] = {{0.1, false}, {200, false}, {0.09, true}, {200.01, true}, {nan, true}};
    for (const auto& d : depths) {
        PlanInput plan = PlanInput::sampleTech();
        plan.levels.back().depthM = d.depth;
        plan.levels.back().durationMin = 300;
        const auto keys = keysOf(HelpRequired::plan(plan));
        // Counts one key instead of comparing the list, so other needs raised by an extreme depth
        // do not disturb the check.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "req.depth"), d.needed ? 1 : 0) << d.depth;
    }

    PlanInput plan = PlanInput::sampleTech();
    // The level lasts exactly as long as the descent to it. At 20 m/min, for example, a level at
    // 40 m would last 2 min, leaving no time at depth, and this limit case already counts as a
    // missing time.
    plan.levels.back().durationMin = plan.levels.back().depthM / plan.settings.descentRate;
    EXPECT_EQ(keysOf(HelpRequired::plan(plan)), (std::vector<std::string>{"req.time"}));

    plan = PlanInput::sampleTech();
    // Switching off the first cylinder leaves the level without its back gas, which is reported
    // just as a missing cylinder would be.
    plan.cylinders[0].enabled = false;
    EXPECT_EQ(keysOf(HelpRequired::plan(plan)), (std::vector<std::string>{"req.back_gas"}));
    plan.cylinders[0].gas = Gas(2, 0);
    EXPECT_EQ(keysOf(HelpRequired::plan(plan)), (std::vector<std::string>{"req.back_gas"}))
        << "a disabled cylinder's gas is not checked";

    PlanInput ccr = PlanInput::sampleCCR();
    // The level's cylinder index does not lead to a back gas need on this rebreather plan,
    // whatever it points at.
    ccr.levels.back().cylinderIndex = 9;
    const auto ccrKeys = keysOf(HelpRequired::plan(ccr));
    EXPECT_EQ(std::count(ccrKeys.begin(), ccrKeys.end(), "req.back_gas"), 0);
}

TEST(HelpRequired, CylindersAndGasLabels) {
    // Percentages are rounded to whole numbers with halves going up: 12.5 % oxygen and 0.5 %
    // helium read Tx13/1. Air and O2 have names of their own ahead of the EAN form, and Hx marks a
    // mix whose oxygen and helium make up the whole, here 10 + 90.
    const struct {
        Gas gas;
        const char* label;
    } labels[] = {
        {Gas(0.21, 0), "Air"},         {Gas(1, 0), "O2"},
        {Gas(0.32, 0), "EAN32"},       {Gas(0.18, 0.45), "Tx18/45"},
        {Gas(0.10, 0.90), "Hx10/90"},  {Gas(0, 0), "EAN0"},
        {Gas(0.125, 0.005), "Tx13/1"},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(HelpRequired::gasName(l.gas), l.label) << l.label;
    }
    // An infinite share has no whole percentage, so the label falls back to the name the gas gives
    // itself.
    const Gas odd(std::numeric_limits<double>::infinity(), 0);
    EXPECT_EQ(HelpRequired::gasName(odd), odd.name());

    PlanInput plan = PlanInput::sampleTech();
    // The shares add up to 1.1, more than a whole, and the volume is too small. One cylinder can
    // thus raise two needs, the gas before the cylinder.
    plan.cylinders[1].gas = Gas(0.6, 0.5);
    plan.cylinders[1].volumeL = 0.05;
    const auto needs = HelpRequired::plan(plan);
    EXPECT_EQ(keysOf(needs), (std::vector<std::string>{"req.gas", "req.cylinder"}));
    EXPECT_EQ(needs[1].paramId, "cyl_volume");
    // Restores the second cylinder, so that the start pressure of the third is the only fault
    // left.
    plan.cylinders[1] = PlanInput::sampleTech().cylinders[1];
    plan.cylinders[2].startPressureBar = 401;
    EXPECT_EQ(keysOf(HelpRequired::plan(plan)), (std::vector<std::string>{"req.cylinder"}));
}

TEST(HelpRequired, RebreatherDiluentAndBailout) {
    PlanInput ccr = PlanInput::sampleCCR();
    EXPECT_TRUE(HelpRequired::plan(ccr).empty());

    PlanInput twoDiluents = ccr;
    // The bottom gas cylinder serves as the diluent here, so a second one raises the same need as
    // an unsuitable gas does.
    twoDiluents.cylinders.push_back(cylinderOf(9, GasRole::bottom, Gas::air, 3, 200));
    EXPECT_EQ(keysOf(HelpRequired::plan(twoDiluents)), (std::vector<std::string>{"req.diluent"}));

    PlanInput oxygen = ccr;
    oxygen.cylinders[0].gas = Gas::oxygen;
    EXPECT_EQ(keysOf(HelpRequired::plan(oxygen)), (std::vector<std::string>{"req.diluent"}));

    PlanInput noBailout = ccr;
    // Every bailout cylinder has to go, as one left enabled could still meet the need.
    for (auto& c : noBailout.cylinders) {
        if (c.role == GasRole::bailout) {
            c.enabled = false;
        }
    }
    const auto needs = HelpRequired::plan(noBailout);
    // Only the first need is pinned, which leaves room for others after it. A missing bailout is
    // reported but does not block.
    ASSERT_EQ(keysOf(needs).front(), "req.bailout");
    EXPECT_FALSE(needs.front().blocking);
    tests::ScopedLanguage en("en");
    // A need that does not block still produces a summary when it stands alone.
    const std::vector<Need> only{needs.front()};
    EXPECT_EQ(HelpRequired::summary(only), HelpText::text("ui.required", only.front().text));
}

TEST(HelpRequired, GradientFactors) {
    // The low factor has to be above 0 and may equal the high one but not exceed it, and a high
    // factor of 101 is refused. VPM-B has no gradient factors, so this check passes it whatever
    // its argument.
    const struct {
        DecoModel model;
        bool needed;
    } models[] = {
        {DecoModel::buhlmannGF(30, 85), false}, {DecoModel::buhlmannGF(0, 85), true},
        {DecoModel::buhlmannGF(30, 101), true}, {DecoModel::buhlmannGF(85, 30), true},
        {DecoModel::buhlmannGF(85, 85), false}, {DecoModel::vpmB(-7), false},
    };
    for (const auto& m : models) {
        PlanInput plan = PlanInput::sampleTech();
        plan.settings.model = m.model;
        const auto keys = keysOf(HelpRequired::plan(plan));
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "req.model"), m.needed ? 1 : 0)
            << m.model.label();
    }
}

TEST(HelpRequired, CaveLineChecks) {
    using VizuSteps::Step;
    // Swaps only the points of a sound open circuit plan, so any need that comes up stems from the
    // line.
    const auto withPoints = [](std::vector<std::pair<double, double>> points) {
        PlanInput input = fx::ocLine();
        input.vizu.mutate().points = fx::lineOf(points).points;
        return input;
    };
    std::vector<std::pair<double, double>> many;
    // The points run evenly from 0 to 310 m at a depth of 10 m, which leaves their number as the
    // only fault.
    for (int i = 0; i < 32; ++i) {
        many.emplace_back(i * 10, 10);
    }
    // Each case breaks one rule of the line: it starts at 0, never runs backwards, stays within
    // 200 m of depth and has more than one but fewer than 32 points. Two points at 0 pass those
    // rules, as equal distances do not run backwards, but the line then has no length and so no
    // target.
    const struct {
        const char* name;
        PlanInput input;
        std::vector<std::string> keys;
    } cases[] = {
        {"one point", withPoints({{0, 5}}), {"req.points"}},
        {"32 points", withPoints(many), {"req.points"}},
        {"first at 1 m", withPoints({{1, 5}, {50, 5}}), {"req.points"}},
        {"backwards", withPoints({{0, 5}, {50, 5}, {40, 5}}), {"req.points"}},
        {"too deep", withPoints({{0, 5}, {50, 201}}), {"req.points"}},
        {"both at 0", withPoints({{0, 5}, {0, 5}}), {"req.target"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keysOf(HelpRequired::vizu(c.input, Step::path)), c.keys) << c.name;
        const auto atCave = HelpRequired::vizu(c.input, Step::vizu);
        ASSERT_FALSE(atCave.empty()) << c.name;
        // The parameter named depends on the step as well as on the fault. A faulty line points at
        // the route on the cave step and at the point depth on the path step.
        EXPECT_EQ(atCave.front().paramId, c.keys.front() == "req.points" ? "route" : "penetration")
            << c.name;
    }
    EXPECT_EQ(HelpRequired::vizu(withPoints({{0, 5}}), Step::path).front().paramId, "point_depth");

    PlanInput slow = fx::ocLine();
    slow.vizu.mutate().swimSpeedMpm = 0.5;
    EXPECT_EQ(keysOf(HelpRequired::vizu(slow, Step::vizu)),
              (std::vector<std::string>{"req.swim_speed"}));

    PlanInput none = PlanInput::sampleTech();
    // Without a cave plan the route comes first on every step, even where other needs might
    // follow.
    for (const auto step : allCases<Step>()) {
        EXPECT_EQ(keysOf(HelpRequired::vizu(none, step)).front(), "req.route");
    }
}

TEST(HelpRequired, CaveGearCheckAndResult) {
    using VizuSteps::Step;
    const PlanInput good = Vizu::withCompiledLevels(fx::ocLineWithStage());
    for (const auto step : allCases<Step>()) {
        EXPECT_TRUE(HelpRequired::vizu(good, step).empty()) << rawValue(step);
    }
    EXPECT_TRUE(HelpRequired::vizu(Vizu::withCompiledLevels(fx::ccrLine())).empty());

    PlanInput lostStage = good;
    // The stage refers to cylinder 42, which the plan does not have.
    lostStage.vizu.mutate().stages.push_back(fx::stageOn(42, "P2"));
    EXPECT_EQ(keysOf(HelpRequired::vizu(lostStage, Step::gear)),
              (std::vector<std::string>{"req.stage"}));
    EXPECT_TRUE(HelpRequired::vizu(lostStage, Step::check).empty())
        << "the gear step reports a missing stage cylinder";
    // Called without a step, the function gathers the needs of the steps, so the fault that the
    // check step leaves out still shows up once.
    EXPECT_EQ(keysOf(HelpRequired::vizu(lostStage)), (std::vector<std::string>{"req.stage"}));

    PlanInput noBack = good;
    // With its role changed the cylinder still exists but no longer counts as back gas.
    noBack.cylinders[0].role = GasRole::deco;
    const auto gear = HelpRequired::vizu(noBack, Step::gear);
    ASSERT_FALSE(gear.empty());
    EXPECT_EQ(gear.front().key, "req.back_gas");
    EXPECT_EQ(gear.front().paramId, "kit");

    PlanInput ccr = Vizu::withCompiledLevels(fx::ccrLine());
    ccr.cylinders[0].role = GasRole::deco;
    EXPECT_EQ(keysOf(HelpRequired::vizu(ccr, Step::gear)),
              (std::vector<std::string>{"req.back_gas"}))
        << "no diluent need beside the missing back gas";
    // The key is the same as on open circuit, but the parameter differs: the diluent here, the kit
    // there.
    EXPECT_EQ(HelpRequired::vizu(ccr, Step::gear).front().paramId, "diluent");

    PlanInput custom = good;
    // The custom rule has no fraction built in, so it stays incomplete until one is entered, such
    // as the 0.25 below.
    custom.vizu.mutate().turnRule = TurnRule::custom;
    EXPECT_EQ(keysOf(HelpRequired::vizu(custom, Step::check)),
              (std::vector<std::string>{"req.turn_fraction"}));
    custom.vizu.mutate().turnFraction = 0.25;
    EXPECT_TRUE(HelpRequired::vizu(custom, Step::check).empty());

    PlanInput both = good;
    both.settings.sacBottom = 0;
    both.vizu.mutate().swimSpeedMpm = 0;
    const auto result = HelpRequired::vizu(both);
    // Swim speed comes before gas consumption, although the consumption was spoiled first: the
    // order does not depend on the edits.
    EXPECT_EQ(keysOf(result), (std::vector<std::string>{"req.swim_speed", "req.sac"}));

    // The route, gear and final checks all miss the cave plan; the result step says it once.
    EXPECT_EQ(keysOf(HelpRequired::vizu(PlanInput::sampleTech())),
              (std::vector<std::string>{"req.route"}));
}

} // namespace

} // namespace ostrakel_tests::help_required_test_cpp
