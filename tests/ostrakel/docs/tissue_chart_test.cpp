// The tissue loading grid of a computed plan.
#include "ostrakel/docs/tissue_chart.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/model/environment.hpp"
#include "plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::tissue_chart_test_cpp {

using namespace plan_docs_test;
namespace TC = ostrakel::TissueChart;

namespace {

// Leaving out he keeps pHe unset, which is a different input from a list of zeros. The
// LoadingScale test uses both.
ProfilePoint sample(double time, double depth, std::vector<double> n2,
                    std::optional<std::vector<double>> he = std::nullopt) {
    ProfilePoint p(time, depth, 0);
    p.pN2 = std::move(n2);
    p.pHe = std::move(he);
    return p;
}

// Samples lie one minute apart from 0 to count - 1, so the time of a sample equals its position.
// The count must be at least 1, because the extra sample is inserted at begin() + 1.
PlanResult withSamples(std::size_t count) {
    PlanResult r = result({});
    for (std::size_t i = 0; i < count; ++i) {
        r.editProfile().push_back(sample(static_cast<double>(i), 10, std::vector<double>(16, 1.0)));
    }
    std::vector<ProfilePoint>& profile = r.editProfile();
    profile.insert(profile.begin() + 1, ProfilePoint(0.5, 10, 0)); // no tensions: left out
    return r;
}

} // namespace

// The scale has two fixed points: 1.0 where the tissue pressure equals the ambient pressure, and
// 2.0 where it reaches the tolerated pressure. Below ambient it is the plain ratio, so half the
// ambient pressure gives 0.5.
TEST(TissueChart, LoadingScale) {
    const DiveEnvironment sea(0, WaterType::salt);
    const double ambient = sea.pressureAtDepth(20);
    std::vector<double> n2(16, ambient);
    n2[1] = ambient / 2;
    // Compartment 2 at its tolerated pressure, nitrogen and helium mixed.
    const double pN2 = 2.0;
    const double pHe = 1.5;
    // Mixed coefficients are the nitrogen and helium values weighted by their pressures. They
    // depend only on the ratio of the two gases.
    const double a = (ZHL16C::n2A[2] * pN2 + ZHL16C::heA[2] * pHe) / (pN2 + pHe);
    const double b = (ZHL16C::n2B[2] * pN2 + ZHL16C::heB[2] * pHe) / (pN2 + pHe);
    const double tolerated = ambient / b + a;
    std::vector<double> he(16, 0.0);
    // Splits the tolerated pressure in the same ratio of 2.0 to 1.5. The sum is then exactly the
    // tolerated pressure, and the coefficients above still apply.
    n2[2] = tolerated * pN2 / (pN2 + pHe);
    he[2] = tolerated * pHe / (pN2 + pHe);
    const ProfilePoint point = sample(3, 20, n2, he);
    EXPECT_DOUBLE_EQ(*TC::value(point, 0, sea), 1.0);
    EXPECT_DOUBLE_EQ(*TC::value(point, 1, sea), 0.5);
    EXPECT_NEAR(*TC::value(point, 2, sea), 2.0, 1e-12);

    // No helium tensions count as no helium; short lists and bad indices give nothing.
    const ProfilePoint shortList = sample(3, 20, std::vector<double>(3, ambient));
    EXPECT_DOUBLE_EQ(*TC::value(shortList, 2, sea), 1.0);
    // The list holds three tensions, so index 2 is the last valid one and index 3 must give no
    // value.
    EXPECT_FALSE(TC::value(shortList, 3, sea));
    EXPECT_FALSE(TC::value(point, 16, sea));
    EXPECT_FALSE(TC::value(point, -1, sea));
    EXPECT_FALSE(TC::value(ProfilePoint(3, 20, 0), 0, sea));
    // More tensions than compartments: the coefficients stop at sixteen.
    EXPECT_FALSE(TC::value(sample(3, 20, std::vector<double>(20, 1.0)), 17, sea));
}

// The step is the number of samples divided by the column limit, rounded up, and the last sample
// is added if the step missed it. 241 samples give step 2 and 121 columns. 5 samples with a limit
// of 1 give positions 0 and 4, so the result can exceed the limit by one.
TEST(TissueChart, GridThinning) {
    const DiveEnvironment sea(0, WaterType::salt);
    struct Case {
        std::size_t samples;
        std::int64_t maxColumns;
        std::size_t columns;
        double lastTime;
    } cases[] = {{240, 240, 240, 239},
                 {241, 240, 121, 240},
                 {250, 240, 126, 249},
                 {1, 240, 1, 0},
                 {5, 1, 2, 4}};
    for (const auto& c : cases) {
        const auto grid = TC::grid(withSamples(c.samples), sea, c.maxColumns);
        ASSERT_EQ(grid.size(), c.columns) << c.samples;
        EXPECT_EQ(grid.back().timeMin, c.lastTime) << c.samples;
        EXPECT_EQ(grid.front().timeMin, 0) << c.samples;
    }
    // 250 samples: positions 0, 2, …, 248 and then the last one.
    const auto grid = TC::grid(withSamples(250), sea, 240);
    // Column 124 at step 2 is position 248. The added last sample at 249 follows it as column 125.
    EXPECT_EQ(grid[124].timeMin, 248);

    EXPECT_TRUE(TC::grid(result({}), sea, 240).empty());
    EXPECT_TRUE(TC::grid(withSamples(10), sea, 0).empty()) << "no columns asked for";
    EXPECT_TRUE(TC::grid(withSamples(10), sea, -3).empty());
}

TEST(TissueChart, GridOfAPlannedDive) {
    const PlanInput input = PlanInput::sampleTech();
    const PlanResult r = Planning::plan(input);
    ASSERT_FALSE(r.error);
    const auto grid = TC::grid(r, input.env, 240);
    // An empty grid would let the loops below pass without checking a single value.
    ASSERT_FALSE(grid.empty());
    for (const auto& column : grid) {
        for (const double v : column.values) {
            // The values come from a real plan with its own environment, so exact numbers are not
            // fixed here, only that each can be drawn.
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GE(v, 0);
        }
    }
}

} // namespace ostrakel_tests::tissue_chart_test_cpp
