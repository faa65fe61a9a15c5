// The built-in agency gas standards, their lookups and the plan facts the check measures.
#include "ostrakel/gas/agency_standards.hpp"

#include "ostrakel/gas/agency_standards_internal.hpp"
#include "ostrakel/gas/gas_agency_data.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ostrakel_tests::agency_standards_test_cpp {

using namespace ostrakel;

namespace {

// Flattens rules to pairs in their given order, so comparing the result also checks the order. A
// rule without a value shows as -1, which no expected limit uses.
std::vector<std::pair<RuleKind, double>> kindsAndValues(const std::vector<AgencyRule>& rules) {
    std::vector<std::pair<RuleKind, double>> out;
    for (const auto& r : rules) {
        out.emplace_back(r.kind, r.value.value_or(-1));
    }
    return out;
}

// Builds a plan with two cylinders in a fixed order: position 0 is trimix 21/35 as bottom gas,
// position 1 is nitrox 50 as deco gas. Levels refer to them by position, so reordering this list
// would change what the depth tests measure.
PlanInput planWith(std::vector<DiveLevel> levels, PlanSettings settings = {}) {
    return PlanInput(Uuid::random(), "agency", DiveEnvironment(0, WaterType::salt),
                     {Cylinder(Uuid::random(), Gas(0.21, 0.35), GasRole::bottom, 24, 200, true),
                      Cylinder(Uuid::random(), Gas(0.5, 0), GasRole::deco, 11.1, 200, true)},
                     std::move(levels), std::move(settings), std::nullopt,
                     Date::fromSecondsSince1970(0));
}

// The cylinder is a position in the list of `planWith`; left out, the level is breathed from the
// trimix.
DiveLevel level(double depth, double minutes, std::int64_t cylinder = 0) {
    return DiveLevel(Uuid::random(), depth, minutes, cylinder);
}

} // namespace

TEST(GasAgency, RawValuesAndTitles) {
    EXPECT_EQ(gasAgencyFromString("gue"), GasAgency::gue);
    // The lookup is case-sensitive, and an unknown text gives nothing rather than a default
    // agency.
    EXPECT_EQ(gasAgencyFromString("GUE"), std::nullopt);
    EXPECT_EQ(gasAgencyOf(std::nullopt), std::nullopt);
    EXPECT_EQ(gasAgencyOf(std::string("padi")), GasAgency::padi);
    EXPECT_EQ(title(GasAgency::padi), "PADI TecRec");
    EXPECT_EQ(title(GasAgency::iantd), "IANTD");
    EXPECT_EQ(ruleKindFromString("maxDecoFO2"), RuleKind::maxDecoFO2);
    EXPECT_EQ(toString(StandardOutcome::noData), "noData");
}

TEST(AgencyStandards, ProgrammesPerAgencyInTableOrder) {
    struct Case {
        GasAgency agency;
        std::size_t count;
        std::string_view first;
        std::string_view last;
    } cases[] = {
        {GasAgency::tdi, 8, "tdi.decoProcedures", "tdi.ccrAdvancedMixedGas"},
        {GasAgency::iantd, 11, "iantd.technical", "iantd.ccrExpeditionTrimix"},
        {GasAgency::gue, 5, "gue.techFundamentals", "gue.ccr2"},
        {GasAgency::padi, 6, "padi.tec40", "padi.tec100ccr"},
    };
    for (const auto& c : cases) {
        const auto list = AgencyStandards::programs(c.agency);
        // This must stop the test on a wrong count, since `front` and `back` on an empty list are
        // undefined.
        ASSERT_EQ(list.size(), c.count) << title(c.agency);
        EXPECT_EQ(list.front().id, c.first);
        EXPECT_EQ(list.back().id, c.last);
    }
    std::set<std::string> ids;
    for (const auto& p : AgencyStandards::programs()) {
        // `insert` reports in `second` whether the id was new, so a repeated id fails here by
        // name.
        EXPECT_TRUE(ids.insert(p.id).second) << "duplicate id " << p.id;
        for (const auto& rule : p.rules) {
            // A rule may be limited to a narrower scope only if it is a reserve or a minimum
            // oxygen rule; other kinds have to apply to the whole plan.
            EXPECT_EQ(rule.scope == AgencyRule::scopeAll || rule.kind == RuleKind::reserve ||
                          rule.kind == RuleKind::minFO2,
                      true)
                << p.id;
            EXPECT_EQ(rule.source.read, "2026-10-04");
            EXPECT_NE(rule.kind, RuleKind::mixes) << "no built-in rule prescribes mixes";
        }
    }
    // 30 is 8 + 11 + 5 + 6, the counts per agency in the test above. A programme added to the
    // table changes both places.
    EXPECT_EQ(ids.size(), 30u);
}

TEST(AgencyStandards, ProgrammeLookup) {
    // The lookup returns something that may be empty, so it is asserted before the name is read
    // through it.
    ASSERT_TRUE(AgencyStandards::program(std::string("padi.tec40")));
    EXPECT_EQ(AgencyStandards::program(std::string("padi.tec40"))->name, "Tec 40");
    EXPECT_FALSE(AgencyStandards::program(std::string("padi.tec41")));
    EXPECT_FALSE(AgencyStandards::program(std::nullopt));
}

// The programme's rules come first, then those agency rules whose kind the programme does not set.
// The expected lists fix this order as well as the values.
TEST(AgencyStandards, EffectiveRulesMergeProgrammeAndAgency) {
    using K = RuleKind;
    struct Case {
        const char* name;
        GasAgency agency;
        std::optional<std::string> program;
        std::vector<std::pair<K, double>> expected;
    } cases[] = {
        {"padi tec40",
         GasAgency::padi,
         "padi.tec40",
         {{K::maxDepth, 40},
          {K::maxDecoFO2, 0.5},
          {K::bottomPpO2, 1.4},
          {K::setpoint, 1.3},
          {K::decoPpO2, 1.6}}},
        {"gue alone",
         GasAgency::gue,
         std::nullopt,
         {{K::bottomPpO2, 1.4}, {K::decoPpO2, 1.6}, {K::end, 30}}},
        {"tdi alone", GasAgency::tdi, std::nullopt, {}},
        {"iantd adv rec plus",
         GasAgency::iantd,
         "iantd.advRecTrimixPlus",
         {{K::maxDepth, 51}, {K::end, 30}, {K::decoPpO2, 1.6}}},
        // A programme's decoPpO2 replaces the agency's; the agency's other kinds still apply.
        {"padi with iantd programme",
         GasAgency::padi,
         "iantd.advRecTrimixPlus",
         {{K::maxDepth, 51},
          {K::end, 30},
          {K::decoPpO2, 1.6},
          {K::bottomPpO2, 1.4},
          {K::setpoint, 1.3}}},
    };
    for (const auto& c : cases) {
        // Agency and programme are passed separately, which is what lets a programme of one agency
        // be combined with the rules of another. No programme id leads to an empty programme, and
        // the agency's rules then stand alone.
        EXPECT_EQ(
            kindsAndValues(AgencyStandards::rules(c.agency, AgencyStandards::program(c.program))),
            c.expected)
            << c.name;
    }
}

TEST(AgencyStandards, TdiRebreatherCourses) {
    // `auto` copies the rules, so they stay valid after the temporary lookup result is gone.
    const auto basic = AgencyStandards::program(std::string("tdi.ccrHelitrox"))->rules;
    ASSERT_EQ(basic.size(), 4u);
    EXPECT_EQ(basic[2].note, "open-circuit bailout at the maximum depth");
    EXPECT_EQ(basic[0].source.section,
              "32. Helitrox Diluent Closed Circuit Rebreather Diver, course limits, p. 213");
    const auto advanced = AgencyStandards::program(std::string("tdi.ccrAdvancedMixedGas"))->rules;
    ASSERT_EQ(advanced.size(), 7u);
    EXPECT_EQ(advanced.back().kind, RuleKind::minFO2);
    // The value is a fraction, 5 % oxygen, and its scope confines it to bailout gases.
    EXPECT_EQ(advanced.back().value, 0.05);
    EXPECT_EQ(advanced.back().scope, "bailout");
    const auto trimix = AgencyStandards::program(std::string("tdi.trimix"))->rules;
    // Two thirds is expected to double precision; a rounded table entry such as 0.67 would fail.
    EXPECT_DOUBLE_EQ(*trimix.back().value, 2.0 / 3.0);
    EXPECT_EQ(trimix.back().scope, "deco");
}

TEST(AgencyStandards, CitationTexts) {
    // The position matters: the END rule is the third GUE rule, after the bottom and deco ppO2
    // limits.
    const auto gueEnd = AgencyStandards::agencyRules().at(GasAgency::gue)[2];
    EXPECT_EQ(gueEnd.o2Narcotic, true);
    EXPECT_EQ(AgencyStandards::sourceText(gueEnd.source),
              "GUE General Training Standards, Policies, and Procedures, Version 10.4 (© 2026), "
              "§2.2b");
    // A source without a printed edition gets a text that says so, where the GUE citation shows
    // version and section.
    EXPECT_EQ(AgencyStandards::sourceText(
                  GasAgencyData::iantd("iantd-trimix-diver-program", "Trimix Diver")),
              "IANTD — Trimix Diver, Program Specifications, program page (no edition printed)");
    EXPECT_EQ(GasAgencyData::iantd("slug", "Page").url.back(), '/');
}

TEST(AgencyStandards, PressureAndNarcosisOnTheTenMetreScale) {
    // Ten metres count as one bar and the surface as one: 50 / 10 + 1 = 6, and 0.21 × 6 = 1.26 bar
    // of oxygen.
    EXPECT_DOUBLE_EQ(AgencyStandards::ata(50), 6);
    EXPECT_NEAR(AgencyStandards::ppO2(0.21, 50), 1.26, 1e-12);
    // With oxygen counted as narcotic, the share that is not helium decides: 0.65 × 60 - 10 = 29
    // m.
    EXPECT_NEAR(AgencyStandards::end(Gas(0.21, 0.35), 50, true), 29, 1e-9);
    // With nitrogen alone, its 0.44 is measured against the 0.79 in air, which gives about 23.4 m.
    EXPECT_NEAR(AgencyStandards::end(Gas(0.21, 0.35), 50, false), 0.44 / 0.79 * 60 - 10, 1e-9);
    // This mix has no nitrogen, so the formula would give -10 m; the result is held at 0.
    EXPECT_EQ(AgencyStandards::end(Gas(0.21, 0.79), 20, false), 0);
    EXPECT_EQ(AgencyStandards::aspects(false).size(), 5u);
    EXPECT_EQ(AgencyStandards::aspects(true)[1], RuleKind::setpoint);
}

TEST(AgencyStandards, WorkingDepthsCountTheSwitchDepth) {
    // Cylinder 1 is breathed at the 20 m level but taken up on leaving 40 m, so its working depth
    // is 40 and not 20.
    const auto plan = planWith({level(40, 20, 0), level(20, 10, 1)});
    const auto depths = AgencyStandards::workingDepths(plan);
    EXPECT_EQ(depths, (std::map<std::int64_t, double>{{0, 40}, {1, 40}}));
    PlanSettings ccr;
    ccr.mode = BreathingMode::ccr;
    // On a rebreather the same 40 m level yields no working depths at all.
    EXPECT_TRUE(AgencyStandards::workingDepths(planWith({level(40, 20)}, ccr)).empty());
}

TEST(AgencyStandards, ActiveSetpoints) {
    PlanSettings s;
    s.mode = BreathingMode::ccr;
    s.bottomSetpoint = 1.2;
    s.decoSetpoint = 1.4;
    // Sorting a copy keeps the order in which the setpoints are found out of the test.
    const auto sorted = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Without switching by depth the plan uses just the bottom and the deco setpoint.
    EXPECT_EQ(sorted(AgencyStandards::activeSetpoints(planWith({level(40, 20)}, s))),
              (std::vector<double>{1.2, 1.4}));
    // A plan without levels has no active setpoints, even in rebreather mode.
    EXPECT_TRUE(AgencyStandards::activeSetpoints(planWith({}, s)).empty());

    s.setpointByDepth = true;
    s.descentLowSetpoint = 0.7;
    s.descentSwitchDepth = 20;
    s.ascentLowSetpoint = 0.9;
    s.ascentSwitchDepth = 6;
    // Each entry is a setpoint followed by the depth it starts from on the way up. The deco
    // setpoint 1.4 stays in the result because it still holds between the bottom and 21 m.
    s.manualSetpoints = std::vector<ManualSetpoint>{{1.6, 6}, {1.5, 21}};
    // Down: 0.7 above 20 m, 1.2 below; up: 1.5 from 21 m, 1.6 from 6 m is cut by the low
    // ascent setpoint at 6 m and above.
    EXPECT_EQ(sorted(AgencyStandards::activeSetpoints(planWith({level(40, 20)}, s))),
              (std::vector<double>{0.7, 0.9, 1.2, 1.4, 1.5}));
    // Default settings are not in rebreather mode, so there are no setpoints to report.
    EXPECT_TRUE(AgencyStandards::activeSetpoints(planWith({level(40, 20)})).empty());
}

TEST(AgencyStandards, FixedMixesNeedAnAgencyWithAMixesRule) {
    auto plan = planWith({level(45, 20)});
    EXPECT_FALSE(AgencyStandards::fixedMixes(plan));
    // The upper-case text matches no stored agency value, so it behaves like an unset one.
    plan.settings.gasSetAgency = "GUE";
    EXPECT_FALSE(AgencyStandards::fixedMixes(plan));
    // The plan is changed in place: agency first, then each of its programmes. No built-in rule is
    // of the kind that prescribes mixes, so each combination must give nothing.
    for (const auto agency : allCases<GasAgency>()) {
        plan.settings.gasSetAgency = std::string(toString(agency));
        for (const auto& p : AgencyStandards::programs(agency)) {
            plan.settings.gasSetProgram = p.id;
            EXPECT_FALSE(AgencyStandards::fixedMixes(plan)) << p.id;
        }
    }
}

TEST(AgencyStandards, FixedMixesFromAMixesRule) {
    const AgencySource source{"t", "e", "u", "", "2026-10-04"};
    AgencyRule mixes{RuleKind::mixes, source};
    // The flag marks bottom gases. The next two numbers bound the plan's maximum depth, with an
    // empty one leaving that side open, and the last is the switch depth of a deco gas.
    mixes.mixes = {
        StandardMix{Gas(0.18, 0.45), true, 51, 75},
        StandardMix{Gas(0.21, 0.35), true, std::nullopt, 51},
        StandardMix{Gas(1, 0), false, std::nullopt, std::nullopt, 6},
        StandardMix{Gas(0.5, 0), false, std::nullopt, std::nullopt, 21},
        StandardMix{Gas(0.25, 0.35), false, 46, std::nullopt, 45},
    };
    const std::vector<AgencyRule> rules{mixes};
    // Runs the rules against a plan with a single level, whose depth is therefore the maximum
    // depth.
    const auto at = [&](double depth) {
        return detail::fixedMixesFrom(rules, planWith({level(depth, 20)}));
    };

    const auto shallow = at(45);
    ASSERT_TRUE(shallow);
    // At 45 m only trimix 21/35 fits as bottom gas, since 18/45 starts at 51 m.
    EXPECT_EQ(shallow->bottom, Gas(0.21, 0.35));
    ASSERT_TRUE(shallow->deco);
    // Oxygen at 6 m is 1.6196 bar ≤ 1.63; the 45 m gas is no candidate at a 45 m maximum.
    ASSERT_EQ(shallow->deco->size(), 2u);
    // Deco gases come out by switch depth, deepest first: 21 m before 6 m, although the rule lists
    // oxygen earlier.
    EXPECT_EQ((*shallow->deco)[0].gas, Gas(0.5, 0));
    EXPECT_EQ((*shallow->deco)[1].gas, Gas(1, 0));
    EXPECT_EQ((*shallow->deco)[1].switchPpO2, std::nullopt);

    const auto deeper = at(60);
    ASSERT_TRUE(deeper);
    EXPECT_EQ(deeper->bottom, Gas(0.18, 0.45));
    // At 60 m the 25/35 mix passes its lower bound of 46 m, and its switch at 45 m puts it ahead
    // of the other deco gases.
    EXPECT_EQ(deeper->deco->front().gas, Gas(0.25, 0.35));
    // 80 m lies beyond the 75 m bound of the deepest bottom gas. Without a bottom gas there is no
    // result, not even one with deco gases.
    EXPECT_FALSE(at(80));
    EXPECT_FALSE(detail::fixedMixesFrom({}, planWith({level(45, 20)})));
    // Without levels there is no maximum depth to choose by.
    EXPECT_FALSE(detail::fixedMixesFrom(rules, planWith({})));
}

} // namespace ostrakel_tests::agency_standards_test_cpp
