// The run times of a cave plan's point table and itinerary are the time lines' moments, in the
// minutes and seconds the schedule and the totals read.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace ostrakel_tests::plan_figures_agree_run_times_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

bool isClock(const std::string& cell) {
    static const std::regex clock("[0-9]+:[0-5][0-9]");
    return std::regex_match(cell, clock);
}

TEST(PlanFiguresAgree, TheTablesRunTimesAreTheTimeLinesMoments) {
    // The slate read "44" in the run-time columns beside "43:36" in its totals: the same moment
    // in two roundings.
    std::size_t lines = 0;
    forEachRun([&lines](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.vizu->error || run.vizu->through) {
            return;
        }
        const auto shown = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(shown) << name;
        ++lines;
        auto plan = run.input;
        plan.name = "Reference line";
        const auto points = VizuFormatter::pointCells(plan, *run.vizu);
        ASSERT_FALSE(points.empty()) << name;
        const bool outAndBack = plan.vizu->kind() == VizuRouteKind::outAndBack;
        for (const auto& row : points) {
            ASSERT_GE(row.size(), 5u) << name;
            EXPECT_TRUE(isClock(row[3])) << name << ": " << row[3];
            EXPECT_TRUE(outAndBack ? isClock(row[4]) : row[4] == "—") << name << ": " << row[4];
        }
        // Back at the entry the way out ends where the route does.
        if (outAndBack) {
            EXPECT_EQ(points.front()[4], PlanFormatter::clockText(shown->routeSec(), 0)) << name;
        }
        // The units row names minutes and seconds over both run-time columns.
        const auto units = VizuFormatter::pointUnits();
        ASSERT_GE(units.size(), 5u);
        EXPECT_EQ(units[3], I18n::text(ScheduleText::minSec)) << name;
        EXPECT_EQ(units[4], units[3]) << name;
        // The itinerary's run times read alike and end on the surface of the time line.
        const auto cells = VizuItinerary::cells(plan, run.vizu->itinerary);
        ASSERT_FALSE(cells.empty()) << name;
        for (const auto& row : cells) {
            ASSERT_GE(row.size(), 2u) << name;
            EXPECT_TRUE(isClock(row[1])) << name << ": " << row[0] << " | " << row[1];
        }
        EXPECT_EQ(cells.back()[1], PlanFormatter::clockText(shown->totalSec, 0)) << name;
        // The slate prints them so.
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        EXPECT_TRUE(contains(slate, points.back()[3])) << name << "\n" << slate;
    });
    EXPECT_GE(lines, 20u);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_run_times_test_cpp
