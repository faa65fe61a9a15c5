// The isobaric counter-diffusion rule: switch verdicts, rounding and the deco-gas rule.
#include "ostrakel/gas/icd_rule.hpp"

#include "ostrakel/physics/gas.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace ostrakel_tests::icd_rule_test_cpp {

using namespace ostrakel;
using IcdRule::Level;

namespace {
const Gas tx1845 = Gas::trimix(18, 45);
const Gas tx2135 = Gas::trimix(21, 35);
const Gas ean50 = Gas::nitrox(50);
const Gas ean32 = Gas::nitrox(32);
} // namespace

TEST(IcdRule, SwitchVerdicts) {
    struct Case {
        const char* what;
        Gas from;
        Gas to;
        double depthM;
        Level level;
        double dN2;
        double dHe;
    };
    const Case cases[] = {
        {"18/45 to EAN50 at 21 m: 0.13 > 0.09", tx1845, ean50, 21, Level::warning, 0.13, 0.45},
        {"18/45 to air at 33 m", tx1845, Gas::air, 33, Level::danger, 0.42, 0.45},
        {"18/45 to air at exactly 30 m", tx1845, Gas::air, 30, Level::warning, 0.42, 0.45},
        {"18/45 to air at 30.000001 m", tx1845, Gas::air, 30.000001, Level::warning, 0.42, 0.45},
        {"18/45 to air at 30.00001 m", tx1845, Gas::air, 30.00001, Level::danger, 0.42, 0.45},
        {"18/45 to 21/35 at 40 m", tx1845, tx2135, 40, Level::warning, 0.07, 0.10},
        {"18/45 to 15/55: helium rises", tx1845, Gas::trimix(15, 55), 60, Level::ok, -0.07, -0.10},
        {"21/35 to EAN50 at 21 m: 0.06 not above 0.07", tx2135, ean50, 21, Level::ok, 0.06, 0.35},
        {"18/45 to 50/20: nitrogen falls", tx1845, Gas(0.5, 0.2), 21, Level::ok, -0.07, 0.25},
        {"keeps 0.5 % helium: never danger", tx1845, Gas(0.21, 0.005), 60, Level::warning, 0.415,
         0.445},
        {"air to EAN32", Gas::air, ean32, 30, Level::ok, -0.11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = IcdRule::check(c.from, c.to, c.depthM);
        EXPECT_EQ(result.level, c.level);
        EXPECT_NEAR(result.dN2, c.dN2, 1e-12);
        EXPECT_NEAR(result.dHe, c.dHe, 1e-12);
        EXPECT_EQ(result.ok(), c.level == Level::ok);
        EXPECT_EQ(IcdRule::allowed(c.from, c.to, c.depthM), c.level != Level::danger);
        const std::optional<WarningSeverity> severity =
            c.level == Level::ok        ? std::nullopt
            : c.level == Level::warning ? std::optional(WarningSeverity::warning)
                                        : std::optional(WarningSeverity::danger);
        EXPECT_EQ(result.severity(), severity);
    }
}

TEST(IcdRule, WholePercentsRoundHalvesUp) {
    const auto warning = IcdRule::check(tx1845, ean50, 21);
    EXPECT_EQ(warning.n2Percent(), 13);
    EXPECT_EQ(warning.hePercent(), 45);
    EXPECT_EQ(IcdRule::check(tx1845, Gas::trimix(15, 55), 60).hePercent(), -10);

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double fraction;
        std::int64_t percent;
    };
    const Case cases[] = {
        {0.125, 13},
        {-0.125, -12},
        {0.124, 12},
        {nan, 0},
        {inf, std::numeric_limits<std::int64_t>::max()},
        {-inf, std::numeric_limits<std::int64_t>::min()},
        {1e300, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        const IcdRule::Result result{Level::warning, c.fraction, c.fraction};
        EXPECT_EQ(result.n2Percent(), c.percent);
        EXPECT_EQ(result.hePercent(), c.percent);
    }
}

TEST(IcdRule, DecoGasAfterHelium) {
    EXPECT_TRUE(IcdRule::decoBlocked(tx1845, ean32));
    EXPECT_FALSE(IcdRule::decoBlocked(tx1845, ean50));
    EXPECT_TRUE(IcdRule::decoBlocked(tx1845, Gas(0.4999, 0)));
    EXPECT_FALSE(IcdRule::decoBlocked(tx1845, Gas(0.4999999995, 0)));
    EXPECT_FALSE(IcdRule::decoBlocked(tx1845, Gas::oxygen));
    EXPECT_FALSE(IcdRule::decoBlocked(Gas::air, ean32)); // no helium before
    EXPECT_FALSE(IcdRule::decoBlocked(tx1845, Gas(0.5, 0.2)));
    EXPECT_FALSE(IcdRule::decoBlocked(tx1845, Gas(0.32, 0.005)));
    EXPECT_TRUE(IcdRule::decoBlocked(tx1845, Gas(0.32, 0.0049)));
    for (const double depth : {0.0, 6.0, 60.0}) {
        EXPECT_TRUE(IcdRule::blocksSwitch(tx1845, ean32, depth));
        EXPECT_FALSE(IcdRule::blocksSwitch(tx1845, ean50, depth));
    }
}

TEST(IcdRule, LevelsAndResults) {
    for (const Level level : IcdRule::allLevels) {
        EXPECT_EQ(IcdRule::levelFromString(IcdRule::toString(level)), level);
    }
    EXPECT_EQ(IcdRule::toString(Level::danger), "danger");
    EXPECT_FALSE(IcdRule::levelFromString("Danger"));
    EXPECT_FALSE(IcdRule::levelFromString(""));

    const IcdRule::Result a{Level::warning, 0.13, 0.45};
    IcdRule::Result b = a;
    b.dHe = 0.44;
    EXPECT_NE(a, b);
    const std::unordered_set<IcdRule::Result> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace ostrakel_tests::icd_rule_test_cpp
