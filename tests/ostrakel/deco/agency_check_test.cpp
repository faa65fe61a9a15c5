// Holding a plan against an agency's gas standards, and the agency's own proposal.
#include "ostrakel/deco/agency_check.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::agency_check_test_cpp {

using namespace ostrakel;
using namespace planner_test;
using AgencyStandards::check;

namespace {

/// The check reads only whether an advice is there.
AdviceResult someAdvice() {
    return AdviceResult{
        BailoutAdvice{0,
                      0,
                      {},
                      0,
                      {},
                      BailoutAdvice::Proposal{GasRole::bottom, Gas::air, 12, 200, 0, std::nullopt,
                                              std::nullopt, 0, 0, 0, 0, 0, false},
                      {},
                      {},
                      std::nullopt,
                      {}},
        std::nullopt};
}

/// 50 m on 21/35 with 50 % and oxygen (switching at 21 m and 6 m).
PlanInput ocFiftyMetres() {
    return plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                 cylinder(Gas(0.5, 0), GasRole::deco, 11.1), cylinder(Gas(1, 0), GasRole::deco, 7)},
                {level(50, 25)});
}

// A 60 m rebreather dive with two hypoxic mixes, the 10/70 diluent and the 3/80 bailout gas, so
// that rules can be shown to treat the two roles differently.
PlanInput ccrSixty() {
    PlanSettings s;
    s.mode = BreathingMode::ccr;
    return plan({cylinder(Gas(0.10, 0.70), GasRole::diluent, 3),
                 cylinder(Gas(0.03, 0.80), GasRole::bailout, 11.1),
                 cylinder(Gas(0.5, 0), GasRole::bailout, 7)},
                {level(60, 25)}, s);
}

// Builds a rule with a fixed source, which lets a test compare the source of a finding with that
// of its rule. An empty value makes a rule without a number.
AgencyRule ruleOf(RuleKind kind, std::optional<double> value, std::string scope = "all") {
    AgencyRule rule{kind, AgencySource{"Doc", "Ed", "https://example.org/", "§1", "2026-10-04"},
                    value};
    rule.scope = std::move(scope);
    return rule;
}

// Keeps order and duplicates, so comparing the result also checks how findings are sorted and that
// none is repeated.
std::vector<RuleKind> kinds(const std::vector<StandardFinding>& findings) {
    std::vector<RuleKind> out;
    for (const auto& f : findings) {
        out.push_back(f.kind);
    }
    return out;
}

} // namespace

TEST(AgencyCheck, GueWithoutProgrammeLacksDepthAndReserveRules) {
    const auto result = check(ocFiftyMetres(), someAdvice(), GasAgency::gue, std::nullopt);
    // The streamed text is evaluated when the expectation fails, and then the list has a first
    // element; front() is not reached on an empty list.
    EXPECT_TRUE(result.violations.empty()) << result.violations.front().text;
    // Three kinds of rule are confirmed and nothing is broken, yet two kinds without data are
    // enough to keep the outcome from being a pass.
    EXPECT_EQ(result.outcome, StandardOutcome::noData);
    EXPECT_EQ(result.unconfirmed, (std::vector<RuleKind>{RuleKind::maxDepth, RuleKind::reserve}));
    EXPECT_EQ(result.confirmed,
              (std::vector<RuleKind>{RuleKind::bottomPpO2, RuleKind::decoPpO2, RuleKind::end}));
    EXPECT_EQ(result.agency, GasAgency::gue);
    EXPECT_FALSE(result.impossible);
}

// The plan breaks both limits of the programme: 50 m against 40 m, and 100 % oxygen against 50 %.
// The 50 % deco gas sits exactly on the limit and is not reported. A violation decides the outcome
// even though two other kinds stay unconfirmed.
TEST(AgencyCheck, PadiTec40FindsDepthAndOxygen) {
    tests::ScopedLanguage en("en");
    const auto program = AgencyStandards::program(std::string("padi.tec40"));
    const auto result = check(ocFiftyMetres(), someAdvice(), GasAgency::padi, program);
    EXPECT_EQ(result.outcome, StandardOutcome::violation);
    // Fatal on purpose, because the lines below index the findings. Their order follows the rules
    // of the programme, which is why finding 0 is paired with rules[0] and finding 1 with
    // rules[1].
    ASSERT_EQ(kinds(result.violations),
              (std::vector<RuleKind>{RuleKind::maxDepth, RuleKind::maxDecoFO2}));
    const auto& depth = result.violations[0];
    EXPECT_EQ(depth.code, "maxDepth");
    EXPECT_EQ(depth.source, program->rules[0].source);
    EXPECT_EQ(depth.text, I18n::text(2543, I18n::text(2533), I18n::text(2544, "50 m", "40 m"),
                                     "PADI — Tec 40, course page (no edition printed)"));
    EXPECT_EQ(
        result.violations[1].text,
        I18n::text(2543, I18n::text(2561),
                   I18n::text(2545, PlanFormatter::gasFullName(Gas(1, 0)), "O₂ 100 %", "50 %"),
                   AgencyStandards::sourceText(program->rules[1].source)));
    EXPECT_EQ(result.unconfirmed, (std::vector<RuleKind>{RuleKind::end, RuleKind::reserve}));
    EXPECT_EQ(result.program, program);
}

// An open-circuit plan held against a rebreather programme gets a finding about the programme
// itself, ahead of the others. That finding belongs to no single rule, so its text cites the
// source of the programme's first rule.
TEST(AgencyCheck, ProgrammeOfTheOtherBreathingMode) {
    tests::ScopedLanguage en("en");
    const auto program = AgencyStandards::program(std::string("gue.ccr1"));
    const auto result = check(ocFiftyMetres(), someAdvice(), GasAgency::gue, program);
    ASSERT_FALSE(result.violations.empty());
    const auto& first = result.violations.front();
    EXPECT_EQ(first.kind, RuleKind::program);
    EXPECT_EQ(first.code, "program");
    EXPECT_EQ(first.text, I18n::text(2543, I18n::text(2542), "CCR Tech 1: " + I18n::text(2548),
                                     AgencyStandards::sourceText(program->rules[0].source)));
}

// Without a usable gas set no rule is judged, and the three lists stay empty. A missing advice
// with no reason given is reported as noRoute. A reason that is given is passed on unchanged, even
// when an advice stands beside it.
TEST(AgencyCheck, ImpossibleAdviceIsReportedAsItIs) {
    const auto p = ocFiftyMetres();
    const auto none =
        check(p, AdviceResult{std::nullopt, std::nullopt}, GasAgency::tdi, std::nullopt);
    EXPECT_EQ(none.outcome, StandardOutcome::impossible);
    ASSERT_TRUE(none.impossible);
    EXPECT_EQ(none.impossible->code, GasSetImpossible::Code::noRoute);
    EXPECT_TRUE(none.violations.empty() && none.unconfirmed.empty() && none.confirmed.empty());

    auto capped = someAdvice();
    capped.impossible = GasSetImpossible::of(GasSetImpossible::Code::cylinderLimit, p);
    const auto limited = check(p, capped, GasAgency::gue, std::nullopt);
    EXPECT_EQ(limited.outcome, StandardOutcome::impossible);
    EXPECT_EQ(limited.impossible, capped.impossible);
}

// With the levels removed there is no dive to judge, so even a setpoint limit as low as 0.5 must
// give no finding and the empty list must not be read.
TEST(AgencyCheck, RebreatherWithoutLevels) {
    auto p = ccrSixty();
    p.levels.clear();
    const auto result = check(p, someAdvice(), GasAgency::padi, std::nullopt,
                              std::vector<AgencyRule>{ruleOf(RuleKind::setpoint, 0.5)});
    EXPECT_TRUE(result.violations.empty());
}

// The plan carries two oxygen cylinders that break the same 50 % limit with the same text, and one
// finding is left. The depth rule of the programme, which 50 m would break at 40 m, is absent
// because the explicit list takes the place of the agency's rules.
TEST(AgencyCheck, ExplicitRulesReplaceTheAgencysAndEqualFindingsCountOnce) {
    auto p = ocFiftyMetres();
    p.cylinders.push_back(cylinder(Gas(1, 0), GasRole::deco, 7));
    const auto result =
        check(p, someAdvice(), GasAgency::padi, AgencyStandards::program(std::string("padi.tec40")),
              std::vector<AgencyRule>{ruleOf(RuleKind::maxDecoFO2, 0.5)});
    EXPECT_EQ(kinds(result.violations), (std::vector<RuleKind>{RuleKind::maxDecoFO2}));
    EXPECT_EQ(result.confirmed, (std::vector<RuleKind>{RuleKind::maxDecoFO2}));
}

// At 40 m the pressure is about 5 bar. A fraction of 0.32 gives about 1.60 and 0.3211 about 1.606,
// which is just beyond 1.6 plus the allowance of 0.005.
TEST(AgencyCheck, PpO2LimitsAllowFiveThousandths) {
    for (const auto& [fO2, found] : {std::pair{0.32, false}, std::pair{0.3211, true}}) {
        const auto p = plan({cylinder(Gas(fO2, 0), GasRole::bottom)}, {level(40, 20)});
        const auto result = check(p, someAdvice(), GasAgency::tdi, std::nullopt,
                                  std::vector<AgencyRule>{ruleOf(RuleKind::bottomPpO2, 1.6)});
        EXPECT_EQ(!result.violations.empty(), found) << fO2;
    }
}

// Checks one rule at a time, so the first finding must come from it, and looks for the measured
// value in the text. Examples at 50 m, about 6 bar: 0.21 × 6 is a ppO₂ of 1.26, and the nitrogen
// share 0.44 × 6 / 0.79 is 3.34 bar of air, an END of 23 m.
TEST(AgencyCheck, OneViolationPerRuleFamily) {
    tests::ScopedLanguage en("en");
    using K = RuleKind;
    const auto oc = ocFiftyMetres();
    auto air =
        plan({cylinder(Gas::air, GasRole::bottom, 12), cylinder(Gas(0.5, 0), GasRole::deco, 3)},
             {level(40, 30)});
    auto setpoints = ccrSixty();
    // Raises the deco setpoint alone; a limit of 1.4 is then broken by 1.60, so the check has to
    // look beyond the bottom setpoint.
    setpoints.settings.decoSetpoint = 1.6;
    struct Case {
        const char* name;
        // Some rows bind this reference to a temporary from ccrSixty(). Brace initialisation of an
        // aggregate extends its life to that of the array; a constructor on Case would end that
        // and leave the reference dangling.
        const PlanInput& plan;
        AgencyRule rule;
        std::string detailPart;
    } cases[] = {
        {"maxDepth", oc, ruleOf(K::maxDepth, 45), "50 m"},
        {"bottomPpO2", oc, ruleOf(K::bottomPpO2, 1.2), "ppO₂ 1.26 · 50 m"},
        {"decoPpO2", oc, ruleOf(K::decoPpO2, 1.5), "ppO₂ 1.55 · 21 m"},
        {"end", oc, ruleOf(K::end, 20), "END 23 m"},
        {"mixes", oc, ruleOf(K::mixes, std::nullopt), "Trimix 21/35"},
        {"decoGases", oc, ruleOf(K::decoGases, 1), "2"},
        {"reserve", air, ruleOf(K::reserve, 2.0 / 3.0), "67 %"},
        {"minPpO2 (the diluent at the surface)", ccrSixty(), ruleOf(K::minPpO2, 0.16),
         "Trimix 10/70: ppO₂ 0.10"},
        {"density", air, ruleOf(K::density, 5.2), "6.5"},
        {"setpoint", setpoints, ruleOf(K::setpoint, 1.4), "SP 1.60"},
        {"diluentPpO2", ccrSixty(), ruleOf(K::diluentPpO2, 0.6), "ppO₂ 0.70 · 60 m"},
        {"minFO2 bailout", ccrSixty(), ruleOf(K::minFO2, 0.05, "bailout"), "3 %"},
        {"maxFHe", oc, ruleOf(K::maxFHe, 0.3), "He 35 %"},
        {"maxDecoFO2", oc, ruleOf(K::maxDecoFO2, 0.6), "O₂ 100 %"},
    };
    for (const auto& c : cases) {
        const auto result = check(c.plan, someAdvice(), GasAgency::tdi, std::nullopt,
                                  std::vector<AgencyRule>{c.rule});
        ASSERT_FALSE(result.violations.empty()) << c.name;
        const auto& finding = result.violations.front();
        EXPECT_EQ(finding.kind, c.rule.kind) << c.name;
        EXPECT_EQ(finding.code, toString(c.rule.kind)) << c.name;
        EXPECT_EQ(finding.source, c.rule.source) << c.name;
        EXPECT_NE(finding.text.find(c.detailPart), std::string::npos)
            << c.name << ": " << finding.text;
        EXPECT_NE(finding.text.find(AgencyStandards::ruleName(c.rule.kind)), std::string::npos)
            << c.name;
        EXPECT_EQ(result.outcome, StandardOutcome::violation) << c.name;
    }
}

// The counterpart of the violation table: the same kinds of rule with plans or limits that satisfy
// them, plus one mix list that is broken by depth alone.
TEST(AgencyCheck, RulesThatHold) {
    using K = RuleKind;
    const auto oc = ocFiftyMetres();
    AgencyRule mixes = ruleOf(K::mixes, std::nullopt);
    // The list covers the three gases of the plan, and the bottom mix is good to 51 m, one metre
    // below the dive.
    mixes.mixes = {StandardMix{Gas(0.21, 0.35), true, std::nullopt, 51},
                   StandardMix{Gas(0.5, 0), false}, StandardMix{Gas(1, 0), false}};
    AgencyRule shallowMix = mixes;
    // The mix is still on the list but now ends at 45 m, so a 50 m dive breaks the rule through
    // depth and not through the gas.
    shallowMix.mixes[0].maxDepthM = 45;
    auto shortDive = oc;
    shortDive.levels = {level(50, 8)};
    struct Case {
        const char* name;
        AgencyRule rule;
        bool violated;
        const PlanInput& plan;
    } cases[] = {
        {"standard mixes", mixes, false, oc},
        {"bottom mix too deep", shallowMix, true, oc},
        {"no value: nothing", ruleOf(K::maxDepth, std::nullopt), false, oc},
        {"END with oxygen narcotic",
         [] {
             // Counting oxygen as narcotic raises the END of 21/35 at 50 m from 23 m to about 0.65
             // × 60 − 10 = 29 m, which is still within 30 m.
             auto r = ruleOf(K::end, 30);
             r.o2Narcotic = true;
             return r;
         }(),
         false, oc},
        {"setpoint on open circuit", ruleOf(K::setpoint, 0.5), false, oc},
        {"reserve within", ruleOf(K::reserve, 2.0 / 3.0), false, shortDive},
    };
    for (const auto& c : cases) {
        const auto result = check(c.plan, someAdvice(), GasAgency::tdi, std::nullopt,
                                  std::vector<AgencyRule>{c.rule});
        EXPECT_EQ(!result.violations.empty(), c.violated) << c.name;
    }
}

// Without a programme no agency yields a proposal for the technical sample, and neither does this
// mixed-gas rebreather programme. The result is then empty, so a caller has to test it before use.
TEST(AgencyCheck, AgencyProposalNeedsFixedMixes) {
    for (const auto agency : allCases<GasAgency>()) {
        EXPECT_FALSE(
            AgencyStandards::proposal(PlanInput::sampleTech(), agency, std::nullopt, std::nullopt))
            << toString(agency);
    }
    EXPECT_FALSE(AgencyStandards::proposal(PlanInput::sampleCCR(), GasAgency::tdi,
                                           AgencyStandards::program(std::string("tdi.ccrMixedGas")),
                                           std::nullopt));
}

// At the surface the diluent gives a ppO₂ of about 0.10 and the 3/80 gas about 0.03, both under
// 0.16. Exactly one finding shows that the exemption depends on the role of the gas and not on how
// little oxygen it holds.
TEST(AgencyCheck, HypoxicBottomGasesAreExemptFromTheSurfacePpO2) {
    const auto result = check(ccrSixty(), someAdvice(), GasAgency::tdi, std::nullopt,
                              std::vector<AgencyRule>{ruleOf(RuleKind::minPpO2, 0.16)});
    ASSERT_EQ(result.violations.size(), 1u) << "the diluent only, not the Tx3/80 bailout gas";
}

} // namespace ostrakel_tests::agency_check_test_cpp
