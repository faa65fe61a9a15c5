// Derived values of the cave result records.
#include "ostrakel/caveroute/vizu_result.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_result_test_cpp {

using namespace ostrakel;

TEST(VizuResultRecords, DerivedValues) {
    // Without a fourth argument ruleBar takes the turn pressure. shownBar rounds that pressure up
    // to whole bar but forgives a tiny excess: 100.0000000005 shows 100, 100.001 shows 101.
    const auto turn = Vizu::CylinderTurn::make(0, 100.0000000005, 90);
    EXPECT_EQ(turn.ruleBar, turn.turnBar);
    EXPECT_EQ(turn.shownBar(), 100);
    EXPECT_EQ(Vizu::CylinderTurn::make(0, 100.001, 90, 80).shownBar(), 101);
    EXPECT_EQ(Vizu::CylinderTurn::make(0, 100.001, 90, 80).ruleBar, 80);

    // An excess of 0.000002 counts once beforeTarget is false, while 0.0000005 does not, so the
    // tolerance lies between the two.
    Vizu::TurnInfo info{.allowedL = 1000, .usedL = 1000.000002, .beforeTarget = true};
    EXPECT_FALSE(info.holdLimited());
    info.beforeTarget = false;
    EXPECT_TRUE(info.holdLimited());
    info.usedL = 1000.0000005;
    EXPECT_FALSE(info.holdLimited());

    Vizu::StageInfo stage{.ruleBar = 140, .actualBar = 140};
    EXPECT_FALSE(stage.overBreathed());
    // Equal pressures pass, but 0.00001 bar below the rule already counts.
    stage.actualBar = 139.99999;
    EXPECT_TRUE(stage.overBreathed());

    EXPECT_FALSE(fromRawValue<Vizu::EventKind>("Drop"));
    EXPECT_EQ(fromRawValue<Vizu::EventKind>("pickup"), Vizu::EventKind::pickup);
    EXPECT_EQ(rawValue(Vizu::TurnLimit::rockBottom), "rockBottom");
}

} // namespace ostrakel_tests::vizu_result_test_cpp
