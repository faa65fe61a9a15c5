// Team, scooter and slate records of a cave plan and the team cylinder they hold.
#include "ostrakel/caveplan/vizu_team.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_team_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

// The id is the one field that differs between two reads of the same text, so it is checked on its
// own and then lent to the expected value in the full comparison.
TEST(VizuDiver, EmptyObjectReadsDefaultsWithFreshLowerCaseId) {
    const auto a = read<VizuDiver>("{}");
    const auto b = read<VizuDiver>("{}");
    // 36 characters is the hyphenated UUID form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(a.id.size(), 36u);
    EXPECT_TRUE(std::none_of(a.id.begin(), a.id.end(),
                             [](char c) { return std::isupper(static_cast<unsigned char>(c)); }));
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a, VizuDiver{.id = a.id});
    EXPECT_EQ(a.sacLpm, 20);
    // The unset optionals mode, scrubberMin and dpvBurnMin leave no key, while the cylinder list
    // is written even when empty.
    EXPECT_EQ(keysOf(toJson(a)), (std::vector<std::string>{"id", "name", "sacLpm", "cylinders"}));
}

TEST(VizuDiver, TolerantKeysAndWholeCylinderList) {
    // An unknown mode or a text where a number belongs does not reject the diver: the field falls
    // back to its default, which is unset for mode and scrubberMin.
    const auto d = read<VizuDiver>(
        R"({"id":"d1","mode":"scr","sacLpm":"20","scrubberMin":"long",
            "cylinders":[{"gas":{"fO2":0.21,"fHe":0}},{"volumeL":11.1}]})");
    EXPECT_EQ(d.id, "d1");
    EXPECT_FALSE(d.mode);
    EXPECT_EQ(d.sacLpm, 20);
    EXPECT_TRUE(d.cylinders.empty()); // one cylinder without a gas empties the list
    EXPECT_FALSE(d.scrubberMin);

    // The cylinder that was lost above together with its faulty neighbour is kept once it stands
    // alone.
    const auto ok = read<VizuDiver>(R"({"mode":"ccr","cylinders":[{"gas":{"fO2":0.21,"fHe":0}}]})");
    EXPECT_EQ(ok.mode, BreathingMode::ccr);
    ASSERT_EQ(ok.cylinders.size(), 1u);
    EXPECT_EQ(ok.cylinders[0], (TeamCylinder{.gas = {0.21, 0}}));

    // Every optional is set here, so the key list also fixes where each one is written: mode after
    // name, the two minute values after cylinders.
    const VizuDiver full{.id = "x",
                         .name = "Bo",
                         .mode = BreathingMode::oc,
                         .sacLpm = 22,
                         .cylinders = {TeamCylinder{.gas = {0.18, 0.45}, .volumeL = 12},
                                       TeamCylinder{.gas = {1, 0}, .volumeL = 3, .stage = true}},
                         .scrubberMin = 200.0,
                         .dpvBurnMin = 60.0};
    EXPECT_EQ(keysOf(toJson(full)),
              (std::vector<std::string>{"id", "name", "mode", "sacLpm", "cylinders", "scrubberMin",
                                        "dpvBurnMin"}));
    EXPECT_EQ(roundTrip(full), full);
    // Tolerance covers the fields, not the value itself: an array in place of the object throws.
    EXPECT_THROW(read<VizuDiver>("[]"), DecodingError);
}

// A cylinder is strict where a diver is tolerant.
TEST(TeamCylinder, GasIsRequiredAndStageWrittenOnlyWhenTrue) {
    const auto c = read<TeamCylinder>(R"({"gas":{"fO2":0.32,"fHe":0}})");
    EXPECT_EQ(c,
              (TeamCylinder{.gas = {0.32, 0}, .volumeL = 11.1, .startBar = 200, .stage = false}));
    EXPECT_EQ(keysOf(toJson(c)), (std::vector<std::string>{"gas", "volumeL", "startBar"}));
    // In turn: no gas, a gas without fHe, a text as volume, a number as flag. Each one throws
    // instead of falling back to a default.
    for (const char* bad : {R"({"volumeL":12})", R"({"gas":{"fO2":0.32}})",
                            R"({"gas":{"fO2":0.32,"fHe":0},"volumeL":"12"})",
                            R"({"gas":{"fO2":0.32,"fHe":0},"stage":1})"}) {
        EXPECT_THROW(read<TeamCylinder>(bad), DecodingError) << bad;
    }
}

TEST(VizuDpv, DefaultsKeysAndTolerance) {
    const VizuDpv d;
    // Exact comparison holds because the default is expected to be the very double that this
    // division yields.
    EXPECT_EQ(d.batteryShare, 1.0 / 3.0);
    EXPECT_EQ(keysOf(toJson(d)),
              (std::vector<std::string>{"speedMpm", "burnMin", "batteryShare", "towSpeedMpm",
                                        "towSacFactor", "swimSacFactor", "spares"}));
    EXPECT_EQ(read<VizuDpv>(R"({"speedMpm":"fast"})"), VizuDpv{});
    // A fractional count and a text both fall back, whereas 2.0 in the next check is a whole
    // number and reads as 2.
    EXPECT_EQ(read<VizuDpv>(R"({"spares":1.5,"divers":"two"})"), VizuDpv{});
    EXPECT_EQ(read<VizuDpv>(R"({"spares":2.0,"divers":3})"), (VizuDpv{.spares = 2, .divers = 3}));
    const VizuDpv full{.speedMpm = 50, .swimSpeedMpm = 12.0, .spares = 1, .divers = 2};
    EXPECT_EQ(roundTrip(full), full);
}

TEST(VizuSlateOptions, FormatFallsBackToA5) {
    struct Case {
        const char* text;
        VizuSlateOptions expected;
    };
    // Each key falls back separately: "a4" gives a5, and the text "no" gives true without
    // disturbing the valid twoColumn beside it.
    const Case cases[] = {
        {"{}", {VizuSlateFormat::a5, true}},
        {R"({"format":"a4"})", {VizuSlateFormat::a5, true}},
        {R"({"emergency":false,"format":"bigFont"})", {VizuSlateFormat::bigFont, false}},
        {R"({"emergency":"no","format":"twoColumn"})", {VizuSlateFormat::twoColumn, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read<VizuSlateOptions>(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(keysOf(toJson(VizuSlateOptions{})),
              (std::vector<std::string>{"format", "emergency"}));
    EXPECT_EQ(rawValue(VizuBailoutMode::self), "self");
    // Adding a format breaks this count.
    EXPECT_EQ(allCases<VizuSlateFormat>().size(), 3u);
}

} // namespace ostrakel_tests::vizu_team_test_cpp
