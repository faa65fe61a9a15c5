// Stages, stage zones, stage sizes and the out-of-gas and bailout settings.
#include "ostrakel/caveplan/vizu_out_of_gas.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include "ostrakel/text/units.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_stage_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

// Covers the settings around staged cylinders by reading JSON, comparing the result with a value
// built in code, and writing it back. The readers mix two policies: some keys fall back quietly
// when they are malformed, while others make the read throw, and the tests fix which key follows
// which. Optional values that are unset must stay out of the written object. For bailout the
// stored mode and the mode in effect are separate, so both are checked.
TEST(VizuStage, CylinderAloneReadsAsDefaults) {
    const auto s = read<VizuStage>(R"({"cylinderId":"C"})");
    EXPECT_EQ(s, VizuStage{.cylinderId = "C"});
    EXPECT_TRUE(s.breatheIn);
    EXPECT_TRUE(s.breatheOut);
    EXPECT_EQ(keysOf(toJson(s)),
              (std::vector<std::string>{"cylinderId", "breatheIn", "breatheOut"}));
}

TEST(VizuStage, TolerantAndStrictKeys) {
    struct Case {
        const char* name;
        const char* text;
        bool fails;
    };
    // The cache depth is optional yet strict: null counts as absent, but text throws instead of
    // being ignored. The rule is tolerant, so "quarter", which is not a stage rule, leaves it
    // unset.
    const Case cases[] = {
        {"stage rule that is a turn rule", R"({"cylinderId":"C","rule":"quarter"})", false},
        {"cache depth as text", R"({"cylinderId":"C","externalCacheDepthM":"deep"})", true},
        {"cache depth null", R"({"cylinderId":"C","externalCacheDepthM":null})", false},
        {"breathe in as text", R"({"cylinderId":"C","breatheIn":"no"})", false},
        {"no cylinder", R"({"dropPointId":"P"})", true},
        {"cylinder as number", R"({"cylinderId":5})", true},
    };
    for (const auto& c : cases) {
        if (c.fails) {
            EXPECT_THROW(read<VizuStage>(c.text), DecodingError) << c.name;
        } else {
            const auto s = read<VizuStage>(c.text);
            // The same three checks serve each accepted row because none of them supplies a usable
            // value for these fields. A row with a valid rule or depth would need its own
            // expectations.
            EXPECT_FALSE(s.rule) << c.name;
            EXPECT_FALSE(s.externalCacheDepthM) << c.name;
            EXPECT_TRUE(s.breatheIn) << c.name;
        }
    }
    // Both breathe flags are false, the opposite of their defaults, so a key lost in writing or
    // reading would come back as true and break the comparison.
    const VizuStage full{.cylinderId = "C",
                         .dropPointId = "P",
                         .dropFraction = 0.5,
                         .breatheIn = false,
                         .breatheOut = false,
                         .rule = StageRule::custom,
                         .carrierId = "d",
                         .externalCacheDepthM = 4.0};
    EXPECT_EQ(roundTrip(full), full);
}

TEST(StageZoneAndSize, Forms) {
    EXPECT_EQ(read<StageZone>(R"({"fromM":5,"toM":9})"), (StageZone{5, 9, StageZoneKind::noPass}));
    // The spelling has to match exactly: "nodrop" is not recognised and becomes noPass, the same
    // result as leaving the kind out.
    EXPECT_EQ(read<StageZone>(R"({"fromM":5,"toM":9,"kind":"nodrop"})").kind,
              StageZoneKind::noPass);
    EXPECT_THROW(read<StageZone>(R"({"fromM":5})"), DecodingError);
    const StageZone z{1, 2, StageZoneKind::noDrop};
    EXPECT_EQ(keysOf(toJson(z)), (std::vector<std::string>{"fromM", "toM", "kind"}));
    EXPECT_EQ(roundTrip(z), z);

    // A size without a fill pressure is rejected instead of being given a default fill.
    EXPECT_THROW(read<StageSize>(R"({"volumeL":7})"), DecodingError);
    EXPECT_EQ(read<StageSize>(R"({"volumeL":7,"fillBar":232})"), (StageSize{7, 232}));
    const std::vector<StageSize> expected{{5.7, 207}, {7.0, 232}, {11.1, 207}, {12.0, 232}};
    EXPECT_EQ(StageSize::defaults(UnitSystem::metric), expected);
    // In imperial units the fills are the 3000 and 3350 psi a diver fills to, not 3002 and 3365.
    const double full = 3000 / Units::psiPerBar;
    const double high = 3350 / Units::psiPerBar;
    const std::vector<StageSize> imperial{{5.7, full}, {7.0, high}, {11.1, full}, {12.0, high}};
    EXPECT_EQ(StageSize::defaults(UnitSystem::imperial), imperial);
}

TEST(VizuOutOfGas, DefaultsAndTolerance) {
    const auto empty = read<VizuOutOfGas>("{}");
    // The values are given by position, so this line also depends on the order in which the fields
    // are declared. Reordering them needs a matching change here.
    EXPECT_EQ(empty, (VizuOutOfGas{true, 2.0, 3.0, 1.0, true, 20.0}));
    EXPECT_EQ(keysOf(toJson(empty)),
              (std::vector<std::string>{"enabled", "pairFactor", "problemMin", "speedFactor",
                                        "oneStageForTwo", "floorBar"}));
    // Each bad key falls back on its own: the text floor stays at 20 and the number 0 is not taken
    // as false, while the valid problemMin of 5 is still used.
    const auto text = read<VizuOutOfGas>(R"({"floorBar":"20","problemMin":5,"enabled":0})");
    EXPECT_EQ(text, (VizuOutOfGas{.problemMin = 5}));
}

TEST(VizuBailout, ModeAndEffectiveMode) {
    struct Case {
        const char* text;
        std::optional<VizuBailoutMode> mode;
        VizuBailoutMode effective;
    };
    // An explicit mode wins over the team flag, as the second row shows with self despite team
    // being true. Without a usable mode the flag decides, so the unknown "solo" leaves the mode
    // unset and gives team.
    const Case cases[] = {
        {R"({"team":true})", std::nullopt, VizuBailoutMode::team},
        {R"({"team":true,"mode":"self"})", VizuBailoutMode::self, VizuBailoutMode::self},
        {R"({"team":true,"mode":"solo"})", std::nullopt, VizuBailoutMode::team},
        {R"({})", std::nullopt, VizuBailoutMode::self},
        {R"({"mode":"hybrid"})", VizuBailoutMode::hybrid, VizuBailoutMode::hybrid},
    };
    for (const auto& c : cases) {
        const auto b = read<VizuBailout>(c.text);
        EXPECT_EQ(b.mode, c.mode) << c.text;
        EXPECT_EQ(b.effectiveMode(), c.effective) << c.text;
    }

    const VizuBailout plain;
    EXPECT_EQ(keysOf(toJson(plain)),
              (std::vector<std::string>{"stressRmv", "stressMin", "margin", "team"}));
    // The optional swimRmv is written between stressMin and margin, not at the end, so setting it
    // changes the middle of the key order.
    const VizuBailout swim{.swimRmv = 30.0, .mode = VizuBailoutMode::team};
    EXPECT_EQ(keysOf(toJson(swim)), (std::vector<std::string>{"stressRmv", "stressMin", "swimRmv",
                                                              "margin", "team", "mode"}));
    EXPECT_EQ(roundTrip(swim), swim);

    // Both behave as self, one by choice and one by default, yet they are not equal. Equality
    // looks at the stored mode, which keeps an explicit choice distinct from an unset one.
    const VizuBailout selfMode{.mode = VizuBailoutMode::self};
    EXPECT_EQ(selfMode.effectiveMode(), plain.effectiveMode());
    EXPECT_NE(selfMode, plain);
}

} // namespace ostrakel_tests::vizu_stage_test_cpp
