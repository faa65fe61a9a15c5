// The extended-limits analysis: scrubber time, legs and currents, scooters, the team by phase.
#include "ostrakel/cave/team/vizu_max.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/team/vizu_max_test_support.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace ostrakel::tests::vizu_max_analysis_test_cpp {
namespace {

using namespace testing;
using tests::ScopedLanguage;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Compares whole texts, so the expected text must be built in the same language as the warnings.
// Tests that call this therefore fix the language first. An empty list gives false, which the
// checks for an absent note depend on.
bool hasText(const std::vector<PlanWarning>& warnings, const std::string& text) {
    for (const auto& w : warnings) {
        if (w.text == text) {
            return true;
        }
    }
    return false;
}

// --- Scrubber time and battery share ---

TEST(VizuMaxScrubber, SourcesInOrderOfPreference) {
    // The record counts from 10 to 1000 minutes, both ends included. Anything outside that range,
    // or not a number, is treated as if there were no record, and the search moves on to the
    // plan's limit. For example, a record of 5 with a plan limit of 150 gives 150 from the plan,
    // while a record that is not a number with no plan limit gives the typical 180.
    struct Case {
        const char* name;
        std::optional<double> record;
        std::optional<double> planLimit;
        double minutes;
        VizuMax::ScrubberSource source;
    } cases[] = {
        {"record wins over the plan", 240, 150, 240, VizuMax::ScrubberSource::equipment},
        {"record too short", 5, 150, 150, VizuMax::ScrubberSource::plan},
        {"record too long", 1200, 150, 150, VizuMax::ScrubberSource::plan},
        {"record at 10", 10, std::nullopt, 10, VizuMax::ScrubberSource::equipment},
        {"record at 1000", 1000, std::nullopt, 1000, VizuMax::ScrubberSource::equipment},
        {"record not finite", nan, std::nullopt, 180, VizuMax::ScrubberSource::typical},
        {"nothing", std::nullopt, std::nullopt, 180, VizuMax::ScrubberSource::typical},
    };
    for (const auto& c : cases) {
        PlanInput input = ccrLine();
        // The rebreather and the plan limit are set only when the case has them, so a missing
        // source is really absent from the input and not present with a zero.
        if (c.record) {
            input.rebreather = Rebreather{};
            input.rebreather->scrubberMinutes = c.record;
        }
        if (c.planLimit) {
            input.vizu.mutate().ccr = VizuCcrLimits{.scrubberMin = *c.planLimit};
        }
        EXPECT_DOUBLE_EQ(VizuMax::scrubberMinutes(input), c.minutes) << c.name;
        EXPECT_EQ(VizuMax::scrubberSource(input), c.source) << c.name;
    }
}

TEST(VizuMaxScrubber, ClearedLookupLeavesThePlanAndTheTypicalValue) {
    PlanInput input = ccrLine();
    input.rebreather = Rebreather{};
    input.rebreather->scrubberMinutes = 240;
    // The record of 240 minutes stays in the input, but with an empty lookup nobody reads it. The
    // result of 180 below shows that the record reaches the calculation only through the lookup.
    ScopedScrubberLookup cleared({});
    EXPECT_FALSE(VizuMax::scrubberFromEquipment());
    EXPECT_DOUBLE_EQ(VizuMax::scrubberMinutes(input), 180);
    input.vizu.mutate().ccr = VizuCcrLimits{.scrubberMin = 150};
    EXPECT_EQ(VizuMax::scrubberSource(input), VizuMax::ScrubberSource::plan);
}

TEST(VizuMaxScrubber, LookupReplacedWhileCalculationsRead) {
    const PlanInput input = ccrLine();
    // The guard is constructed before the writer thread starts, and the thread is joined before
    // the guard leaves scope, so the two never change the lookup at the same time.
    ScopedScrubberLookup restore(VizuMax::defaultScrubberSource);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Each round installs a new function object whose answer alternates between 100 and 101. A
        // read that mixed two of them could then show up as some other number.
        for (int i = 0; i < 2000; ++i) {
            VizuMax::setScrubberFromEquipment(
                [i](const PlanInput&) { return std::optional<double>(100 + i % 2); });
        }
        done = true;
    });
    int reads = 0;
    bool sound = true;
    // The second condition forces at least one read even if the writer finishes before this loop
    // begins. Without it the test could pass without having read anything.
    while (!done || reads == 0) {
        const double m = VizuMax::scrubberMinutes(input);
        // 180 is a legal answer too: until the first replacement the default lookup is in place,
        // and a plan without a record or limit falls back to the typical value.
        sound = sound && (m == 100 || m == 101 || m == 180);
        ++reads;
    }
    // The loop above collects its verdict in a flag and uses no assertion that returns early.
    // Leaving the function with the thread still joinable would end the whole program.
    writer.join();
    EXPECT_TRUE(sound);
}

TEST(VizuMaxScrubber, ShareTexts) {
    // Shares close to a simple fraction are written as that fraction: 0.3333339 is about 6e-7 off
    // a third and still reads 1/3. Others become whole percents with halves rounded up, so 0.125
    // is 12.5 and reads 13 %. Values that are not finite give a dash.
    struct Case {
        double share;
        const char* text;
    } cases[] = {{1.0 / 3.0, "1/3"}, {0.3333339, "1/3"}, {0.25, "1/4"},
                 {0.5, "1/2"},       {1.0 / 6.0, "1/6"}, {0.3, "30 %"},
                 {0.125, "13 %"},    {nan, "—"},         {inf, "—"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VizuMax::shareText(c.share), c.text) << c.share;
    }
}

// --- Legs, currents and the turn they force ---

TEST(VizuMaxLegs, RowsFromTheRunLevels) {
    const PlanInput input = flatLine();
    const Vizu::Run run = flatRun(input);
    const auto rows = VizuMax::legs(input, *input.vizu, run);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].leg, 1);
    EXPECT_DOUBLE_EQ(rows[0].lengthM, 100);
    EXPECT_DOUBLE_EQ(rows[0].minIn, 10);
    EXPECT_DOUBLE_EQ(rows[0].minOut, 10); // leg -1 is the last level, 30 to 40
    // The run uses 2 litres a metre, so each leg of 100 m costs 200 litres in either direction.
    EXPECT_NEAR(rows[0].litresIn, 200, 1e-9);
    EXPECT_NEAR(rows[1].litresOut, 200, 1e-9);

    // A leg needs two points. The run still holds all its levels here, so the empty result comes
    // from the cave alone.
    PlanInput one = flatLine();
    one.vizu.mutate().points.resize(1);
    EXPECT_TRUE(VizuMax::legs(one, *one.vizu, run).empty());
}

TEST(VizuMaxLegs, TimesInAndOutInterpolateAlongTheLevel) {
    const PlanInput input = flatLine();
    const Vizu::Run run = flatRun(input);
    const VizuPlan& cave = *input.vizu;
    // The way in takes 10 minutes per 100 m, so 50 m is reached after 5 minutes. The way out
    // starts at minute 20, so 150 m is passed again at 20 + 5 = 25. Distances outside the line are
    // clamped to the nearest end and not extrapolated.
    EXPECT_DOUBLE_EQ(VizuMax::timeIn(run, cave, 50), 5);
    EXPECT_DOUBLE_EQ(VizuMax::timeIn(run, cave, 150), 15);
    EXPECT_DOUBLE_EQ(VizuMax::timeIn(run, cave, 500), 20); // beyond the target: arrival there
    EXPECT_DOUBLE_EQ(VizuMax::timeOut(run, cave, 150), 25);
    EXPECT_DOUBLE_EQ(VizuMax::timeOut(run, cave, 50), 35);
    EXPECT_DOUBLE_EQ(VizuMax::timeOut(run, cave, -10), 40); // short of the entrance: the exit
}

TEST(VizuMaxLegs, FactorTextFollowsTheLanguage) {
    // 1.25 lies exactly halfway and must round up to 1.3, not to the even digit 1.2. The decimal
    // sign is a comma in Russian, German and Spanish and a point in English and Chinese.
    struct Case {
        const char* language;
        double factor;
        const char* text;
    } cases[] = {{"en", 1.25, "1.3"}, {"ru", 1.25, "1,3"}, {"de", 1.25, "1,3"},
                 {"es", 1.25, "1,3"}, {"zh", 1.25, "1.3"}, {"en", nan, "—"}};
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        EXPECT_EQ(VizuMax::detail::factorText(c.factor), c.text) << c.language;
    }
}

TEST(VizuMaxLegs, CurrentAndSpeedNotes) {
    ScopedLanguage language("en");
    VizuMax::LegRow ab{.leg = 1, .from = "A", .to = "B", .inFactor = 1.5};
    VizuMax::LegRow bc{.leg = 2, .from = "B", .to = "C", .inFactor = 1.2};
    // This factor differs from 1 by 5e-10, which must count as still water. Factors that come out
    // of a calculation may carry such an error.
    VizuMax::LegRow still{.leg = 2, .from = "B", .to = "C", .inFactor = 1.0000000005};
    VizuPlan cave = lineOf({{0, 10}, {100, 10}, {200, 10}});
    {
        std::vector<PlanWarning> warnings;
        // Both slowed legs go into a single note, listed in the order of the rows, and not into
        // one note each.
        VizuMax::currentNotes(cave, {ab, bc}, warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].text, I18n::text(VizuMaxText::wUpstream, "A→B ×1.5, B→C ×1.2"));
        EXPECT_EQ(warnings[0].severity, WarningSeverity::info);
    }
    {
        std::vector<PlanWarning> warnings;
        VizuMax::currentNotes(cave, {still}, warnings);
        EXPECT_TRUE(warnings.empty());
    }
    {
        // The exit takes no longer than the way in plus its stops: nothing extra.
        VizuMax::LegRow down{.leg = 1,
                             .from = "A",
                             .to = "B",
                             .outFactor = 2,
                             .minIn = 10,
                             .minOut = 12,
                             .stopMin = 3};
        // The extra time is 12 - 10 - 3 = -1 minute, yet the expected text shows a clock of zero,
        // so a negative difference is floored before it is printed.
        std::vector<PlanWarning> warnings;
        VizuMax::currentNotes(cave, {down}, warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].text,
                  I18n::text(VizuMaxText::wDownstream, "A→B ×2.0", PlanFormatter::clock(0)));
    }
    // The lower limit lies between 7.9 and 7.999999999, so a speed a rounding error below 8 gives
    // no note. The upper limit is at or below 25.5. A ridden leg gives no note even at 30 m/min,
    // and neither does a speed that the point itself does not set.
    struct Speed {
        double speed;
        bool dpv;
        bool own;
        bool note;
    } speeds[] = {{7.999999999, false, true, false},
                  {7.9, false, true, true},
                  {30, true, true, false},
                  {30, false, false, false},
                  {25.5, false, true, true}};
    for (const auto& s : speeds) {
        VizuPlan line = cave;
        // The row carries the speed in every case, but the point gets it only here. The fourth
        // case therefore shows that the note depends on the speed entered in the plan and not on
        // the row alone.
        if (s.own) {
            line.points[1].speedMpm = s.speed;
        }
        VizuMax::LegRow row{.leg = 1, .from = "A", .to = "B", .dpv = s.dpv, .speedMpm = s.speed};
        std::vector<PlanWarning> warnings;
        VizuMax::currentNotes(line, {row}, warnings);
        EXPECT_EQ(warnings.size(), s.note ? 1u : 0u) << s.speed << " dpv " << s.dpv;
    }
}

TEST(VizuMaxLegs, CurrentTurnOnlyWhenTheExitIsSlowerByMoreThanAMetre) {
    ScopedLanguage language("en");
    PlanInput input = flatLine();
    const Vizu::Run run = flatRun(input);
    Vizu::VizuResult result = blankResult(input);
    // need(d) = L(timeIn d) + 800 - L(timeOut d) = 4 d; 600 L allowed twice gives 150 m.
    result.turn = Vizu::TurnInfo{.allowedL = 300, .maxPenetrationM = 200};
    std::vector<PlanWarning> warnings;
    // The gas would run short at 150 m here as well, well before the 200 m in the result. Nothing
    // is reported because no leg has a current.
    EXPECT_FALSE(VizuMax::currentTurn(input, *input.vizu, run, result, warnings)) << "still water";
    // The run is not calculated again, so the litres stay as they were. The factor only makes the
    // check apply, which is why the expected turn still follows from 4 litres a metre.
    input.vizu.mutate().points[2].outFactor = 1.5;
    const auto turn = VizuMax::currentTurn(input, *input.vizu, run, result, warnings);
    ASSERT_TRUE(turn);
    // The turn comes from a numeric search, so it is compared with a tolerance of 5 cm.
    EXPECT_NEAR(*turn, 150, 0.05);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, WarningSeverity::danger);

    warnings.clear();
    result.turn->maxPenetrationM = 151; // short by less than a metre
    EXPECT_FALSE(VizuMax::currentTurn(input, *input.vizu, run, result, warnings));
    EXPECT_TRUE(warnings.empty());

    // The current and the 200 m are the same as in the case that gave a turn. Only the rule
    // differs, so the missing turn is due to the rule.
    input.vizu.mutate().turnRule = TurnRule::halfPlus15;
    result.turn->maxPenetrationM = 200;
    EXPECT_FALSE(VizuMax::currentTurn(input, *input.vizu, run, result, warnings));

    // Without a back cylinder there is nothing to weigh.
    PlanInput noBack = input;
    // Thirds must be set again first. Under the previous rule no turn is reported anyway, and the
    // check for the missing cylinder would prove nothing.
    noBack.vizu.mutate().turnRule = TurnRule::thirds;
    noBack.cylinders.clear();
    EXPECT_FALSE(VizuMax::currentTurn(noBack, *noBack.vizu, run, result, warnings));
}

// --- Scooters ---

/// 100 m then 200 m at 10 m, ridden at 45 m/min.
PlanInput scooterLine() {
    // The default scooter settings supply the ride at 45 m/min and the tow at 25 m/min, and the
    // expected minutes in the tests below are worked out from them. Changing those defaults breaks
    // the numbers here.
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200)},
                              lineOf({{0, 10}, {100, 10}, {300, 10}}));
    input.vizu.mutate().dpv = VizuDpv{};
    return input;
}

TEST(VizuMaxDpv, ScooterMinutesInAndOut) {
    PlanInput input = scooterLine();
    const VizuPlan& cave = *input.vizu;
    EXPECT_NEAR(VizuMax::dpvMinutesIn(input, cave, 300), 300.0 / 45, 1e-12);
    EXPECT_NEAR(VizuMax::dpvMinutesIn(input, cave, 150), 150.0 / 45, 1e-12);
    EXPECT_DOUBLE_EQ(VizuMax::dpvMinutesIn(input, cave, 0), 0);
    EXPECT_NEAR(VizuMax::dpvMinutesOut(input, cave, std::nullopt, std::nullopt, false), 300.0 / 45,
                1e-12);
    // Towed from point 1: only leg 1, at 25 m/min.
    const VizuRoute::DpvFail tow{VizuRoute::DpvFailMode::tow, 1};
    EXPECT_NEAR(VizuMax::dpvMinutesOut(input, cave, std::nullopt, tow, true), 4, 1e-12);
    // Swum from the target without own speeds: the plan's 15 m/min.
    const VizuRoute::DpvFail swim{VizuRoute::DpvFailMode::swim, 2};
    EXPECT_NEAR(VizuMax::dpvMinutesOut(input, cave, std::nullopt, swim, true), 20, 1e-12);
    // A restriction is swum, not ridden; a current slows the ride; a steep leg goes by depth.
    VizuPlan other = cave;
    // The kind of a point applies to the leg that leads to it. Making point 1 a restriction takes
    // its 100 m out of the ride and leaves 200 m at 45 m/min.
    other.points[1].kind = VizuPointKind::restriction;
    EXPECT_NEAR(VizuMax::dpvMinutesIn(input, other, 300), 200.0 / 45, 1e-12);
    other = cave;
    // The factor stretches only its own leg: 100 + 200 × 1.5 = 400 m worth of riding.
    other.points[2].inFactor = 1.5;
    EXPECT_NEAR(VizuMax::dpvMinutesIn(input, other, 300), 400.0 / 45, 1e-12);
    other = cave;
    // The leg takes the longer of the two times: 90 / 18 = 5 minutes of descent against 100 / 45 =
    // 2.2 minutes of riding.
    other.points[1].depthM = 100; // 90 m of descent at 18 m/min outlasts 100 m at 45 m/min
    EXPECT_NEAR(VizuMax::dpvMinutesIn(input, other, 100), 5, 1e-12);
    PlanInput none = input;
    none.vizu.mutate().dpv.reset();
    EXPECT_DOUBLE_EQ(VizuMax::dpvMinutesIn(none, *none.vizu, 300), 0);
    EXPECT_DOUBLE_EQ(VizuMax::dpvMinutesOut(none, *none.vizu, std::nullopt, std::nullopt, false),
                     0);
}

TEST(VizuMaxDpv, BatteryAllowanceAndItsTurn) {
    ScopedLanguage language("en");
    PlanInput input = scooterLine();
    const Vizu::Run run = flatRun(input);
    // The allowance is a third of the burn time, and the ride in takes 300 / 45 = 6.67 minutes.
    // With 20 minutes the two are equal, which passes. Taking off 3e-8 lowers the allowance by
    // 1e-8 and already gives a battery turn. With a factor of 1.5 on the second leg, in and out
    // take 15.6 minutes: more than twice 6.67, but less than twice 13.3.
    struct Case {
        const char* name;
        double burnMin;
        double outFactor;
        bool battery;
        bool outInfo;
    } cases[] = {
        {"in exactly the allowance", 20, 1, false, false},
        {"in just over the allowance", 20 - 3e-8, 1, true, false},
        {"out slowed past twice the share", 20, 1.5, false, true},
        {"in and out within twice the share", 40, 1.5, false, false},
    };
    for (const auto& c : cases) {
        input.vizu.mutate().dpv->burnMin = c.burnMin;
        input.vizu.mutate().points[2].outFactor = c.outFactor;
        std::vector<PlanWarning> warnings;
        const auto info = VizuMax::dpv(input, input, *input.vizu, run, false, warnings);
        EXPECT_EQ(info.batteryTurnM.has_value(), c.battery) << c.name;
        // The expected text is built from the returned figures, so this checks whether the note is
        // present and not whether its minutes are right.
        EXPECT_EQ(hasText(warnings, I18n::text(VizuMaxText::wDpvBatteryOut,
                                               PlanFormatter::clock(info.inMin + info.outMin),
                                               VizuMax::detail::whole(2 * info.allowedInMin))),
                  c.outInfo)
            << c.name;
        EXPECT_TRUE(info.rows.empty());
        // With no failure rows to set a limit, the scooter plan counts as reaching the target.
        EXPECT_TRUE(info.limitReaches);
    }
    // A third of 9 minutes lasts 135 m at 45 m/min.
    input.vizu.mutate().dpv->burnMin = 9;
    // The last case left the factor at 1.5. It is reset so that the slowed way out adds no note of
    // its own.
    input.vizu.mutate().points[2].outFactor = 1;
    std::vector<PlanWarning> warnings;
    const auto info = VizuMax::dpv(input, input, *input.vizu, run, false, warnings);
    ASSERT_TRUE(info.batteryTurnM);
    EXPECT_NEAR(*info.batteryTurnM, 135, 0.05);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0].severity, WarningSeverity::danger);
    EXPECT_NE(warnings[0].text.find("1/3"), std::string::npos) << warnings[0].text;
}

TEST(VizuMaxDpv, SparesAndDivers) {
    ScopedLanguage language("en");
    const Vizu::Run run = flatRun(scooterLine());
    // An explicit number of divers wins over the size of the team, and the team wins over the
    // default of 2. The last case has a team of 3 but states 5, and 5 is used. A single spare
    // scooter is enough to lift both the swim rule and its warning.
    struct Case {
        std::int64_t spares;
        std::optional<std::int64_t> divers;
        std::size_t team;
        std::int64_t expectedDivers;
    } cases[] = {{0, std::nullopt, 0, 2}, {1, std::nullopt, 3, 3}, {1, 5, 3, 5}};
    for (const auto& c : cases) {
        PlanInput input = scooterLine();
        input.vizu.mutate().dpv->spares = c.spares;
        input.vizu.mutate().dpv->divers = c.divers;
        // The team is left alone when the size is zero, so the first case tests a plan without a
        // team and not one with an empty list.
        if (c.team > 0) {
            input.vizu.mutate().team = std::vector<VizuDiver>(c.team, diverOf("", 20, {back()}));
        }
        std::vector<PlanWarning> warnings;
        const auto info = VizuMax::dpv(input, input, *input.vizu, run, false, warnings);
        EXPECT_EQ(info.divers, c.expectedDivers);
        EXPECT_EQ(info.ruleSwim, c.spares < 1);
        EXPECT_EQ(hasText(warnings, I18n::text(VizuMaxText::wDpvSpare)), c.spares < 1);
    }
}

TEST(VizuMaxDpv, ScenarioWithoutBackGasIsAFailedRow) {
    PlanInput input = scooterLine();
    input.cylinders.clear();
    // Missing back gas must come back as an error inside the row. The call still returns normally,
    // so one scenario that cannot be calculated can stand beside others.
    const auto row = VizuMax::dpvRow(input, input, *input.vizu, 2, true, 300);
    EXPECT_TRUE(row.error.has_value());
    EXPECT_FALSE(row.ok());
}

TEST(VizuMaxDpv, FailureRowsOfACalculatedPlan) {
    ScopedLanguage language("en");
    PlanInput input = ocLine(24, 232);
    input.vizu.mutate().dpv = VizuDpv{.burnMin = 200, .spares = 1};
    const PlanInput prepared = Vizu::withCompiledLevels(input);
    const auto result = Vizu::plan(prepared, {.checks = true}, VizuMax::withAnalysis());
    // The message is evaluated only when the assertion fails, that is when an error exists, so the
    // empty optional is never dereferenced.
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_TRUE(result.max && result.max->dpv);
    const auto& rows = result.max->dpv->rows;
    // Three inbound rows (points 1 to 3), then the way out at points 2 and 1.
    ASSERT_EQ(rows.size(), 5u);
    // The target appears once, as the last inbound row, and the way out begins at the point before
    // it. The order is part of the contract because the rows are checked by index.
    const std::pair<std::int64_t, bool> order[] = {
        {1, true}, {2, true}, {3, true}, {2, false}, {1, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].point, order[i].first) << i;
        EXPECT_EQ(rows[i].inbound, order[i].second) << i;
        EXPECT_TRUE(rows[i].towBar.has_value()) << i;
    }
    // Exactly one row may carry the mark, even if several share the same margin.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.worst; }), 1);
    EXPECT_TRUE(result.max->dpv->ruleNeedL.has_value());
    // A burn time far too short for any tow: every tow fails on the battery.
    input.vizu.mutate().dpv->burnMin = 5;
    const auto shortBattery =
        Vizu::plan(Vizu::withCompiledLevels(input), {.checks = true}, VizuMax::withAnalysis());
    ASSERT_TRUE(shortBattery.max && shortBattery.max->dpv);
    const auto& info = *shortBattery.max->dpv;
    const auto worst =
        std::find_if(info.rows.begin(), info.rows.end(), [](const auto& r) { return r.worst; });
    // The iterator is dereferenced below, so a missing mark has to stop the test here.
    ASSERT_NE(worst, info.rows.end());
    EXPECT_FALSE(worst->towOk);
    EXPECT_LT(worst->margin, 0);
    // The tow needs d/25 minutes of the 5 - d/45 left: it fails beyond about 80 m.
    EXPECT_FALSE(info.limitReaches);
    ASSERT_TRUE(info.limitM);
    // Setting d / 25 equal to 5 - d / 45 gives d = 5 / (1/25 + 1/45), about 80.4 m. The bounds
    // leave a few metres on either side for what the search and the real levels add.
    EXPECT_GT(*info.limitM, 75);
    EXPECT_LT(*info.limitM, 86);
}

// --- The team by phase ---

TEST(VizuMaxTeam, EqualDiversReachBeyondTheTarget) {
    ScopedLanguage language("en");
    PlanInput input = flatLine();
    const std::vector<VizuDiver> team{diverOf("Ann", 20, {back()}), diverOf("Bob", 20, {back()})};
    input.vizu.mutate().team = team;
    const Vizu::Run run = flatRun(input);
    std::vector<PlanWarning> warnings;
    const auto info = VizuMax::teamInfo(input, input, *input.vizu, run, blankResult(input), team,
                                        false, warnings);
    ASSERT_EQ(info.phases.size(), 2u);
    EXPECT_EQ(info.phases[0].phase, VizuMax::TeamPhase::gasIn);
    EXPECT_EQ(info.phases[1].phase, VizuMax::TeamPhase::matched);
    // 800 L allowed, 400 L used to the target; 400 L more at 20 L/min × ambient at 10 m,
    // at the last leg's 10 m/min.
    const double beyond =
        200 + 400 / (input.settings.calcSacBottom() * input.env.pressureAtDepth(10)) * 10;
    // With an ambient pressure near 2 bar the spare 400 litres last about 10 minutes, so the limit
    // lies near 300 m. It is not cut off at the target, unlike the turn distance checked below.
    EXPECT_NEAR(*info.phases[0].limits[0], beyond, 1e-9);
    EXPECT_EQ(info.phases[0].limits, info.phases[1].limits);
    // Both divers have the same limit, and on a tie the first one is named.
    EXPECT_EQ(info.phases[0].limiting, 0);
    // The gas would reach further, but the turn never lies beyond the target.
    EXPECT_DOUBLE_EQ(info.turnM, 200);
    EXPECT_TRUE(info.reachesTarget);
    EXPECT_TRUE(warnings.empty());
}

TEST(VizuMaxTeam, HeavyBreatherSetsTheTurnAndTheTurnPressures) {
    ScopedLanguage language("en");
    PlanInput input = flatLine();
    // 2.5 times the plan's rate: 5 L per metre, 800 L allowed by thirds gives 160 m.
    const std::vector<VizuDiver> team{
        diverOf("", 20, {back(), back(11.1, 200, true), back(11.1, 200, true)}),
        diverOf("  ", 50, {back()})};
    input.vizu.mutate().team = team;
    input.vizu.mutate().stages = {stageOn(1, "P1")};
    const Vizu::Run run = flatRun(input);
    std::vector<PlanWarning> warnings;
    const auto info = VizuMax::teamInfo(input, input, *input.vizu, run, blankResult(input), team,
                                        false, warnings);
    // 800 / 5 = 160 m falls short of the 200 m target, so the second diver, index 1, sets the turn
    // for both.
    EXPECT_NEAR(info.turnM, 160, 0.05);
    EXPECT_EQ(info.limiting, 1);
    EXPECT_FALSE(info.reachesTarget);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, WarningSeverity::danger);
    ASSERT_EQ(info.divers.size(), 2u);
    // A name that is empty or holds only spaces is replaced by the diver's position counted from
    // 1, while the limiting index counts from 0.
    EXPECT_EQ(info.divers[0].name, "1");
    EXPECT_EQ(info.divers[1].name, "2");
    // Diver 1 used 320 L of 12 L by 160 m; diver 2 five litres a metre.
    ASSERT_EQ(info.divers[0].turnBars.size(), 1u);
    // Both pressures belong to the same turn at 160 m: diver 1 has used 320 / 12 = 26.7 bar and
    // reads about 173, diver 2 has used 66.7 bar and reads about 133.
    EXPECT_NEAR(info.divers[0].turnBars[0], 200 - 320.0 / 12, 0.05);
    EXPECT_NEAR(info.divers[1].turnBars[0], 200 - 800.0 / 12, 0.5);
    // Two stage cylinders, one stage in the plan: a third of 200 bar taken up to the whole bar
    // the gauge reads, as the plan drops it, then nothing.
    ASSERT_EQ(info.divers[0].stageBars.size(), 2u);
    // 200 - 66.7 = 133.3 becomes 134. Rounding up makes the diver drop the stage slightly early
    // and keeps the reserve whole.
    EXPECT_NEAR(*info.divers[0].stageBars[0], std::ceil(200 - 200.0 / 3), 1e-9);
    // The list has an entry for each stage cylinder the diver carries, but the plan has no drop
    // for the second one, so its entry has no value.
    EXPECT_FALSE(info.divers[0].stageBars[1]);
}

TEST(VizuMaxTeam, HalfPlusFifteenAllowance) {
    PlanInput input = flatLine();
    input.vizu.mutate().turnRule = TurnRule::halfPlus15;
    // Turn at 115 bar leaves 85 bar of 12 L: 1020 L, 5 L per metre reaches 204 m.
    const std::vector<VizuDiver> team{diverOf("A", 50, {back()}), diverOf("B", 50, {back()})};
    const Vizu::Run run = flatRun(input);
    std::vector<PlanWarning> warnings;
    const auto info = VizuMax::teamInfo(input, input, *input.vizu, run, blankResult(input), team,
                                        false, warnings);
    // The margin beyond the target is only 4 m. By thirds the same divers would have to turn at
    // 160 m, so this result tells the two rules apart.
    EXPECT_GT(*info.phases[0].limits[0], 200);
    EXPECT_TRUE(info.reachesTarget);
}

TEST(VizuMaxTeam, PhasesThatApply) {
    const Vizu::Run run = flatRun(flatLine());
    {
        // Rebreather divers on an open-circuit plan: no gas phases, and no rebreather phases.
        PlanInput input = flatLine();
        VizuDiver a = diverOf("A", 20, {back()});
        a.mode = BreathingMode::ccr;
        const std::vector<VizuDiver> team{a, a};
        std::vector<PlanWarning> warnings;
        const auto info = VizuMax::teamInfo(input, input, *input.vizu, run, blankResult(input),
                                            team, true, warnings);
        EXPECT_TRUE(info.phases.empty());
        // With no phase there is nobody to name, which is shown by -1, and the turn falls back to
        // the target distance.
        EXPECT_EQ(info.limiting, -1);
        EXPECT_TRUE(info.reachesTarget);
        EXPECT_DOUBLE_EQ(info.turnM, 200);
    }
    {
        // Scooter settings without checks: the gas rows and the battery row.
        PlanInput input = flatLine();
        input.vizu.mutate().dpv = VizuDpv{};
        const std::vector<VizuDiver> team{diverOf("A", 20, {back()}), diverOf("B", 20, {back()})};
        std::vector<PlanWarning> warnings;
        const auto info = VizuMax::teamInfo(input, input, *input.vizu, run, blankResult(input),
                                            team, false, warnings);
        ASSERT_EQ(info.phases.size(), 3u);
        EXPECT_EQ(info.phases[2].phase, VizuMax::TeamPhase::battery);
        // 30 minutes allowed, 200 m take 4.44: the rest at 45 m/min beyond the target.
        EXPECT_NEAR(*info.phases[2].limits[0], 200 + (30 - 200.0 / 45) * 45, 1e-9);
    }
}

TEST(VizuMaxTeam, PhaseNamesFollowTheCaseOrder) {
    // The six phase texts must be numbered without gaps, in the order of the enumeration. A new
    // phase has to be added at the same place in both.
    EXPECT_EQ(VizuMaxText::phGasIn + 5, VizuMaxText::phBattery);
    EXPECT_EQ(VizuMax::phaseName(VizuMax::TeamPhase::battery), I18n::text(VizuMaxText::phBattery));
    // The block runs from 2129 to 2292, both included, which is 164 texts. Adding or removing one
    // changes the last number here.
    EXPECT_EQ(VizuMaxText::base, 2129);
    EXPECT_EQ(VizuMaxText::base + VizuMaxText::count - 1, 2292);
}

TEST(VizuMaxTeam, SearchesEndOnALineWithoutEnd) {
    // An infinite target may come from a broken file: the searches still end.
    VizuPlan cave = lineOf({{0, 10}, {inf, 10}});
    // An endless line gives no range to search, so the answer is 0 and not the 100 that the limit
    // alone would allow.
    EXPECT_DOUBLE_EQ(VizuMax::farthest(cave, 100, [](double d) { return d; }), 0);
    PlanInput input = scooterLine();
    // Only the cave gets the endless target. The run passed below comes from a fresh line and
    // stays finite.
    input.vizu.mutate().points.back().distanceM = inf;
    std::vector<PlanWarning> warnings;
    const auto info =
        VizuMax::dpv(input, input, *input.vizu, flatRun(scooterLine()), false, warnings);
    ASSERT_TRUE(info.batteryTurnM);
    EXPECT_TRUE(std::isfinite(*info.batteryTurnM));
}

// --- The whole analysis through the engine ---

TEST(VizuMaxAnalyze, OpenCircuitWithoutScooterOrTeam) {
    PlanInput input = ocLine(24, 232);
    // A single diver has nobody to be matched with, so the team part stays absent although a team
    // is set.
    input.vizu.mutate().team = std::vector<VizuDiver>{diverOf("A", 20, {back()})};
    const auto result =
        Vizu::plan(Vizu::withCompiledLevels(input), {.checks = false}, VizuMax::withAnalysis());
    ASSERT_TRUE(result.max);
    EXPECT_EQ(result.max->legs.size(), 3u);
    EXPECT_FALSE(result.max->dpv);
    EXPECT_FALSE(result.max->bailoutPlans);
    EXPECT_FALSE(result.max->scrubberMin);
    EXPECT_FALSE(result.max->scrubberSource);
    EXPECT_FALSE(result.max->team);
}

TEST(VizuMaxAnalyze, RebreatherBailoutPlansAndScrubber) {
    ScopedLanguage language("en");
    PlanInput input = ccrLine();
    {
        // The scrubber figures are filled in even without checks. The bailout plans need checks,
        // so the same plan is calculated again with them below.
        const auto quick =
            Vizu::plan(Vizu::withCompiledLevels(input), {.checks = false}, VizuMax::withAnalysis());
        ASSERT_TRUE(quick.max);
        EXPECT_TRUE(quick.max->scrubberMin);
        EXPECT_TRUE(quick.max->scrubberSource);
        EXPECT_FALSE(quick.max->bailoutPlans);
    }
    input.vizu.mutate().bailout.mode = VizuBailoutMode::hybrid;
    const auto result =
        Vizu::plan(Vizu::withCompiledLevels(input), {.checks = true}, VizuMax::withAnalysis());
    ASSERT_TRUE(result.max);
    ASSERT_TRUE(result.max->bailoutPlans);
    const auto& plans = *result.max->bailoutPlans;
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0].mode, VizuBailoutMode::self);
    EXPECT_EQ(plans[1].mode, VizuBailoutMode::team);
    EXPECT_EQ(plans[2].mode, VizuBailoutMode::hybrid);
    // All three modes are calculated whichever one the plan uses. The flag marks the chosen one,
    // and exactly one row may have it.
    EXPECT_EQ(std::count_if(plans.begin(), plans.end(), [](const auto& p) { return p.active; }), 1);
    EXPECT_TRUE(plans[2].active);
    // Hybrid without a stage dropped inside the cave.
    EXPECT_TRUE(hasText(result.warnings, I18n::text(VizuMaxText::wHybridNoStages)));
}

TEST(VizuMaxAnalyze, ScrubberShorterThanTheDive) {
    ScopedLanguage language("en");
    PlanInput input = ccrLine();
    const auto base =
        Vizu::plan(Vizu::withCompiledLevels(input), {.checks = false}, VizuMax::withAnalysis());
    ASSERT_FALSE(base.error);
    // The runtime depends on the calculated plan, so a first run measures it and the cases are set
    // relative to it. A scrubber lasting exactly the runtime is enough, and half a minute less
    // gives the warning.
    const double runtime = base.plan.runtimeMin;
    struct Case {
        double scrubber;
        bool warned;
    } cases[] = {{runtime, false}, {runtime - 0.5, true}};
    for (const auto& c : cases) {
        // The lookup holds a reference to the current case. It is created inside the loop body, so
        // it is gone before the loop moves on to the next one.
        ScopedScrubberLookup lookup([&](const PlanInput&) { return std::optional(c.scrubber); });
        const auto result =
            Vizu::plan(Vizu::withCompiledLevels(input), {.checks = false}, VizuMax::withAnalysis());
        ASSERT_TRUE(result.max);
        EXPECT_EQ(hasText(result.warnings, I18n::text(VizuMaxText::wScrubberDive,
                                                      PlanFormatter::clock(result.plan.runtimeMin),
                                                      VizuMax::detail::whole(c.scrubber))),
                  c.warned)
            << c.scrubber;
    }
}

} // namespace
} // namespace ostrakel::tests::vizu_max_analysis_test_cpp
