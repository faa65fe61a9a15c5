// Parameter impact: neighbouring values, the access table, the wording and worked plans.
#include "ostrakel/help/help_impact.hpp"

#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/help/help_impact_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::help_impact_test_cpp {

namespace {

using namespace ostrakel;
using HelpImpact::Metrics;
using HelpImpact::Value;
using HelpText::ImpactSpec;
using HelpText::Mode;
using VizuVerdict::Level;
namespace fx = ostrakel::testing;

std::vector<Value> numbers(std::initializer_list<double> xs) {
    std::vector<Value> out;
    for (const double x : xs) {
        out.push_back(Value::number(x));
    }
    return out;
}

std::vector<Value> names(std::initializer_list<const char*> xs) {
    std::vector<Value> out;
    for (const char* x : xs) {
        out.push_back(Value::name(x));
    }
    return out;
}

// Pins which values next to the current one are tried. The result is compared as a list, so the
// order counts too: the lower or earlier neighbour comes first. A current value of a kind the spec
// cannot handle gives an empty list.
TEST(HelpImpact, NeighbouringValues) {
    const ImpactSpec flag{.boolean = true};
    // Among named alternatives the direct neighbours are taken, so "b" gives "a" and "c", and an
    // end of the list gives one. A current value missing from the list gets the first two.
    const ImpactSpec abc{.alts = std::vector<std::string>{"a", "b", "c"}};
    // With a number as current value, alternatives are read as numbers. For 1.0, "x" is not a
    // number, and both "1.0" and "1.0000000001" count as the current value, which leaves 1.2.
    const ImpactSpec numeric{.alts = std::vector<std::string>{"1.0", "1.2", "x", "1.0000000001"}};
    // The distance is a tenth of the value, rounded to a whole number with halves going to the
    // even one, and at least 1. So 25 gives 2.5, then 2, and the neighbours 23 and 27; 35 gives
    // 3.5, then 4, and 31 and 39; 4 gives 0.4, raised to 1.
    const ImpactSpec rel{.rel = 0.1};
    const ImpactSpec step{.step = 0.1};
    // Both limits are inclusive. From 95 the step up to 100 is kept, while from 100 the step to
    // 105 is dropped rather than cut back to the limit.
    const ImpactSpec bounded{.step = 5, .min = 0, .max = 100};
    const struct {
        const char* name;
        Value current;
        ImpactSpec spec;
        std::vector<Value> values;
    } cases[] = {
        {"flag", Value::flag(true), flag, {Value::flag(false)}},
        {"flag spec, number", Value::number(1), flag, {}},
        {"middle alt", Value::name("b"), abc, names({"a", "c"})},
        {"first alt", Value::name("a"), abc, names({"b"})},
        {"last alt", Value::name("c"), abc, names({"b"})},
        {"other alt", Value::name("z"), abc, names({"a", "b"})},
        {"flag among alts", Value::flag(true), abc, {}},
        {"numeric alts", Value::number(1.0), numeric, numbers({1.2})},
        {"rel 50", Value::number(50), rel, numbers({45, 55})},
        {"rel floor of 1", Value::number(4), rel, numbers({3, 5})},
        {"rel half to even", Value::number(25), rel, numbers({23, 27})},
        {"rel half to even up", Value::number(35), rel, numbers({31, 39})},
        {"step three decimals", Value::number(1.4), step, numbers({1.3, 1.5})},
        {"at max", Value::number(100), bounded, numbers({95})},
        {"inclusive max", Value::number(95), bounded, numbers({90, 100})},
        {"at min", Value::number(0), bounded, numbers({5})},
        {"no step", Value::number(3), ImpactSpec{}, {}},
        {"name without alts", Value::name("a"), bounded, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpImpact::variantValues(c.current, c.spec), c.values) << c.name;
    }
}

TEST(HelpImpact, AccessTableReadsAndWritesCopies) {
    namespace d = HelpImpact::detail;
    // The size of the table is fixed here, so a parameter added or removed needs this number
    // changed with it.
    EXPECT_EQ(HelpImpact::ids().size(), 48u);
    // The entry is dereferenced unchecked, so these two helpers are for ids that are in the table;
    // an unknown id gives a null pointer, as checked below.
    const auto get = [](const char* id, const PlanInput& in) {
        return d::access(id)->get(in, Mode::oc);
    };
    // The plan comes in as const and a changed copy comes back, or nothing if the value cannot be
    // applied. The checks below therefore reuse one plan for several settings.
    const auto set = [](const char* id, const PlanInput& in, Value v) {
        return d::access(id)->set(in, v);
    };
    EXPECT_EQ(d::access("nope"), nullptr);

    const PlanInput ccr = PlanInput::sampleCCR();
    // On a rebreather plan these cylinder parameters can be neither read nor written, even with an
    // ordinary number.
    for (const char* id : {"cyl_pressure", "gas_o2", "gas_he"}) {
        EXPECT_FALSE(get(id, ccr)) << id;
        EXPECT_FALSE(set(id, ccr, Value::number(20))) << id;
    }
    EXPECT_EQ(get("setpoint_bottom", ccr), Value::number(1.2));
    EXPECT_FALSE(get("setpoint_bottom", PlanInput::sampleTech()));

    // Open circuit without a cave plan: only the last level's cylinder.
    const PlanInput tech = PlanInput::sampleTech();
    EXPECT_EQ(get("gas_o2", tech), Value::number(21));
    EXPECT_EQ(get("gas_he", tech), Value::number(35));
    // Gas shares are given in percent here but stored as fractions, so 18 becomes 0.18 in the
    // first cylinder.
    const auto richer = set("gas_o2", tech, Value::number(18));
    ASSERT_TRUE(richer);
    EXPECT_DOUBLE_EQ(richer->cylinders[0].gas.fO2, 0.18);
    EXPECT_EQ(richer->cylinders[1], tech.cylinders[1]);
    // The helium share stays at 35 %, so 70 % oxygen would make 105 % in total.
    EXPECT_FALSE(set("gas_o2", tech, Value::number(70))) << "70 % oxygen and 35 % helium";
    EXPECT_FALSE(get("gas_he", PlanInput::sampleRec())) << "nitrox has no helium";
    EXPECT_FALSE(set("gas_o2", tech, Value::name("21")));

    // Cave plans: the back cylinder, or both cylinders of a sidemount pair.
    PlanInput back = fx::ocLineWithStage();
    const auto filled = set("cyl_pressure", back, Value::number(230));
    EXPECT_EQ(filled->cylinders[0].startPressureBar, 230);
    EXPECT_EQ(filled->cylinders[1].startPressureBar, 200) << "a stage keeps its fill";
    // Turns the plan into a sidemount one: a second bottom cylinder joins the first and the stages
    // are cleared, so that a pair can be found. The pair holds indices into the cylinder list, and
    // a pressure change has to reach both.
    PlanInput side = back;
    side.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    side.cylinders.push_back(fx::cylinderOf(3, GasRole::bottom, Gas::air, 12, 200));
    side.vizu.mutate().stages = {};
    const auto pair = VizuRoute::sidemountPair(side, *side.vizu);
    ASSERT_TRUE(pair);
    const auto both = set("cyl_pressure", side, Value::number(180));
    EXPECT_EQ(both->cylinders[static_cast<std::size_t>(pair->first)].startPressureBar, 180);
    EXPECT_EQ(both->cylinders[static_cast<std::size_t>(pair->second)].startPressureBar, 180);

    PlanInput dense = tech;
    // A density entered by hand matches no named water type, so there is no current value to read.
    // Writing a known name still works and removes the density, which would otherwise stay beside
    // the new type.
    dense.env.setWaterDensity(1.02);
    EXPECT_FALSE(get("water", dense));
    const auto fresh = set("water", dense, Value::name("fresh"));
    EXPECT_EQ(fresh->env.water(), WaterType::fresh);
    EXPECT_FALSE(fresh->env.waterDensity());
    EXPECT_FALSE(set("water", dense, Value::name("brackish")));

    PlanInput gf = tech;
    gf.settings.model = DecoModel::buhlmannGF(30, 80);
    // A low factor of 85 would lie above the high factor of 80 and is refused. Fractions are cut
    // off, not rounded: 35.9 is stored as 35.
    EXPECT_FALSE(set("gf_low", gf, Value::number(85)));
    EXPECT_EQ(set("gf_low", gf, Value::number(35.9))->settings.model,
              DecoModel::buhlmannGF(35, 80));
    gf.settings.model = DecoModel::buhlmannGF(80, 90);
    EXPECT_FALSE(set("gf_high", gf, Value::number(75)));
    EXPECT_FALSE(get("gf_low", tech)) << "VPM-B has no gradient factors";
    // The plan has a Bühlmann model at this point, and setting the conservatism replaces it with
    // VPM-B instead of being refused.
    EXPECT_EQ(set("vpm_conservatism", gf, Value::number(3))->settings.model, DecoModel::vpmB(3));

    PlanInput deep = fx::ocLine();
    deep.vizu.mutate().points = fx::lineOf({{0, 10}, {100, 60}, {200, 30}}).points;
    // A new maximum depth moves the points by one common difference, kept between 0 and 200. From
    // 60 to 210 that is +150: 10 becomes 160, and 60 would become 210 but stops at 200. Down to 20
    // it is −40: 60 becomes 20, and 10 would become −30 but stops at 0.
    const auto shifted = set("max_depth_vizu", deep, Value::number(210));
    EXPECT_EQ(shifted->vizu->points[0].depthM, 160);
    EXPECT_EQ(shifted->vizu->points[1].depthM, 200);
    const auto raised = set("max_depth_vizu", deep, Value::number(20));
    EXPECT_EQ(raised->vizu->points[0].depthM, 0);
    EXPECT_EQ(raised->vizu->points[1].depthM, 20);

    PlanInput line = fx::ocLine();
    EXPECT_EQ(get("penetration", line), Value::number(300));
    // A shorter line is not accepted at any length: 200 m is refused for this line, while 250 m
    // moves its last point.
    EXPECT_FALSE(set("penetration", line, Value::number(200)));
    EXPECT_EQ(set("penetration", line, Value::number(250))->vizu->points.back().distanceM, 250);
    // A traverse has no penetration value to read, while the other cave parameters below still
    // answer.
    line.vizu.mutate().routeKind = VizuRouteKind::traverse;
    EXPECT_FALSE(get("penetration", line));
    EXPECT_EQ(get("jump_time", line), Value::number(2.0));
    EXPECT_EQ(get("back_reserve", line), Value::number(1.0 / 3.0));
    EXPECT_EQ(get("turn_rule", line), Value::name("thirds"));
    EXPECT_EQ(set("turn_rule", line, Value::name("fifth"))->vizu->turnRule, TurnRule::fifth);
    // The line still turns by thirds, because the change to a fifth went into a copy; under that
    // rule there is no separate fraction to read.
    EXPECT_FALSE(get("turn_fraction", line));
    EXPECT_FALSE(get("stage_rule", line)) << "no stages";
    EXPECT_EQ(get("stage_rule", fx::ocLineWithStage()), Value::name("thirds"));

    // Travel rates keep every level's time at depth without a cave plan.
    const auto slower = set("descent_rate", tech, Value::number(9));
    ASSERT_TRUE(slower);
    EXPECT_DOUBLE_EQ(slower->levels[0].durationMin - 45.0 / 9,
                     tech.levels[0].durationMin - 45.0 / 18);
    const auto caveRate = set("descent_rate", line, Value::number(9));
    EXPECT_EQ(caveRate->settings.descentRate, 9);
    EXPECT_EQ(caveRate->levels, line.levels);

    // The bottom time read here leaves out the descent: the 2.5 min are the 45 m at 18 m/min used
    // above.
    EXPECT_EQ(get("bottom_time", tech), Value::number(tech.levels[0].durationMin - 2.5));
    EXPECT_EQ(get("sac_factor_bottom", tech), Value::number(1.5));
    PlanInput legacy = tech;
    // Without a stored rule the deco factor reads as 1.0. A calculation rate set directly, 22
    // here, leaves no bottom factor to report.
    legacy.settings.sacRuleStored = std::nullopt;
    EXPECT_EQ(get("sac_factor_deco", legacy), Value::number(1.0));
    legacy.settings.sacBottomCalc = 22;
    EXPECT_FALSE(get("sac_factor_bottom", legacy));
}

// Pins the text of a comparison, which lists differences between two sets of figures. Language and
// units are fixed first because words, number format and rounding depend on them.
TEST(HelpImpact, ComparisonLines) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    const auto line = [](Metrics base, Metrics variant, Mode mode = Mode::oc) {
        return HelpImpact::line("V", base, variant, mode);
    };
    EXPECT_EQ(line({.runtimeMin = 40.3}, {.runtimeMin = 41.2}), "V: run time +1 min");
    // A difference of 0.0005 min is too small to count, so the line reports no change rather than
    // a zero.
    EXPECT_EQ(line({.runtimeMin = 41.0}, {.runtimeMin = 41.0005}), "V: no change");
    EXPECT_EQ(line({.runtimeMin = 41.2}, {.runtimeMin = 40.3}), "V: run time \u22121 min");
    EXPECT_EQ(line({.turnM = 100}, {.turnM = 103.4}, Mode::vizu), "V: turn point +3 m");
    EXPECT_EQ(line({.level = Level::green}, {.level = Level::red}),
              "V: " + VizuVerdict::word(Level::green) + " \u2192 " + VizuVerdict::word(Level::red));
    EXPECT_EQ(line({.runtimeMin = 40, .cnsPct = 20}, {.runtimeMin = 42, .cnsPct = 25}),
              "V: run time +2 min; CNS +5 %");
    // An error in the variant replaces the comparison, even though both run times are present and
    // differ.
    EXPECT_EQ(line({.runtimeMin = 40}, {.runtimeMin = 60, .error = "bad"}),
              "V: cannot be calculated (bad)");
    // CNS doubles here as well, yet in the cave mode the line names the exit pressure alone.
    EXPECT_EQ(
        line({.backExitBar = 80, .cnsPct = 20}, {.backExitBar = 70, .cnsPct = 40}, Mode::vizu),
        "V: back gas at the exit \u221210 bar");
    // In recreational mode the no-stop limit is compared while both plans are free of deco; once
    // deco appears, as in the next case, that is what the line reports.
    EXPECT_EQ(line({.decoMin = 0, .ndlMin = 20}, {.decoMin = 0, .ndlMin = 15}, Mode::rec),
              "V: no-stop limit \u22125 min");
    EXPECT_EQ(line({.decoMin = 0}, {.decoMin = 3}, Mode::rec), "V: deco +3 min");
    // A figure present on one side only cannot be subtracted and is left out.
    EXPECT_EQ(line({.marginBar = 10}, {.marginBar = std::nullopt}), "V: no change");
    {
        // The inner block ends the imperial setting before the values below, which expect metres
        // and bar. The difference is converted before it is rounded: 3.4 m is 11.2 ft, shown as
        // 11, whereas the rounded 3 m would have given 10.
        tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(line({.turnM = 100}, {.turnM = 103.4}, Mode::vizu), "V: turn point +11 ft");
    }

    // "pct" takes a fraction, 0.26 for 26 %, while "pctInt" takes a figure already in percent.
    // Halves go up as seen in decimal: 1.005 becomes 1.01 although its binary value lies slightly
    // below the half. Trailing zeros are dropped, so 2.0 is shown as 2.
    const struct {
        const char* unit;
        Value value;
        std::string text;
    } values[] = {
        {"factor", Value::number(1.25), "\u00D7 1.25"},
        {"pct", Value::number(0.26), "26 %"},
        {"pctInt", Value::number(32.5), "33 %"},
        {"", Value::number(1.005), "1.01"},
        {"ppo2", Value::number(2.0), "2"},
        {"min", Value::number(0.25), "0.3 min"},
        {"depth", Value::number(45), "45 m"},
        {"bar", Value::number(200), "200 bar"},
        {"x", Value::flag(true), HelpText::text("val.bool.true")},
        {"turn", Value::name("quarter"), HelpText::text("val.turn.quarter")},
    };
    for (const auto& v : values) {
        EXPECT_EQ(HelpImpact::formatValue(v.unit, v.value), v.text) << v.unit;
    }
    tests::ScopedLanguage de("de");
    EXPECT_EQ(HelpImpact::formatValue("factor", Value::number(1.25)), "\u00D7 1,25");
}

TEST(HelpImpact, NoneIsDecidedByTheComparedValues) {
    const Metrics base{.runtimeMin = 40, .level = Level::green};
    HelpImpact::Impact impact{"p", Mode::oc, Value::number(1), "1", base, {}};
    // With no variants there is nothing that differs, so the answer is true.
    EXPECT_TRUE(impact.none());
    // A run time 0.0004 min longer is within the tolerance and the level is equal, so this variant
    // counts as no change whatever its text says.
    impact.variants.push_back({Value::number(2),
                               "2",
                               {.runtimeMin = 40.0004, .level = Level::green},
                               {},
                               "any wording at all"});
    EXPECT_TRUE(impact.none());
    impact.variants.push_back(
        {Value::number(3), "3", {.runtimeMin = 41, .level = Level::green}, {}, "2: no change"});
    EXPECT_FALSE(impact.none()) << "the wording says no change, the values differ";
    // The differing variant is taken out first, so that the failed one alone has to turn the
    // answer. It has no figures to compare, and its error counts as a difference.
    impact.variants.pop_back();
    impact.variants.push_back({Value::number(3), "3", {.error = "x"}, {}, ""});
    EXPECT_FALSE(impact.none());
}

TEST(HelpImpact, WorkedOpenCircuitPlan) {
    tests::ScopedLanguage en("en");
    const PlanInput tech = PlanInput::sampleTech();
    const Metrics base = HelpImpact::metrics(tech);
    ASSERT_FALSE(base.error);
    EXPECT_EQ(base.level, HelpImpact::planLevel(Planning::plan(tech)));
    // An open-circuit plan has a gas margin but no bailout margin, and outside the recreational
    // mode no no-stop limit.
    ASSERT_TRUE(base.marginBar);
    EXPECT_FALSE(base.bailoutMarginBar);
    EXPECT_FALSE(base.ndlMin);
    EXPECT_GT(*base.decoMin, 0);

    const auto impact = HelpImpact::of(tech, "vpm_conservatism");
    ASSERT_TRUE(impact);
    EXPECT_EQ(impact->mode, Mode::oc);
    EXPECT_EQ(impact->value, Value::number(2));
    ASSERT_EQ(impact->variants.size(), 2u);
    EXPECT_EQ(impact->variants[0].value, Value::number(1));
    EXPECT_EQ(impact->variants[1].value, Value::number(3));
    // Deltas are variant minus base. The variants run from lower to higher value, 1 and then 3
    // around the current 2, so the first shortens deco and the second lengthens it.
    EXPECT_LT(*impact->variants[0].delta.decoMin, 0) << "less conservatism, shorter deco";
    EXPECT_GT(*impact->variants[1].delta.decoMin, 0);
    EXPECT_FALSE(impact->none());
    EXPECT_EQ(impact->lines().size(), 2u);
    EXPECT_TRUE(impact->lines()[1].starts_with("3: ")) << impact->lines()[1];
    EXPECT_NE(impact->lines()[1].find("deco +"), std::string::npos) << impact->lines()[1];

    // Hands in the figures worked out above as the base, and the result must report those same
    // figures.
    const auto sac = HelpImpact::of(tech, "sac_bottom", std::nullopt, base);
    ASSERT_TRUE(sac);
    EXPECT_EQ(sac->base, base);
    EXPECT_LT(*sac->variants[1].delta.marginBar, 0) << "breathing more leaves less gas";

    const auto breaks = HelpImpact::of(tech, "air_breaks", std::nullopt, base);
    ASSERT_TRUE(breaks);
    // A switch has one other position, so there is a single variant, and its value shows that air
    // breaks are off in the sample.
    ASSERT_EQ(breaks->variants.size(), 1u);
    EXPECT_EQ(breaks->variants[0].value, Value::flag(true));

    EXPECT_FALSE(HelpImpact::of(tech, "gf_low")) << "no gradient factors under VPM-B";
    EXPECT_FALSE(HelpImpact::of(tech, "setpoint_bottom")) << "a rebreather parameter";
    EXPECT_FALSE(HelpImpact::of(tech, "nope"));
}

TEST(HelpImpact, RebreatherRecreationalAndFailedPlans) {
    const PlanInput ccr = PlanInput::sampleCCR();
    const Metrics m = HelpImpact::metrics(ccr);
    ASSERT_FALSE(m.error);
    // For a rebreather the reserve is reported as the bailout margin, and the open-circuit margin
    // stays empty.
    EXPECT_FALSE(m.marginBar);
    EXPECT_TRUE(m.bailoutMarginBar);

    const PlanInput rec = PlanInput::sampleRec();
    const Metrics r = HelpImpact::metrics(rec, Mode::rec);
    ASSERT_TRUE(r.ndlMin);
    ASSERT_TRUE(r.decoMin);
    // The same plan without the mode argument has no limit, so callers that want it must pass the
    // recreational mode.
    EXPECT_FALSE(HelpImpact::metrics(rec).ndlMin) << "only the recreational mode asks";
    const auto depth = HelpImpact::of(rec, "depth", Mode::rec);
    ASSERT_TRUE(depth);
    EXPECT_GT(*depth->variants[0].delta.ndlMin, 0) << "shallower, longer limit";

    PlanInput broken = PlanInput::sampleTech();
    // A negative breathing rate makes the calculation fail.
    broken.settings.sacBottom = -1;
    const Metrics failed = HelpImpact::metrics(broken);
    // A failed plan holds the red level and the error, with all other figures empty. The error
    // text is copied from the result, so its wording is not pinned; the next line makes sure that
    // there is one.
    EXPECT_EQ(failed, (Metrics{.level = Level::red, .error = failed.error}));
    EXPECT_TRUE(failed.error);
}

TEST(HelpImpact, ParametersThatDoNotApply) {
    // A catalogue made for this test, in which the entries fail at different conditions: one has
    // no access entry, one names another mode, one has no impact part, and the rest depend on the
    // plan they are asked about.
    const auto catalog = HelpText::Catalog::fromBytes(std::nullopt, R"({"params": {
          "unlisted": {"modes": ["oc"], "impact": {"step": 1}},
          "depth": {"modes": ["ccr"], "impact": {"step": 3}},
          "sac_deco": {"modes": ["oc"]},
          "reserve_bar": {"modes": ["vizu"], "impact": {"step": 10}},
          "bailout_margin": {"modes": ["vizu"], "impact": {"step": 0.1}},
          "turn_fraction": {"modes": ["vizu"], "impact": {"step": 0.05}}}})");
    const PlanInput tech = PlanInput::sampleTech();
    EXPECT_FALSE(HelpImpact::of(tech, "unlisted", std::nullopt, std::nullopt, catalog))
        << "an impact entry without an access entry";
    EXPECT_FALSE(HelpImpact::of(tech, "depth", std::nullopt, std::nullopt, catalog))
        << "only other modes";
    EXPECT_FALSE(HelpImpact::of(tech, "sac_deco", std::nullopt, std::nullopt, catalog))
        << "no impact entry";

    PlanInput caveOc = Vizu::withCompiledLevels(fx::ocLine());
    PlanInput caveCcr = Vizu::withCompiledLevels(fx::ccrLine());
    // A custom rule with a fraction gives the plan a turn fraction of its own, so its absence
    // cannot be the reason for the refusal below.
    caveCcr.vizu.mutate().turnRule = TurnRule::custom;
    caveCcr.vizu.mutate().turnFraction = 0.3;
    // These three entries name the cave mode and have an impact step, so it is the plan that rules
    // them out: the first two are asked on open circuit, the third on a rebreather.
    EXPECT_FALSE(HelpImpact::of(caveOc, "reserve_bar", Mode::vizu, std::nullopt, catalog));
    EXPECT_FALSE(HelpImpact::of(caveOc, "bailout_margin", std::nullopt, std::nullopt, catalog));
    EXPECT_FALSE(HelpImpact::of(caveCcr, "turn_fraction", std::nullopt, std::nullopt, catalog));
    EXPECT_FALSE(HelpImpact::of(tech, "swim_speed", Mode::vizu)) << "no cave plan";
}

} // namespace

} // namespace ostrakel_tests::help_impact_test_cpp
