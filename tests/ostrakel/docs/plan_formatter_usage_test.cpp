// Grouping a plan's gas use by gas for summaries.
#include "ostrakel/model/plan_formatter.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_formatter_usage_test_cpp {

using namespace ostrakel;

TEST(PlanFormatter, GroupedUsageMergesCylindersOfOneGas) {
    const std::vector<GasUsage> usage = {
        GasUsage(0, "Air", 1000, 80, 120, true),
        GasUsage(1, "EAN50", 400, 50, 150, true),
        GasUsage(2, "Air", 1500, 120, 60, false),
        GasUsage(GasUsage::rebreatherOxygen, "O2", 100, 10, 190, true),
        GasUsage(GasUsage::rebreatherOxygen, "O2", 50, 5, 195, true),
        GasUsage(3, "O2", 300, 30, 170, true),
    };
    const auto groups = PlanFormatter::groupedUsage(usage);
    ASSERT_EQ(groups.size(), 5u);

    EXPECT_EQ(groups[0].first, 2);
    EXPECT_EQ(groups[0].second, GasUsage(0, "Air", 2500, 120, 60, false));
    EXPECT_EQ(groups[1].first, 1);
    EXPECT_EQ(groups[1].second, usage[1]);
    // The rebreather's own oxygen stays apart, from the cylinders and from itself.
    EXPECT_EQ(groups[2].second, usage[3]);
    EXPECT_EQ(groups[3].second, usage[4]);
    EXPECT_EQ(groups[4].first, 1);
    EXPECT_EQ(groups[4].second, usage[5]);

    EXPECT_TRUE(PlanFormatter::groupedUsage({}).empty());
}

} // namespace ostrakel_tests::plan_formatter_usage_test_cpp
