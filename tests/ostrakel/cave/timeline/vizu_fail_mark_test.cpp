// The fail mark's decision taken from a cave result.
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_fail_mark_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;

// Puts a table of cave results through the fail mark and its share text, then grades an outcome
// after its source result is destroyed. An error, gas running out or a broken reserve marks the
// text; a result with neither run nor error stays unmarked. The shared text goes back in as input,
// because sharing twice must not add a second mark.
TEST(VizuFailMark, DecisionFromACaveResult) {
    PlanInput thinReserve = fx::comfortableLine();
    // The same line passes further down with its own reserve, so the 0.9 alone makes this plan
    // fail.
    thinReserve.vizu.mutate().backReserveFraction = 0.9;
    auto failed = fx::calculated(fx::comfortableLine());
    failed.error = "no plan";
    // With the run gone as well, only the error is left to decide.
    failed.mainRun.reset();
    auto noRun = fx::calculated(fx::comfortableLine());
    noRun.mainRun.reset();
    struct Case {
        const char* name;
        Vizu::VizuResult result;
        bool fails;
    };
    const Case cases[] = {
        {"an error fails without a run", failed, true},
        {"no run and no error passes", noRun, false},
        {"out of gas fails", fx::calculated(fx::ocLine()), true},
        {"below the reserve fails", fx::calculated(thinReserve), true},
        {"a green plan passes", fx::calculated(fx::comfortableLine()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintFailMark::fails(c.result), c.fails);
        const std::string shared = PrintFailMark::shareText("Plan", c.result);
        EXPECT_EQ(shared, c.fails ? PrintFailMark::text() + "\nPlan" : "Plan");
        EXPECT_EQ(PrintFailMark::shareText(shared, c.result), shared) << "marked once";
    }
    // The outcome grades the shown verdict after the result it came from is gone.
    PrintFailMark::Outcome outcome;
    {
        const auto result = fx::calculated(fx::comfortableLine());
        outcome = PrintFailMark::outcomeOf(result);
    }
    // The callable is invoked below, so the test stops here if it is empty.
    ASSERT_TRUE(outcome.shownLevel);
    EXPECT_EQ(outcome.trackGas, PrintFailMark::TrackGas::ok);
    EXPECT_NE(outcome.shownLevel(), PrintFailMark::VerdictLevel::red);
}

} // namespace

} // namespace ostrakel_tests::vizu_fail_mark_test_cpp
