// Plan versus logged dive: the time warp, tank mapping, findings and table cells.
#include "ostrakel/cave/team/vizu_compare.hpp"

#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::tests::vizu_compare_test_cpp {
namespace {

using testing::calculated;
using testing::ccrLine;
using testing::ocLine;
using testing::ocLineWithStage;
using tests::ScopedLanguage;
using tests::ScopedUnits;
namespace VC = VizuCompare;

/// A log that dives the plan's own depth curve every `stepS` seconds, `delayMin` minutes
/// longer at the deepest point, with the plan's back-gas pressures as a tank when asked.
VC::Track followed(const Vizu::VizuResult& result, bool withTank, double delayMin = 0,
                   double stepS = 10) {
    // Builds the log in two passes, depths by sample and then tank pressures by plan point. Both
    // shift the way out by the same delay, so the two curves stay in step.
    VC::Track track;
    const double runtime = result.plan.runtimeMin + delayMin;
    const double turn = result.times.inMin;
    // The small margin keeps the final sample when the runtime is a whole number of steps but
    // rounding puts it a hair short.
    for (double sec = 0; sec <= runtime * 60 + 1e-9; sec += stepS) {
        const double minute = sec / 60;
        double plannedMinute = minute;
        if (minute > turn) {
            // Holds the plan at the turn until the delay is used up, then resumes it. With a turn
            // at 20 and a delay of 3, minute 22 still reads planned minute 20 and minute 25 reads
            // 22.
            plannedMinute = std::max(turn, minute - delayMin);
        }
        track.t.push_back(sec);
        track.d.push_back(VC::plannedDepth(result.plan.steps, plannedMinute));
    }
    if (withTank) {
        VC::TankTrack tank{"T1", {}, {}};
        std::vector<std::pair<double, double>> marks;
        for (const auto& row : result.points) {
            marks.emplace_back(row.rtIn, row.barIn.at(0));
            // A mark after the turn moves by the delay, like the depths; one exactly at the turn
            // stays put, because the delay starts there.
            marks.emplace_back(row.rtOut + (row.rtOut > turn ? delayMin : 0), row.barOut.at(0));
        }
        // Inbound and outbound marks were added point by point, so their times are mixed. Sorting
        // pairs also puts the lower pressure first where two times are equal.
        std::sort(marks.begin(), marks.end());
        for (const auto& [minute, bar] : marks) {
            // Keeps the tank's times strictly rising: of two marks at one time only the first,
            // with the lower pressure, is stored.
            if (tank.t.empty() || minute * 60 > tank.t.back()) {
                tank.t.push_back(minute * 60);
                tank.bar.push_back(bar);
            }
        }
        track.tanks.push_back(tank);
    }
    return track;
}

TEST(VizuCompare, WarpMatchesEqualCurvesIndexByIndex) {
    const std::vector<double> curve{0, 5, 10, 10, 5, 0};
    // The result has one entry for each sample of the second curve, giving its position in the
    // first; equal curves therefore map every index to itself.
    EXPECT_EQ(VC::warp(curve, curve), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(VC::warp(curve, {}).empty());
    // A log twice as long as the plan: each planned sample takes the mean of its matches.
    const auto half = VC::warp({0, 0, 10, 10, 0, 0}, {0, 10, 0});
    // Ideal pairing would match log samples 0 and 1, 2 and 3, 4 and 5, with means 0.5, 2.5 and
    // 4.5. Only the rising order is required here, so the test does not depend on how ties are
    // settled.
    ASSERT_EQ(half.size(), 3u);
    EXPECT_LT(half[0], half[1]);
    EXPECT_LT(half[1], half[2]);
    // Values that are not numbers cannot send the walk off the grid.
    const auto odd = VC::warp({NAN, 1, INFINITY}, {1, NAN});
    // Only the length is checked, since positions have no useful meaning for such values.
    EXPECT_EQ(odd.size(), 2u);
}

TEST(VizuCompare, PlannedDepth) {
    // The level ends at minute 12 and the gas switch takes no time at minute 15, which leaves a
    // gap of three minutes that no step covers.
    const std::vector<PlanStep> steps{
        PlanStep(0, StepKind::descent, 0, 30, 2, 2, 0, "Air", 0.21, 30, 0, false),
        PlanStep(1, StepKind::level, 30, 30, 10, 12, 0, "Air", 0.84, 30, 0, false),
        PlanStep(2, StepKind::gasSwitch, 6, 6, 0, 15, 0, "Air", 0.21, 0, 0, false),
    };
    struct Case {
        double minute;
        double depth;
    };
    // Minute 1 is halfway down the two-minute descent, so 15 m. Minute 13 falls in the gap and
    // takes the depth of the step to come, 6 m, and after the last step the diver is at the
    // surface.
    for (const auto& c : {Case{0, 0}, Case{1, 15}, Case{2, 30}, Case{7, 30}, Case{13, 6},
                          Case{15, 6}, Case{16, 0}}) {
        EXPECT_DOUBLE_EQ(VC::plannedDepth(steps, c.minute), c.depth) << c.minute;
    }
}

TEST(VizuCompare, SignedTexts) {
    ScopedLanguage english("en");
    ScopedUnits metric(UnitSystem::metric);
    // Zero carries a plus sign, so every difference shown has a sign.
    EXPECT_EQ(VC::signedMin(0), "+0 min");
    EXPECT_EQ(VC::signedMin(3.5), "+4 min");
    // The sign is the true minus U+2212, not a hyphen, so a comparison with "-3 min" would fail.
    EXPECT_EQ(VC::signedMin(-3), "\u22123 min");
    EXPECT_EQ(VC::signedBar(-20), "\u221220 bar");
    EXPECT_EQ(VC::signedBar(15), "+15 bar");
}

TEST(VizuCompare, DefaultTankMap) {
    const auto stage = ocLineWithStage();
    // The map has one entry for each logged tank, not for each planned cylinder: tanks beyond the
    // planned ones get -1, meaning no cylinder.
    const auto map = VC::defaultTankMap(stage, 4);
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 1);
    EXPECT_EQ(map[2], -1);
    // On a rebreather plan no tank is matched by default.
    EXPECT_EQ(VC::defaultTankMap(ccrLine(), 2), (std::vector<std::int64_t>{-1, -1}));
    PlanInput plain = ocLine();
    // Without the cave part of the plan there is nothing to map to, and the tank still gets its
    // entry.
    plain.vizu.reset();
    EXPECT_EQ(VC::defaultTankMap(plain, 1), std::vector<std::int64_t>{-1});
}

TEST(VizuCompare, GuardsFailWithOneLineAndZeros) {
    ScopedLanguage english("en");
    const auto input = ocLine();
    const auto result = calculated(input);
    ASSERT_FALSE(result.error);
    // The valid log; the spoiled ones below are copies of it with one thing broken in each, so a
    // failure points to a single guard.
    const auto good = followed(result, false);
    auto noCave = input;
    noCave.vizu.reset();
    auto engineError = result;
    engineError.error = "failed";
    auto noSteps = result;
    noSteps.plan.steps.clear();
    auto oneSample = good;
    oneSample.t.resize(1);
    oneSample.d.resize(1);
    auto shortDepth = good;
    shortDepth.d.pop_back();
    auto flat = good;
    // Enough samples and matching lengths, but all at time zero: this gets past the size checks
    // and leaves a duration of nothing to divide by.
    std::fill(flat.t.begin(), flat.t.end(), 0.0);
    struct Case {
        const char* name;
        // References, so the table copies no plan or log; the variables above must outlive it.
        const PlanInput& input;
        const Vizu::VizuResult& result;
        const VC::Track& track;
        TextId text;
    };
    const Case cases[] = {
        {"no cave plan", noCave, result, good, VizuMaxText::cmpNoPlan},
        {"engine error", input, engineError, good, VizuMaxText::cmpNoPlan},
        {"no planned steps", input, noSteps, good, VizuMaxText::cmpNoPlan},
        {"one sample", input, result, oneSample, VizuMaxText::cmpNoLog},
        {"depths shorter than times", input, result, shortDepth, VizuMaxText::cmpNoLog},
        {"no logged duration", input, result, flat, VizuMaxText::cmpNoLog},
    };
    for (const auto& c : cases) {
        // All other fields stay at their defaults, so the comparison also proves that a refused
        // log leaves no rows or half-filled figures behind.
        VC::Result expected;
        expected.error = I18n::text(c.text);
        expected.summary = {*expected.error};
        EXPECT_EQ(VC::compare(c.input, c.result, c.track), expected) << c.name;
    }
}

TEST(VizuCompare, LogThatFollowsThePlan) {
    ScopedLanguage english("en");
    const auto input = ocLine();
    const auto result = calculated(input);
    ASSERT_FALSE(result.error);
    const auto last = static_cast<std::int64_t>(input.vizu->points.size()) - 1;

    const auto withTank = VC::compare(input, result, followed(result, true));
    EXPECT_FALSE(withTank.error);
    EXPECT_FALSE(withTank.divergedAt);
    // A log on plan gives just the verdict and the note on the method; any finding would add a
    // line here.
    EXPECT_EQ(withTank.summary, (std::vector<std::string>{I18n::text(VizuMaxText::cmpOnPlan),
                                                          I18n::text(VizuMaxText::cmpMethod)}));
    // The entrance has only an outbound row, the last point only an inbound one.
    ASSERT_EQ(withTank.points.size(), 2 * input.vizu->points.size() - 2);
    // Rows run in the order of the dive: inbound from point 1 to the last, then outbound back to
    // the entrance at 0. With five points that is four rows each way.
    EXPECT_EQ(withTank.points.front().point, 1);
    EXPECT_TRUE(withTank.points.front().inbound);
    EXPECT_EQ(withTank.points.back().point, 0);
    EXPECT_FALSE(withTank.points.back().inbound);
    for (const auto& row : withTank.points) {
        // An inbound row must not be the entrance, and an outbound row must not be the last point.
        EXPECT_NE(row.inbound ? 0 : last, row.point);
        // Half a minute leaves room for the log's ten-second sampling.
        EXPECT_NEAR(row.actualRt, row.planRt, 0.5) << row.name;
        EXPECT_EQ(row.cylinder, 0);
        // Both pressures have to be present before the next line dereferences them.
        ASSERT_TRUE(row.planBar && row.actualBar) << row.name;
        EXPECT_NEAR(*row.actualBar, *row.planBar, 1.0) << row.name;
    }
    EXPECT_NEAR(withTank.turnActual, withTank.turnPlan, 0.5);
    EXPECT_DOUBLE_EQ(withTank.runtimePlan, result.plan.runtimeMin);
    EXPECT_EQ(withTank.tankMap, std::vector<std::int64_t>{0});

    const auto noTank = VC::compare(input, result, followed(result, false));
    // Without a tank the summary gains a line saying that pressures are missing, placed before the
    // note on the method.
    EXPECT_EQ(noTank.summary, (std::vector<std::string>{I18n::text(VizuMaxText::cmpOnPlan),
                                                        I18n::text(VizuMaxText::cmpNoPressure),
                                                        I18n::text(VizuMaxText::cmpMethod)}));

    // A tank mapped to no cylinder is never read.
    const auto unmapped =
        VC::compare(input, result, followed(result, true), std::vector<std::int64_t>{-1});
    for (const auto& row : unmapped.points) {
        EXPECT_FALSE(row.actualBar);
    }
}

TEST(VizuCompare, SlowDiveLeavesThePlan) {
    ScopedLanguage english("en");
    const auto input = ocLine();
    const auto result = calculated(input);
    // Every planned minute takes 1.4 minutes in the log.
    VC::Track slow;
    const double stretch = 1.4;
    for (double sec = 0; sec <= result.plan.runtimeMin * 60 * stretch + 1e-9; sec += 10) {
        slow.t.push_back(sec);
        // Dividing by the stretch turns log time back into plan time: minute 14 of the log shows
        // the depth planned for minute 10.
        slow.d.push_back(VC::plannedDepth(result.plan.steps, sec / 60 / stretch));
    }
    const auto r = VC::compare(input, result, slow);
    ASSERT_TRUE(r.divergedAt);
    // The place where the dive left the plan opens the summary, ahead of the lines on turn and
    // runtime.
    EXPECT_EQ(r.summary.front(), *r.divergedAt);
    EXPECT_NE(r.divergedAt->find("+"), std::string::npos);
    EXPECT_NEAR(r.turnActual, r.turnPlan * stretch, 1.0);
    // Makes sure the turn is late enough to be reported; otherwise the next check would fail for
    // want of the line, not for its wording.
    ASSERT_GE(r.turnActual - r.turnPlan, VC::dtMin);
    EXPECT_EQ(r.summary.at(1), VC::turnLine(r));
    EXPECT_EQ(r.summary.at(2),
              I18n::text(VizuMaxText::cmpRuntime, PlanFormatter::clock(r.runtimePlan),
                         PlanFormatter::clock(r.runtimeActual)));
    // Later rows must not be reached earlier than the ones before them, which holds because the
    // time warp never steps backwards.
    for (std::size_t k = 1; k < r.points.size(); ++k) {
        EXPECT_GE(r.points[k].actualRt, r.points[k - 1].actualRt) << k;
    }
}

TEST(VizuCompare, DepthFindingOnlyWhenDeeperByTwoMetres) {
    ScopedLanguage english("en");
    const auto input = ocLine();
    const auto result = calculated(input);
    struct Case {
        double extraM;
        bool finding;
    };
    // Two metres is itself a finding, and 1.9 m is not. A shallower sample never counts as a depth
    // finding.
    for (const auto& c : {Case{1.9, false}, Case{2.0, true}, Case{-5, false}}) {
        auto track = followed(result, true);
        // Changes a single sample and leaves the rest of the log on plan, so neither time nor
        // pressure is disturbed.
        const auto deepest = std::max_element(track.d.begin(), track.d.end());
        *deepest = result.plan.maxDepthM + c.extraM;
        const auto r = VC::compare(input, result, track);
        const auto depthLine =
            std::find_if(r.summary.begin(), r.summary.end(), [](const std::string& line) {
                // Matches the English wording, which is why the language is fixed at the top of
                // the test.
                return line.starts_with("Deeper than planned");
            });
        EXPECT_EQ(depthLine != r.summary.end(), c.finding) << c.extraM;
    }
}

TEST(VizuCompare, RebreatherRowsCarryNoPressures) {
    ScopedLanguage english("en");
    const auto input = ccrLine();
    const auto result = calculated(input);
    ASSERT_FALSE(result.error) << *result.error;
    const auto r = VC::compare(input, result, followed(result, false));
    ASSERT_FALSE(r.points.empty());
    for (const auto& row : r.points) {
        // -1 marks a row without a cylinder; on a rebreather the rows plan no open-circuit
        // pressure to compare.
        EXPECT_EQ(row.cylinder, -1);
        EXPECT_FALSE(row.planBar);
        EXPECT_FALSE(row.actualBar);
    }
    // The summary must not complain of missing pressures when the plan itself has none.
    EXPECT_EQ(
        std::count(r.summary.begin(), r.summary.end(), I18n::text(VizuMaxText::cmpNoPressure)), 0);
}

TEST(VizuCompare, StopsAfterTheTurnGroupedByTenths) {
    ScopedLanguage english("en");
    ScopedUnits metric(UnitSystem::metric);
    const auto input = ocLine();
    auto result = calculated(input);
    // Fills in the long argument list so that each stop shows just what matters here: depth,
    // minutes, the runtime at its end and whether it lies in the cave.
    const auto stop = [](std::int64_t id, double depth, double minutes, double runtime,
                         bool inVizu) {
        return PlanStep(id, StepKind::stop, depth, depth, minutes, runtime, 0, "Air", 0.3, 0, 0,
                        false, 0, std::nullopt, std::nullopt, std::nullopt, inVizu);
    };
    result.plan.steps = {
        PlanStep(0, StepKind::descent, 0, 30, 2, 2, 0, "Air", 0.21, 30, 0, false),
        stop(1, 12, 1, 3, true), // before the turn
        PlanStep(2, StepKind::level, 30, 30, 18, 21, 0, "Air", 0.84, 30, 0, false),
        PlanStep(3, StepKind::ascent, 30, 6, 3, 24, 0, "Air", 0.4, 6, 0, false),
        stop(4, 6.0, 2, 26, false),
        stop(5, 6.04, 1, 27, true),
        stop(6, 6.05, 1, 28, false),
        PlanStep(7, StepKind::ascent, 6, 0, 1, 29, 0, "Air", 0.21, 0, 0, false),
    };
    // These still describe the calculated dive. They are emptied so that they cannot contradict
    // the steps put in above, and the runtime and turn below are set to match those steps.
    result.plan.exactSteps.clear();
    result.plan.segments.clear();
    result.plan.runtimeMin = 29;
    result.times.inMin = 20;
    const auto r = VC::compare(input, result, followed(result, false));
    // The 12 m stop ends at minute 3, before the turn at 20, and is left out. Of the others, 6.0
    // and 6.04 both round to 6.0 and share a group, while 6.05 rounds to 6.1 and stands alone.
    ASSERT_EQ(r.stops.size(), 2u);
    // The deeper group comes first, although its stop is the last one in the plan.
    EXPECT_DOUBLE_EQ(r.stops[0].depthM, 6.05);
    EXPECT_DOUBLE_EQ(r.stops[0].planMin, 1);
    EXPECT_FALSE(r.stops[0].inVizu);
    // The group keeps the depth of its first stop, adds the minutes, 2 + 1 = 3, and counts as in
    // the cave if one of its stops is.
    EXPECT_DOUBLE_EQ(r.stops[1].depthM, 6.0);
    EXPECT_DOUBLE_EQ(r.stops[1].planMin, 3);
    EXPECT_TRUE(r.stops[1].inVizu);
    const auto table = VC::stopCells(r);
    EXPECT_EQ(table[1], (std::vector<std::string>{"6 m \u2302", "3 min",
                                                  PlanFormatter::clock(r.stops[1].actualMin)}));
    EXPECT_EQ(VC::stopHeader().size(), 3u);
}

TEST(VizuCompare, TableCells) {
    ScopedLanguage english("en");
    ScopedUnits metric(UnitSystem::metric);
    VC::Result r;
    // The second row has neither pressure, and its log time is earlier than planned, which covers
    // the dash and the minus sign.
    r.points = {{1, true, "P1", 10, 13.2, 0, 180.2, 170.04}, {1, false, "P1", 30, 29, 0, {}, {}}};
    const auto table = VC::cells(ocLine(), r);
    ASSERT_EQ(table.size(), 2u);
    // 13.2 is shown rounded up as 14, and the difference reads +4 to agree with the 10 and 14
    // beside it, although the exact one is 3.2.
    EXPECT_EQ(table[0], (std::vector<std::string>{"P1 " + I18n::text(VizuText::in), "10", "14",
                                                  "+4 min", "180", "170"}));
    EXPECT_EQ(table[1][0], "P1 " + I18n::text(VizuText::out));
    EXPECT_EQ(table[1][3], "\u22121 min");
    // A missing pressure is shown as a dash, not as zero, which would read as an empty cylinder.
    EXPECT_EQ(table[1][4], "\u2014");
    EXPECT_EQ(table[1][5], "\u2014");
    EXPECT_EQ(VC::header().size(), 6u);
}

} // namespace
} // namespace ostrakel::tests::vizu_compare_test_cpp
