// The time columns of a schedule table: whole minutes, or exact minutes and seconds.
#include "ostrakel/model/schedule_times.hpp"

#include "tests/ostrakel/docs/plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::schedule_times_test_cpp {

using namespace plan_docs_test;

namespace {

PlanStep timed(double minutes, double runtime, double paddingMin = 0) {
    PlanStep s = step(StepKind::stop, 6, 6, minutes, runtime);
    s.paddingMin = paddingMin;
    return s;
}

} // namespace

TEST(ScheduleTimes, WholeMinuteSchedules) {
    tests::ScopedLanguage en("en");
    EXPECT_EQ(PlanFormatter::scheduleTimes({}), ScheduleTimes{});
    EXPECT_FALSE(PlanFormatter::isExact({}));

    const std::vector<PlanStep> steps = {
        timed(20, 22), timed(3, 25, 2),
        timed(std::nan(""), std::numeric_limits<double>::infinity())};
    EXPECT_FALSE(PlanFormatter::isExact(steps)) << "non-finite values are ignored";
    const ScheduleTimes times = PlanFormatter::scheduleTimes(steps);
    EXPECT_FALSE(times.exact);
    EXPECT_EQ(times.decimals, 0);
    EXPECT_EQ(times.duration, (std::vector<std::string>{"20", "3", "—"}));
    EXPECT_EQ(times.runtime, (std::vector<std::string>{"22", "25", "—"}));
    EXPECT_EQ(times.durationUnits, (std::vector<std::int64_t>{20, 3, 0}));
    EXPECT_EQ(times.runtimeUnits, (std::vector<std::int64_t>{22, 25, 0}));
    EXPECT_EQ(times.padding[1], "2");
    EXPECT_FALSE(times.padding[0]);
    EXPECT_EQ(times.unit(), "min");
}

TEST(ScheduleTimes, DurationInWholeMinutesNeverReadsShorterThanItsRow) {
    tests::ScopedLanguage en("en");
    struct Case {
        const char* name;
        std::vector<PlanStep> steps;
        std::size_t index;
        const char* shown; ///< the row's duration text
        std::int64_t minutes;
    };
    const Case cases[] = {
        {"20:20 is 21 min", {timed(10, 10), timed(20 + 1.0 / 3, 30 + 1.0 / 3)}, 1, "20:20", 21},
        {"a whole minute in an exact table", {timed(4, 4), timed(0.5, 4.5)}, 0, "4:00", 4},
        {"a fraction of a second still counts",
         {timed(10, 10), timed(0.004, 10.004)},
         1,
         "0:00.2",
         1},
        {"whole-minute table", {timed(20, 22), timed(3, 25)}, 1, "3", 3},
        {"no time", {timed(20, 22), timed(0, 22)}, 1, "0", 0},
    };
    for (const Case& c : cases) {
        const ScheduleTimes times = PlanFormatter::scheduleTimes(c.steps);
        EXPECT_EQ(times.duration[c.index], c.shown) << c.name;
        EXPECT_EQ(times.durationWholeMinutes(c.index), c.minutes) << c.name;
    }
    EXPECT_EQ(PlanFormatter::scheduleTimes({timed(3, 3)}).durationWholeMinutes(7), 0)
        << "out of range";
    // A duration saturated at the integer limit rounds up without overflowing.
    ScheduleTimes saturated;
    saturated.exact = true;
    saturated.decimals = 3;
    saturated.durationUnits = {std::numeric_limits<std::int64_t>::max(), -5};
    EXPECT_EQ(saturated.durationWholeMinutes(0),
              std::numeric_limits<std::int64_t>::max() / 60000 + 1);
    EXPECT_EQ(saturated.durationWholeMinutes(1), 0);
}

TEST(ScheduleTimes, ExactSchedulesChainTheirDurations) {
    tests::ScopedLanguage en("en");
    // Back to back: 0.5 and 1.25 minutes end at 0.5 and 1.75.
    ScheduleTimes t = PlanFormatter::scheduleTimes({timed(0.5, 0.5), timed(1.25, 1.75)});
    EXPECT_TRUE(t.exact);
    EXPECT_EQ(t.decimals, 0);
    EXPECT_EQ(t.duration, (std::vector<std::string>{"0:30", "1:15"}));
    EXPECT_EQ(t.runtime, (std::vector<std::string>{"0:30", "1:45"}));
    EXPECT_EQ(t.unit(), I18n::text(2632));

    // A step of 0.24 s is 0 units at whole seconds and 2 at tenths.
    t = PlanFormatter::scheduleTimes({timed(10, 10), timed(0.004, 10.004), timed(1, 11.004)});
    EXPECT_EQ(t.decimals, 1);
    EXPECT_EQ(t.duration[1], "0:00.2");
    // The durations add up exactly to the run time of the last row.
    EXPECT_EQ(t.durationUnits[0] + t.durationUnits[1] + t.durationUnits[2], t.runtimeUnits[2]);

    // A gas switch without time keeps 0 units and leaves the chain alone.
    t = PlanFormatter::scheduleTimes(
        {timed(1.5, 1.5), step(StepKind::gasSwitch, 6, 6, 0, 1.5), timed(2.25, 3.75)});
    EXPECT_EQ(t.durationUnits, (std::vector<std::int64_t>{90, 0, 135}));
    EXPECT_EQ(t.duration[1], "0:00");

    // Rounding of each run time on its own would show 0:31 + 0:30 for a run time of 1:01; the
    // chain takes the second start from the first end instead.
    t = PlanFormatter::scheduleTimes({timed(0.508, 0.508), timed(0.5, 1.008)});
    EXPECT_EQ(t.durationUnits[0] + t.durationUnits[1], t.runtimeUnits[1]);

    // Padding in the exact unit.
    t = PlanFormatter::scheduleTimes({timed(2.5, 2.5, 0.5)});
    EXPECT_EQ(t.padding[0], "0:30");

    // Precision stops at milliseconds even when a step still shows nothing.
    t = PlanFormatter::scheduleTimes({timed(1e-8 + 0.5, 0.5), timed(1e-8, 0.50000001)});
    EXPECT_LE(t.decimals, 3);
}

TEST(ScheduleTimes, InfiniteRunTimesDoNotOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const ScheduleTimes t = PlanFormatter::scheduleTimes({timed(0.5, 0.5), timed(inf, -inf)});
    EXPECT_TRUE(t.exact);
    EXPECT_EQ(t.duration.size(), 2u);
}

} // namespace ostrakel_tests::schedule_times_test_cpp
