// A dive computer's detail of one dive: gas names, event kinds and the validity checks.
#include "ostrakel/divefile/dc_detail.hpp"
#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/physics/gas.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::dc_detail_test_cpp {

namespace {

using namespace ostrakel;

// Pins a dive computer's detail through three separate groups of checks: names, raw texts and
// hashes of its small types, a table of details run through isValid, and the empty state of
// freshly built objects. Each table row fills one list or text of an otherwise default detail, so
// a failing row points at one rule. The tests share no state and can run in any order.
TEST(DcDetail, GasNamesAndEventKinds) {
    EXPECT_EQ(DcGas(21, 0).name(), Gas(0.21, 0).name());
    EXPECT_EQ(DcGas(100, 0).name(), Gas::oxygen.name());
    EXPECT_EQ(DcGas(60, 40).name(), Gas(0.6, 0.4).name());
    EXPECT_EQ(fromRawValue<DcEventKind>("deco"), DcEventKind::decoStop);
    EXPECT_EQ(fromRawValue<DcEventKind>("mark"), DcEventKind::bookmark);
    // Raw texts are looked up exactly: "deco" gives decoStop, but the enumerator's own spelling or
    // a capital letter finds nothing.
    EXPECT_FALSE(fromRawValue<DcEventKind>("decoStop"));
    EXPECT_FALSE(fromRawValue<DcEventKind>("Alarm"));
    EXPECT_EQ(rawValue(DcEventKind::alarm), "alarm");
    EXPECT_EQ(std::hash<DcGas>{}(DcGas(32, 0)), std::hash<DcGas>{}(DcGas(32, 0)));
}

TEST(DcDetail, Validity) {
    // Every ordered comparison with NaN is false, so a range check that only looks for "too low"
    // or "too high" would let it through.
    const auto nan = std::nan("");
    struct Case {
        const char* name;
        DcDetail detail;
        bool valid;
    };
    const std::vector<Case> cases{
        {"empty", {}, true},
        {"setpoints at the bounds", {.setpoints = {{0, 0.1}, {0, 4.0}}}, true},
        {"setpoint too low", {.setpoints = {{0, 0.09}}}, false},
        {"setpoint too high", {.setpoints = {{0, 4.01}}}, false},
        {"setpoint not a number", {.setpoints = {{0, nan}}}, false},
        {"setpoint before the start", {.setpoints = {{-1, 1.2}}}, false},
        {"setpoints out of order", {.setpoints = {{60, 1.2}, {30, 1.3}}}, false},
        {"loop reading of 0", {.loopPpo2 = {{0, 0.0}}}, true},
        {"loop reading below 0", {.loopPpo2 = {{0, -0.01}}}, false},
        {"loop readings out of order", {.loopPpo2 = {{5, 1}, {4, 1}}}, false},
        {"switches out of order", {.switches = {{10, DcGas(50, 0)}, {5, DcGas(21, 0)}}}, false},
        {"an event before the start", {.events = {{-5, DcEventKind::alarm, 1}}}, true},
        {"events out of order",
         {.events = {{5, DcEventKind::alarm, 1}, {4, DcEventKind::bookmark, 0}}},
         false},
        {"model of 24 characters", {.decoModel = std::string(24, 'z')}, true},
        {"model of 25 characters", {.decoModel = std::string(25, 'z')}, false},
        {"model of 24 wide characters",
         {.decoModel =
              [] {
                  std::string s;
                  // Each "é" takes two bytes in UTF-8, so this text has 48 bytes yet passes, while
                  // 25 plain letters fail: the limit counts characters.
                  for (int i = 0; i < 24; ++i) {
                      s += "é";
                  }
                  return s;
              }()},
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.detail.isValid(), c.valid) << c.name;
    }
}

TEST(DcDetail, RecordedDiveDefaults) {
    const RecordedDive dive;
    EXPECT_FALSE(dive.source);
    EXPECT_FALSE(dive.detail);
    EXPECT_FALSE(dive.floatingTime);
    EXPECT_TRUE(dive.samples.empty() && dive.tanks.empty() && dive.gases.empty());
    const DcDetail detail;
    EXPECT_FALSE(detail.mode);
    EXPECT_FALSE(detail.decoModel);
    const FITSample sample{};
    EXPECT_FALSE(sample.depthM);
    EXPECT_FALSE(sample.temperatureC);
}

} // namespace

} // namespace ostrakel_tests::dc_detail_test_cpp
