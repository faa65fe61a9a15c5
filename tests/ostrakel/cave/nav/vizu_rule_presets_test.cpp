/*
 * Checks the rules that tie a diver's level and a preset to a cave plan: how large a share of the
 * gas may be used before the turn, which limits a plan breaks, and what applying a preset changes.
 * Plans come from the shared fixture, are altered field by field and go to VizuRules, whose
 * functions return issue texts, a chosen preset or a changed copy of the plan. Issue checks look
 * at the plan itself and, when a calculation result is handed in, at its decompression stops.
 * Language and units are pinned, since many issues are compared as full text.
 */
#include "ostrakel/cave/nav/vizu_rule_presets.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::tests::vizu_rule_presets_test_cpp {
namespace {

using namespace testing;

class VizuRulePresetsTest : public ::testing::Test {
protected:
    tests::ScopedLanguage language{"en"};
    tests::ScopedUnits units{UnitSystem::metric};
};

// Sets level and preset directly, without VizuRules::setLevel or apply, so the turn rule and
// reserve of the plan stay as the fixture made them. Leaving the preset out lets the checks pick
// the default of the level.
PlanInput atLevel(PlanInput input, VizuRuleLevel level,
                  std::optional<VizuRulePreset> preset = std::nullopt) {
    input.vizu.mutate().level = level;
    input.vizu.mutate().preset = preset;
    return input;
}

TEST_F(VizuRulePresetsTest, TableAndShares) {
    ASSERT_EQ(VizuRules::specs().size(), 11u);
    // Row i of the table must hold the preset whose enum value is i, so the enum order and the
    // table order have to change together.
    for (std::size_t i = 0; i < VizuRules::specs().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(VizuRules::specs()[i].preset), i);
    }
    const PlanInput input = ocLine(); // one 12 L cylinder at 200 bar: 2400 L
    const auto& cave = *input.vizu;
    // a single small cylinder takes the single share; 4800 L cap the share at 1150 / 4800
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::nssCavern), input, cave),
                1.0 / 3.0, 1e-12);
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::tdiIntro), input, cave),
                1.0 / 3.0, 1e-12);
    // A second 12 L cylinder brings the gas to 4800 L. The cavern preset's cap then gives 1150 /
    // 4800 = 0.24, below a third, and tdiIntro drops from a third to a sixth.
    PlanInput twin = input;
    twin.cylinders.push_back(cylinderOf(7, GasRole::bottom, Gas::air, 12, 200));
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::nssCavern), twin, cave),
                1150.0 / 4800.0, 1e-12);
    EXPECT_NEAR(VizuRules::effectiveShare(VizuRules::spec(VizuRulePreset::tdiIntro), twin, cave),
                1.0 / 6.0, 1e-12);
    // the stage of ocLineWithStage is not back gas
    const PlanInput staged = ocLineWithStage();
    EXPECT_DOUBLE_EQ(VizuRules::startLitres(staged, *staged.vizu), 2400);
    // intro: nssApprentice caps at 1400 / 2400, tdiIntro 1/3, gueVizu1 2/9, practice 1/3
    EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::intro, input, cave),
              VizuRulePreset::gueVizu1);
    EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::cavern, input, cave),
              VizuRulePreset::nssCavern);
    EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::ccrVizu, input, cave),
              VizuRulePreset::practice);
    EXPECT_EQ(VizuRules::sourceLine(VizuRulePreset::utd),
              I18n::text(VizuProfileText::srcUtd) + " · " +
                  I18n::text(VizuProfileText::interpretation));
}

TEST_F(VizuRulePresetsTest, LevelIssues) {
    using P = VizuRulePreset;
    using L = VizuRuleLevel;
    // Passes no calculation result, so the cases using it test the limits read from the plan; the
    // check for decompression stops needs a result and comes later.
    const auto issues = [](const PlanInput& input) {
        return VizuRules::levelIssues(input, nullptr);
    };
    const PlanInput oc = ocLine(); // 300 m, deepest 30 m, 2400 L
    EXPECT_TRUE(issues(atLevel(oc, L::cavern, P::nssCavern)).size() > 0);
    {
        PlanInput plain = oc;
        plain.vizu.mutate().preset = P::nssCavern;
        EXPECT_TRUE(issues(plain).empty()) << "no level, no checks";
    }
    // depth: 30 m passes the cavern limit, 31 m does not; the default preset is nssCavern
    PlanInput shallow = atLevel(oc, L::cavern);
    // Keeps the entry and P1, then P1 is moved to 50 m in, so that depth is what is left to fail.
    // A depth equal to the limit passes.
    shallow.vizu.mutate().points.resize(2); // 100 m at 15 m
    shallow.vizu.mutate().points[1].depthM = 30;
    shallow.vizu.mutate().points[1].distanceM = 50;
    EXPECT_TRUE(issues(shallow).empty());
    shallow.vizu.mutate().points[1].depthM = 31;
    EXPECT_EQ(issues(shallow),
              std::vector<std::string>{I18n::text(VizuProfileText::limDepth, "31 m",
                                                  I18n::text(VizuProfileText::levelCavern), "30 m",
                                                  I18n::text(VizuProfileText::srcNssCavern))});

    // turn share against gueVizu1's 2/9
    PlanInput gue = atLevel(oc, L::intro, P::gueVizu1);
    gue.vizu.mutate().points.back().depthM = 20;
    // 12 L × 250 bar = 3000 L, so the turn share stands alone: thirds use 33 %, above the 22 % of
    // two ninths, while a sixth, about 17 %, passes.
    gue.cylinders[0].startPressureBar = 250; // above the 2800 L minimum
    const auto turn = issues(gue);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_EQ(turn[0],
              VizuExtraText::text("LIM_TURN", 33, "Thirds", I18n::text(VizuProfileText::levelIntro),
                                  22, I18n::text(VizuProfileText::srcGueVizu1)));
    gue.vizu.mutate().turnRule = TurnRule::sixth;
    EXPECT_TRUE(issues(gue).empty());

    // penetration 300 m passes nssApprentice, 300.5 m does not; a stage beyond the entry counts
    // once
    PlanInput apprentice = atLevel(ocLineWithStage(), L::intro, P::nssApprentice);
    apprentice.cylinders[0].startPressureBar = 250; // 3000 L
    apprentice.vizu.mutate().stages.push_back(stageOn(2, "P2"));
    const auto stages = issues(apprentice);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0],
              I18n::text(VizuProfileText::limStages, I18n::text(VizuProfileText::levelIntro),
                         I18n::text(VizuProfileText::srcNssApprentice)));
    apprentice.vizu.mutate().points.back().distanceM = 300.5;
    EXPECT_EQ(issues(apprentice).size(), 2u);

    // start litres, grouped
    PlanInput full = atLevel(oc, L::fullVizu, P::nssVizu);
    full.vizu.mutate().points.back().depthM = 20;
    EXPECT_TRUE(issues(full).empty());
    full.cylinders[0].startPressureBar = 170;
    EXPECT_EQ(issues(full),
              std::vector<std::string>{I18n::text(
                  VizuProfileText::limStart, "2\u202F040 L", I18n::text(VizuProfileText::levelFull),
                  "2\u202F100 L", I18n::text(VizuProfileText::srcNssVizu))});

    // a stage zone counts as a restriction; a decompression stop fails a no-deco level
    PlanInput cavern = shallow;
    cavern.vizu.mutate().points[1].depthM = 20;
    cavern.vizu.mutate().stageZones = {StageZone{.fromM = 10, .toM = 20}};
    EXPECT_EQ(issues(cavern).size(), 1u);
    cavern.vizu.mutate().stageZones.clear();
    // Serves as a source of steps. Setting them all to level removes whatever stops the plan had,
    // so turning the last one into a stop is what causes the issue.
    PlanResult withStop = Vizu::plan(oc).plan;
    for (auto& step : withStop.steps) {
        step.kind = StepKind::level;
    }
    EXPECT_TRUE(VizuRules::levelIssues(cavern, &withStop).empty());
    withStop.steps.back().kind = StepKind::stop;
    EXPECT_EQ(VizuRules::levelIssues(cavern, &withStop).size(), 1u);

    // rebreather: bailout litres, setpoint, mixed team
    PlanInput ccr = atLevel(ccrLine(), L::ccrVizu, P::nssCcr); // 11.1 × 200 + 5.5 × 200 = 3320 L
    ccr.settings.bottomSetpoint = 1.3;
    // The one issue at a setpoint of 1.3 is about the bailout. A setpoint of 1.4 and a mixed team
    // bring the count to three, and raising the bailout margin to 2 removes the first again,
    // leaving two.
    EXPECT_EQ(issues(ccr).size(), 1u);
    ccr.settings.bottomSetpoint = 1.4;
    ccr.vizu.mutate().ccr = VizuCcrLimits{.mixedTeam = true};
    EXPECT_EQ(issues(ccr).size(), 3u);
    ccr.vizu.mutate().bailout.margin = 2;
    EXPECT_EQ(issues(ccr).size(), 2u);
    EXPECT_TRUE(issues(atLevel(ccrLine(), L::ccrVizu, P::gueCcr)).empty());
}

TEST_F(VizuRulePresetsTest, LimitsReadInTheDiversUnits) {
    using P = VizuRulePreset;
    using L = VizuRuleLevel;
    // Each row pairs a language and unit system with the pieces of text expected. The gas is 12 L
    // × 170 bar = 2040 L, which is 72 cu ft at 28.3 L each.
    struct Case {
        const char* language;
        UnitSystem units;
        std::string gas;       ///< the start gas below its minimum
        std::string setpoint;  ///< the setpoint above its limit
        std::string forbidden; ///< no unit of the other system
    };
    // Gas in cubic feet, as the imperial diver counts it; a setpoint stays in bar in both.
    const Case cases[] = {
        {"en", UnitSystem::imperial, "Back gas of 72 cu ft is below", "1.4 bar", " L "},
        {"ru", UnitSystem::imperial, "Основного газа 72 куб. фт", "1,4 бар", " л "},
        {"en", UnitSystem::metric, "Back gas of 2\u202F040 L is below", "1.4 bar", "cu ft"},
    };
    for (const auto& c : cases) {
        const tests::ScopedLanguage inLanguage(c.language);
        const tests::ScopedUnits inUnits(c.units);
        PlanInput full = atLevel(ocLine(), L::fullVizu, P::nssVizu);
        full.vizu.mutate().points.back().depthM = 20;
        full.cylinders[0].startPressureBar = 170;
        const auto start = VizuRules::levelIssues(full, nullptr);
        ASSERT_EQ(start.size(), 1u) << c.language;
        EXPECT_NE(start[0].find(c.gas), std::string::npos) << start[0];
        EXPECT_EQ(start[0].find(c.forbidden), std::string::npos) << start[0];

        PlanInput ccr = atLevel(ccrLine(), L::ccrVizu, P::nssCcr);
        ccr.settings.bottomSetpoint = 1.4;
        const auto ccrIssues = VizuRules::levelIssues(ccr, nullptr);
        // Other issues can come back as well, the bailout one among them, so the setpoint issue is
        // found by its figure. The assertion must come before the iterator is dereferenced, as
        // end() has no text.
        const auto setpoint =
            std::find_if(ccrIssues.begin(), ccrIssues.end(), [&](const std::string& issue) {
                return issue.find(c.setpoint) != std::string::npos;
            });
        ASSERT_NE(setpoint, ccrIssues.end()) << c.language;
        EXPECT_EQ(setpoint->find("psi"), std::string::npos) << *setpoint;
        for (const auto& issue : ccrIssues) {
            EXPECT_EQ(issue.find(c.forbidden), std::string::npos) << issue;
        }
    }
}

TEST_F(VizuRulePresetsTest, FailedPlanResultSkipsTheDecompressionCheck) {
    PlanInput cavern = atLevel(ocLine(), VizuRuleLevel::cavern, VizuRulePreset::nssCavern);
    cavern.vizu.mutate().points = lineOf({{0, 5}, {50, 20}}).points;
    PlanResult withStop = Vizu::plan(ocLine()).plan;
    for (auto& step : withStop.steps) {
        step.kind = StepKind::stop;
    }
    // All steps are stops, and still one issue is reported, not one per step.
    EXPECT_EQ(VizuRules::levelIssues(cavern, &withStop).size(), 1u);
    withStop.error = "failed";
    EXPECT_TRUE(VizuRules::levelIssues(cavern, &withStop).empty());
    Vizu::VizuResult failed = Vizu::plan(ocLine());
    failed.plan = withStop;
    // The overload for the whole cave result has two errors to look at, its own and that of the
    // plan inside. Both are cleared so that the check runs; then its own error alone is enough to
    // skip it.
    failed.plan.error.reset();
    failed.error.reset();
    EXPECT_EQ(VizuRules::levelIssues(cavern, failed).size(), 1u);
    failed.error = "no line";
    EXPECT_TRUE(VizuRules::levelIssues(cavern, failed).empty());
}

TEST_F(VizuRulePresetsTest, PresetsOfEachLevel) {
    using P = VizuRulePreset;
    using L = VizuRuleLevel;
    const struct {
        std::optional<L> level;
        std::vector<P> want;
    } cases[] = {
        {L::cavern, {P::nssCavern, P::practice}},
        {L::intro, {P::nssApprentice, P::tdiIntro, P::utd, P::gueVizu1, P::practice}},
        {L::fullVizu, {P::nssVizu, P::tdiFullVizu, P::utd, P::practice}},
        {L::techVizu, {P::nssStage, P::utd, P::practice}},
        {L::ccrVizu, {P::nssCcr, P::gueCcr, P::practice}},
    };
    for (const auto& c : cases) {
        std::vector<P> got;
        // Order counts as well as content: practice closes the list of each level, and the earlier
        // row wins a tie in defaultPreset. Without a level all eleven rows come back.
        for (const auto& s : VizuRules::presets(c.level)) {
            got.push_back(s.preset);
        }
        EXPECT_EQ(got, c.want) << rawValue(*c.level);
    }
    EXPECT_EQ(VizuRules::presets(std::nullopt).size(), 11u);
}

TEST_F(VizuRulePresetsTest, DefaultPresetFollowsTheStartLitres) {
    using P = VizuRulePreset;
    // two back cylinders: tdiIntro's 1/6 until nssApprentice's capped 1400 / litres ties at 8400
    const struct {
        double volumeL;
        double bar;
        bool twin;
        P want;
    } cases[] = {
        {20, 200, true, P::tdiIntro},      // 8000 L
        {21, 200, true, P::nssApprentice}, // 8400 L: tie, the earlier row
        {18, 300, false, P::gueVizu1},     // one cylinder below 20 L, 5400 L
        {18, 350, false, P::nssApprentice} // 6300 L
    };
    // The smallest share wins. At 8000 L the cap gives 1400 / 8000 = 0.175, above 1/6, so tdiIntro
    // is chosen. With one cylinder the contest is with gueVizu1's 2/9: 1400 / 5400 = 0.259 loses,
    // while 1400 / 6300 = 0.222 ties and the earlier nssApprentice is taken.
    for (const auto& c : cases) {
        PlanInput input = ocLine(c.volumeL, c.bar);
        if (c.twin) {
            input.cylinders.push_back(cylinderOf(7, GasRole::bottom, Gas::air, c.volumeL, c.bar));
        }
        EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::intro, input, *input.vizu), c.want)
            << c.volumeL << " L at " << c.bar;
    }
    const PlanInput ccr = ccrLine();
    // An open-circuit level on a rebreather plan leaves practice, the mirror of the ccrVizu case
    // in TableAndShares.
    EXPECT_EQ(VizuRules::defaultPreset(VizuRuleLevel::fullVizu, ccr, *ccr.vizu), P::practice);
}

TEST_F(VizuRulePresetsTest, ApplyingAPresetSetsTheTurnRule) {
    using P = VizuRulePreset;
    // The share becomes a named rule where one fits, otherwise a custom fraction. 1150 L over 23 ×
    // 200 = 4600 L is a quarter; over 2300 L it is a half, so the third stands; over 23000 L it is
    // 0.05, which is lifted to 0.1. Two ninths is stored as 0.2222, cut to four decimals.
    const struct {
        const char* name;
        P preset;
        double volumeL;
        double bar;
        TurnRule rule;
        std::optional<double> fraction;
    } cases[] = {
        {"cap to a quarter", P::nssCavern, 23, 200, TurnRule::quarter, std::nullopt},
        {"no cap", P::nssCavern, 11.5, 200, TurnRule::thirds, std::nullopt},
        {"raised to a tenth", P::nssCavern, 100, 230, TurnRule::custom, 0.1},
        {"two ninths", P::gueVizu1, 12, 200, TurnRule::custom, 0.2222},
    };
    for (const auto& c : cases) {
        PlanInput input = ocLine(c.volumeL, c.bar);
        // Starts from values that no row expects, so a field left unset by apply would show. A
        // named rule must also clear the old fraction, and the reserve goes back to 0.
        input.vizu.mutate().turnRule = TurnRule::fifth;
        input.vizu.mutate().turnFraction = 0.3;
        input.vizu.mutate().turnReserveBar = 40;
        input.vizu.mutate().stageRule = StageRule::half;
        const PlanInput out = VizuRules::apply(input, c.preset, VizuRuleLevel::intro);
        EXPECT_EQ(out.vizu->turnRule, c.rule) << c.name;
        EXPECT_EQ(out.vizu->turnFraction, c.fraction) << c.name;
        EXPECT_EQ(out.vizu->turnReserveBar, 0) << c.name;
        EXPECT_EQ(out.vizu->stageRule, StageRule::thirds) << c.name;
        EXPECT_EQ(out.vizu->preset, c.preset) << c.name;
        EXPECT_EQ(out.vizu->level, VizuRuleLevel::intro) << c.name;
    }
    PlanInput none = ocLine();
    none.vizu.reset();
    EXPECT_EQ(VizuRules::apply(none, P::utd), none);
}

TEST_F(VizuRulePresetsTest, RebreatherPresetTightensTheLimits) {
    PlanInput ccr = ccrLine();
    ccr.vizu.mutate().swimSpeedMpm = 12;
    ccr.vizu.mutate().bailout.margin = 1.2;
    // Looser figures are pulled to the preset's: speed 12 comes down to 10 and margin 1.2 goes up
    // to 1.5.
    PlanInput out = VizuRules::apply(ccr, VizuRulePreset::nssCcr);
    EXPECT_EQ(out.vizu->ccr, VizuCcrLimits{});
    EXPECT_EQ(out.vizu->swimSpeedMpm, 10);
    EXPECT_EQ(out.vizu->bailout.margin, 1.5);
    EXPECT_EQ(out.vizu->bailout.swimRmv, 21.25);
    ccr.vizu.mutate().bailout.margin = 2;
    ccr.vizu.mutate().bailout.swimRmv = 18;
    ccr.vizu.mutate().ccr = VizuCcrLimits{.scrubberMin = 240, .o2Share = 0.5, .mixedTeam = true};
    // What the plan has set stays where the preset allows it: margin 2, swimRmv 18, scrubberMin
    // 240 and the mixed team. The oxygen share is too large and is cut from a half to a third.
    out = VizuRules::apply(ccr, VizuRulePreset::nssCcr);
    EXPECT_EQ(out.vizu->bailout.margin, 2);
    EXPECT_EQ(out.vizu->bailout.swimRmv, 18);
    EXPECT_EQ(out.vizu->ccr,
              (VizuCcrLimits{.scrubberMin = 240, .o2Share = 1.0 / 3.0, .mixedTeam = true}));
    // an open-circuit preset leaves them alone
    const PlanInput oc = VizuRules::apply(ocLine(), VizuRulePreset::nssVizu);
    EXPECT_FALSE(oc.vizu->ccr);
    EXPECT_EQ(oc.vizu->swimSpeedMpm, ocLine().vizu->swimSpeedMpm);
}

TEST_F(VizuRulePresetsTest, SetLevel) {
    PlanInput input = VizuRules::setLevel(ocLine(), VizuRuleLevel::cavern);
    EXPECT_EQ(input.vizu->level, VizuRuleLevel::cavern);
    EXPECT_EQ(input.vizu->preset, VizuRulePreset::nssCavern);
    // Clearing the level takes the preset with it but does not undo the turn rule, which stays as
    // it was.
    const PlanInput cleared = VizuRules::setLevel(input, std::nullopt);
    EXPECT_FALSE(cleared.vizu->level);
    EXPECT_FALSE(cleared.vizu->preset);
    EXPECT_EQ(cleared.vizu->turnRule, input.vizu->turnRule);
}

TEST_F(VizuRulePresetsTest, RockBottomReserve) {
    // 12 L at 30 m in fresh water
    PlanInput input = ocLine();
    const PlanSettings& s = input.settings;
    const double p0 = input.env.pressureAtDepth(0);
    const double pd = input.env.pressureAtDepth(30);
    // Gas before doubling: the ascent from 30 m at the mean of surface and bottom pressure, taking
    // 30 / ascentRate minutes at the deco rate, plus one minute at depth at the bottom rate.
    const double gas =
        (p0 + pd) / 2 * s.decoCalcOf(s.sacBottom) * 30 / s.ascentRate + pd * s.calcSacBottom();
    // Doubled, divided by the 12 L cylinder to get bar and rounded up to the next 10. The 1e-9
    // keeps a whole step from going up by rounding noise: 10.0000000001 steps must give 100 bar,
    // not 110.
    const double want = 10 * std::ceil(2 * gas / 12 / 10 - 1e-9);
    EXPECT_EQ(VizuRules::rockBottomBar(input, *input.vizu), want);
    EXPECT_EQ(std::fmod(want, 10), 0);

    PlanInput flat = input;
    // No points means depth 0: the ascent takes no time, and what is left is one minute at surface
    // pressure, doubled as before.
    flat.vizu.mutate().points.clear();
    EXPECT_EQ(VizuRules::rockBottomBar(flat, *flat.vizu),
              10 * std::ceil(2 * p0 * s.calcSacBottom() / 12 / 10 - 1e-9));
    PlanInput dry = input;
    // With no cylinder there is no volume to divide by, and the result is 0 bar, not an empty one
    // as for the ascent rate below.
    dry.cylinders.clear();
    EXPECT_EQ(VizuRules::rockBottomBar(dry, *dry.vizu), 0);

    // A zero ascent rate has no reserve; applying a rock-bottom preset keeps the plan's own.
    PlanInput stuck = input;
    stuck.settings.ascentRate = 0;
    stuck.vizu.mutate().turnReserveBar = 50;
    EXPECT_FALSE(VizuRules::rockBottomBar(stuck, *stuck.vizu));
    // Dividing by a zero ascent rate would give infinity. As there is no figure to set, apply must
    // leave the 50 bar in place; with a normal rate it stores the computed reserve.
    const PlanInput out = VizuRules::apply(stuck, VizuRulePreset::utd);
    EXPECT_EQ(out.vizu->turnReserveBar, 50);
    EXPECT_TRUE(std::isfinite(out.vizu->turnReserveBar));
    EXPECT_EQ(VizuRules::apply(input, VizuRulePreset::utd).vizu->turnReserveBar, want);
}

TEST_F(VizuRulePresetsTest, LevelFromCertification) {
    using L = VizuRuleLevel;
    const struct {
        const char* name;
        bool ccr;
        std::optional<L> want;
    } cases[] = {
        {"cavern", false, L::cavern},      {"intro", false, L::intro},
        {"apprentice", false, L::intro},   {"full", false, L::fullVizu},
        {"technical", false, L::techVizu}, {"Intro", false, std::nullopt},
        {"none", false, std::nullopt},     {"none", true, std::nullopt},
        {"cavern", true, L::ccrVizu},
    };
    for (const auto& c : cases) {
        // Names match with their case, so "Intro" gives no level. On a rebreather a known
        // certificate, here cavern, leads to ccrVizu, while "none" still gives no level.
        EXPECT_EQ(VizuRules::levelFromCert(c.name, c.ccr), c.want) << c.name << " " << c.ccr;
    }
}

TEST_F(VizuRulePresetsTest, NavigationComplexity) {
    VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 15}});
    EXPECT_EQ(VizuRules::navigationComplexity(cave), 0);
    VizuNav nav{.profileId = "X"};
    nav.jumps = {VizuNavJump{.kind = VizuNavJumpKind::junction, .atM = 50},
                 VizuNavJump{.kind = VizuNavJumpKind::jump, .atM = 200}, // at the target
                 VizuNavJump{.kind = VizuNavJumpKind::tee, .atM = 100}};
    cave.nav = nav;
    EXPECT_EQ(VizuRules::navigationComplexity(cave), 1);
    cave.manualJumps = std::vector<VizuJump>{VizuJump{.fromPointId = "p1", .toPointId = "P2"},
                                             VizuJump{.fromPointId = "nowhere", .toPointId = "P2"},
                                             VizuJump{.fromPointId = "P0", .toPointId = "P1"}};
    // Three manual jumps, one of them starting at a point the line does not have, raise the figure
    // by one in all.
    EXPECT_EQ(VizuRules::navigationComplexity(cave), 2);
    EXPECT_EQ(VizuRules::navigationComplexity(VizuPlan{}), 0);
}

} // namespace
} // namespace ostrakel::tests::vizu_rule_presets_test_cpp
