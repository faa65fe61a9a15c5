// Sheet heights: the ideal never below the minimum, everything capped by a usable height.
#include "ostrakel/util/sheet_fit.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace ostrakel_tests::sheet_fit_test_cpp {

using ostrakel::SheetHeights;

// Checks the minimum, ideal and maximum heights worked out for a sheet from its wishes and an
// optional available height. The ideal is first raised to the minimum, then all are capped by the
// available height if that is positive and finite; otherwise the maximum is infinite.
TEST(SheetFit, Heights) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double minHeight;
        double idealHeight;
        std::optional<double> available;
        SheetHeights expected;
    };
    const Case cases[] = {
        {"ideal below minimum, no available height", 300, 200, std::nullopt, {300, 300, inf}},
        {"ideal capped by available", 300, 500, 400, {300, 400, 400}},
        {"both capped by a small available height", 300, 500, 250, {250, 250, 250}},
        {"zero counts as none", 300, 500, 0, {300, 500, inf}},
        {"negative counts as none", 300, 500, -10, {300, 500, inf}},
        {"infinity counts as none", 300, 500, inf, {300, 500, inf}},
        {"NaN counts as none", 300, 500, std::numeric_limits<double>::quiet_NaN(), {300, 500, inf}},
    };
    // With 300, 500 and 250 available, the cap wins even over the minimum and all three become
    // 250. With 400 available only the ideal drops, from 500 to 400.
    for (const auto& c : cases) {
        EXPECT_EQ(ostrakel::SheetFit::heights(c.minHeight, c.idealHeight, c.available), c.expected)
            << c.name;
    }
}

} // namespace ostrakel_tests::sheet_fit_test_cpp
