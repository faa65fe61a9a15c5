// Data orders, units, inclination words and the conversion of one data line into a shot.
#include "ostrakel/cave/survey/vizu_survey_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ostrakel::VizuSurvey;

namespace {

using Tokens = std::vector<std::string>;

std::string plain(std::string_view token) {
    return std::string(token);
}

TEST(VizuSurveyData, Tokens) {
    EXPECT_EQ(tokens("1 2 \"long name\" 3"), (Tokens{"1", "2", "long name", "3"}));
    EXPECT_EQ(tokens("a\tb  c \"\" d"), (Tokens{"a", "b", "c", "d"}));
    EXPECT_EQ(tokens("a\u00a0b"), (Tokens{"a\u00a0b"}));
}

TEST(VizuSurveyData, DataOrders) {
    EXPECT_FALSE(dataSpec({}));
    EXPECT_EQ(*dataSpec({"diving"}),
              (DataSpec{"diving", {"from", "to", "tape", "compass", "fromdepth", "todepth"}}));
    EXPECT_EQ(*dataSpec({"NORMAL", "from", "to", "length", "bearing", "gradient"}),
              (DataSpec{"normal", {"from", "to", "tape", "compass", "clino"}}));
    EXPECT_EQ(*dataSpec({"cartesian", "from", "to", "northing", "easting", "altitude"}),
              (DataSpec{"cartesian", {}}));
}

TEST(VizuSurveyData, UnitsCommands) {
    struct Case {
        Tokens args;
        Units start;
        Units expected;
    };
    const Units angles{.compassGrads = true, .clinoGrads = true, .clinoPercent = true};
    const Case cases[] = {
        {{"tape", "feet"}, Units{}, Units{.tape = feet}},
        {{"tape", "depth", "yards"}, Units{}, Units{.tape = 0.9144, .depth = 0.9144}},
        {{"tape", "yard"}, Units{}, Units{}},
        {{"tape", "2", "feet"}, Units{}, Units{.tape = feet}},
        {{"compass", "clino", "grads"}, Units{}, Units{.compassGrads = true, .clinoGrads = true}},
        {{"clino", "percent"}, angles, Units{.compassGrads = true, .clinoPercent = true}},
        {{"clino", "degrees"}, angles, Units{.compassGrads = true}},
        {{"BEARING", "Gons"}, Units{}, Units{.compassGrads = true}},
        {{}, angles, angles},
    };
    for (const auto& c : cases) {
        Units units = c.start;
        applyUnits(units, c.args);
        EXPECT_EQ(units, c.expected) << (c.args.empty() ? "" : c.args.back());
    }
}

TEST(VizuSurveyData, Inclinations) {
    EXPECT_EQ(clinoValue("+90", true, false), 90);
    EXPECT_EQ(clinoValue("90", true, false), 81);
    EXPECT_NEAR(*clinoValue("10", false, true), 5.7106, 1e-4);
    EXPECT_NEAR(*clinoValue("10", true, true), 5.7106, 1e-4); // percent wins
    EXPECT_EQ(clinoValue(" Level ", false, false), 0);
    EXPECT_EQ(clinoValue("D", false, false), -90);
    EXPECT_EQ(clinoValue("4,5", false, false), 4.5);
    EXPECT_EQ(clinoValue("x", false, false), std::nullopt);
    EXPECT_EQ(clinoValue(std::nullopt, false, false), std::nullopt);
}

TEST(VizuSurveyData, ShotsFromDataLines) {
    const DataSpec normal = *dataSpec({"normal"});
    const DataSpec diving = *dataSpec(
        {"diving", "from", "to", "tape", "compass", "fromdepth", "todepth", "depthchange"});
    const DataSpec skipping = *dataSpec({"normal", "from", "to", "tape", "ignore", "compass"});

    const auto s = shotFrom(normal, {"1", "2", "10", "355", "-5"}, Units{.declination = 10}, plain);
    ASSERT_TRUE(s);
    EXPECT_NEAR(*s->compass, 5, 1e-9);
    EXPECT_EQ(s->clino, -5);
    EXPECT_FALSE(s->fromDepth || s->toDepth || s->depthChange);

    EXPECT_NEAR(
        *shotFrom(normal, {"1", "2", "10", "400"}, Units{.compassGrads = true}, plain)->compass, 0,
        1e-9);
    EXPECT_EQ(shotFrom(normal, {"1", "2", "10", "-10"}, Units{}, plain)->compass, 350);
    EXPECT_EQ(shotFrom(normal, {"1", "2", "10"}, Units{}, plain)->clino, 0);
    EXPECT_EQ(shotFrom(normal, {"1", "2", "10", "x"}, Units{}, plain)->compass, std::nullopt);
    EXPECT_EQ(shotFrom(normal, {"1", "2", "10"}, Units{.tape = feet}, plain)->tape, 3.048);

    const auto both = shotFrom(diving, {"1", "2", "10", "0", "5", "7", "2"}, Units{}, plain);
    EXPECT_EQ(both->fromDepth, 5);
    EXPECT_EQ(both->toDepth, 7);
    EXPECT_FALSE(both->depthChange);
    EXPECT_FALSE(both->clino);
    const auto change =
        shotFrom(diving, {"1", "2", "10", "0", "-", "-", "2"}, Units{.depth = 2}, plain);
    EXPECT_EQ(change->depthChange, 4);
    EXPECT_FALSE(change->fromDepth);

    EXPECT_EQ(shotFrom(skipping, {"1", "2", "10", "999", "45"}, Units{}, plain)->compass, 45);

    const Tokens refused[] = {{"-", "2", "10"}, {"1", "..", "10"}, {"1", "2", "-1"},
                              {"1", "2", "x"},  {"1", "2"},        {"1"}};
    for (const auto& line : refused) {
        EXPECT_FALSE(shotFrom(normal, line, Units{}, plain)) << line.front();
    }
    EXPECT_FALSE(shotFrom(DataSpec{"cartesian", {}}, {"1", "2", "10"}, Units{}, plain));
    EXPECT_FALSE(shotFrom(*dataSpec({"normal", "tape", "compass"}), {"10", "0"}, Units{}, plain));
    const auto named = shotFrom(normal, {"1", "2", "3"}, Units{},
                                [](std::string_view t) { return "s." + std::string(t); });
    EXPECT_EQ(named->from, "s.1");
    EXPECT_EQ(named->to, "s.2");
}

} // namespace
