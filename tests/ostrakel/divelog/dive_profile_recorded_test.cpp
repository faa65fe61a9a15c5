// Profiles built from a dive computer's recorded dive: setpoints, loop oxygen, switches, events.
#include "ostrakel/divelog/dive_profile.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::dive_profile_recorded_test_cpp {

using namespace ostrakel;

namespace {

constexpr double t0 = 7.0e8;

/// One sample a second for `seconds` seconds at 10 m.
RecordedDive dive(int seconds, std::optional<DcDetail> detail) {
    RecordedDive d;
    d.start = Date{t0};
    for (int s = 0; s <= seconds; ++s) {
        d.samples.push_back({Date{t0 + s}, 10.0, std::nullopt});
    }
    d.detail = std::move(detail);
    return d;
}

} // namespace

TEST(DiveProfileFromRecorded, HoldsSetpointsAndLoopReadingsPerSample) {
    DcDetail detail;
    detail.setpoints = {{60'000, 0.7}, {120'000, 1.3}};
    detail.loopPpo2 = {{0, 0.625}, {10'000, 1.004}};
    detail.decoModel = "GF 30/70";
    const auto p = DiveProfile::from(dive(180, detail), Uuid::random(), 60);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->sp);
    EXPECT_EQ(p->t, (std::vector<std::int64_t>{0, 60, 120, 180}));
    // Before the first setpoint the first one holds.
    EXPECT_EQ(p->sp, (std::vector<std::int64_t>{70, 70, 130, 130}));
    EXPECT_EQ(p->po, (std::vector<std::int64_t>{63, 100, 100, 100})); // halves away from 0
    EXPECT_EQ(p->dc, "GF 30/70");
    EXPECT_FALSE(p->sw);
    EXPECT_FALSE(p->ev);
}

TEST(DiveProfileFromRecorded, SwitchesAndEventsWithinTheProfile) {
    DcDetail detail;
    detail.switches = {{-400, DcGas(32, 0)},        // rounds to 0: kept
                       {1'500, DcGas(50, 0)},       // 2 s
                       {3'599'500, DcGas(100, 0)}}; // 3600 s: after the last sample
    detail.events = {{30'000, DcEventKind::alarm, 7}, {30'000, DcEventKind::bookmark, 0}};
    const auto p = DiveProfile::from(dive(3599, detail), Uuid::random(), 4);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->sw);
    EXPECT_EQ(*p->sw, (std::vector<DiveGasSwitch>{{0, 32, 0}, {2, 50, 0}}));
    ASSERT_TRUE(p->ev);
    EXPECT_EQ(*p->ev, (std::vector<DiveEvent>{{30, "alarm", 7}, {30, "mark", 0}}));
    EXPECT_FALSE(p->sp);
    EXPECT_FALSE(p->dc);
    // With the last sample at 3600 s the last switch is kept.
    const auto longer = DiveProfile::from(dive(3600, detail), Uuid::random(), 4);
    EXPECT_EQ(longer->sw->back(), (DiveGasSwitch{3600, 100, 0}));
}

TEST(DiveProfileFromRecorded, FallsBackToThePlainProfile) {
    const auto plain =
        DiveProfile::from(dive(60, std::nullopt), Uuid::random(), 4, Date{t0 + 1000});
    ASSERT_TRUE(plain);
    struct Case {
        const char* name;
        DcDetail detail;
    };
    DcDetail tooHigh;
    tooHigh.setpoints = {{0, 4.2}};
    DcDetail longModel;
    longModel.decoModel = std::string(25, 'm');
    DcDetail tooManyEvents;
    for (int i = 0; i < 401; ++i) {
        tooManyEvents.events.push_back({i, DcEventKind::bookmark, 0});
    }
    DcDetail unordered;
    unordered.setpoints = {{60'000, 1.3}, {0, 0.7}};
    const Case cases[] = {
        {"a setpoint of 4.2 bar is no valid detail", tooHigh},
        {"setpoints out of time order", unordered},
        {"a model name of 25 characters", longModel},
        {"more events than a profile holds", tooManyEvents},
    };
    for (const auto& c : cases) {
        const auto p = DiveProfile::from(dive(60, c.detail), plain->id, 4, Date{t0 + 1000});
        EXPECT_EQ(p, plain) << c.name;
    }
    // No samples with depth: no profile at all.
    RecordedDive empty;
    empty.detail = DcDetail{};
    EXPECT_FALSE(DiveProfile::from(empty, Uuid::random(), 4));
}

} // namespace ostrakel_tests::dive_profile_recorded_test_cpp
