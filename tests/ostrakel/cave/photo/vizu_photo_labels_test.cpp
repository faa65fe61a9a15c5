// Depth labels and scale bars in recognised text, metres, feet and Russian units.
#include "ostrakel/cave/photo/vizu_photo_labels.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_photo_labels_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;

namespace {

/// Metres in a foot: a label in feet is held exactly, not rounded in metres.
constexpr double foot = 0.3048;

struct Expect {
    double value;
    std::optional<std::string> unit;
    std::string text;
};

} // namespace

TEST(VizuPhotoLabels, ReadingsOfLabels) {
    struct Case {
        const char* text;
        std::vector<Expect> expected;
    } cases[] = {
        {"-15 m", {{15, "m", "-15 m"}}},
        {"\u221215 m", {{15, "m", "\u221215 m"}}},
        {"12,5 m", {{12.5, "m", "12,5 m"}}},
        {"33ft", {{33 * foot, "ft", "33ft"}}},
        {"33 FT", {{33 * foot, "ft", "33 FT"}}},
        {"10'", {{10 * foot, "ft", "10'"}}},
        {"40 feet", {{40 * foot, "ft", "40 feet"}}},
        {"\u0413\u043b\u0443\u0431\u0438\u043d\u0430 21,5 \u043c\u0435\u0442\u0440\u043e\u0432",
         {{21.5, "m", "21,5 \u043c"}}},
        {"30 \u0444\u0443\u0442\u043e\u0432", {{30 * foot, "ft", "30 \u0444\u0443\u0442"}}},
        {"7 meters", {{7, "m", "7 meters"}}},
        // Recognised in Russian and English at once, a handwritten "m" comes back Cyrillic.
        {"50 \u0442", {{50, "m", "50 \u0442"}}},
        {"12\u0442", {{12, "m", "12\u0442"}}},
        {"18 \u041c", {{18, "m", "18 \u041c"}}},
        {"24\u043c", {{24, "m", "24\u043c"}}},
        {"40 \u0444\u0442", {{40 * foot, "ft", "40 \u0444\u0442"}}},
        {"10 mm", {{10, std::nullopt, "10"}}},
        {"12ab", {}},
        {"a12 m", {}},
        {"x1.2", {}},
        {"12345 m", {}},
        {"1.234 m", {{1, std::nullopt, "1"}}},
        {"2024", {}},
        {"0 10 20 m", {{0, std::nullopt, "0"}, {10, std::nullopt, "10"}, {20, "m", "20 m"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto got = readings(c.text, 300);
        ASSERT_EQ(got.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].value, c.expected[i].value) << c.text;
            EXPECT_EQ(got[i].unit, c.expected[i].unit) << c.text;
            EXPECT_EQ(got[i].text, c.expected[i].text) << c.text;
        }
    }
    // The limit applies after feet are turned into metres.
    EXPECT_EQ(readings("900 ft", 300).size(), 1u);
    EXPECT_TRUE(readings("1000 ft", 300).empty());
    // Text beyond the bound is not searched at all.
    EXPECT_TRUE(readings(std::string(maxLabelTextBytes + 1, ' ') + "12 m", 300).empty());
}

TEST(VizuPhotoLabels, ALabelGivesBackItsOwnFigure) {
    // Held in metres unrounded, a label converts back to the figure written on the map: a
    // "150 ft" bar is 150 ft, not the 149.93 ft of 45.7 m.
    struct Case {
        const char* text;
        double figure; // in the label's own unit
        const char* unit;
    } cases[] = {
        {"150 ft", 150, "ft"},   {"33 ft", 33, "ft"},
        {"12,5 ft", 12.5, "ft"}, {"7.25 feet", 7.25, "ft"},
        {"50 m", 50, "m"},       {"12,5 m", 12.5, "m"},
        {"0.75 m", 0.75, "m"},   {"21,25 \u043c", 21.25, "m"},
    };
    for (const auto& c : cases) {
        const auto got = readings(c.text, 300);
        ASSERT_EQ(got.size(), 1u) << c.text;
        ASSERT_EQ(got[0].unit, std::optional<std::string>(c.unit)) << c.text;
        const double back = got[0].value / (got[0].unit == "ft" ? foot : 1.0);
        EXPECT_NEAR(back, c.figure, 1e-12) << c.text;
        const auto ruler = rulerFrom(c.text);
        ASSERT_TRUE(ruler) << c.text;
        EXPECT_DOUBLE_EQ(*ruler, got[0].value) << c.text;
    }
}

TEST(VizuPhotoLabels, NearestLabelRefusesAmbiguity) {
    const std::vector<TextItem> two{{"12 m", {100, 100}}, {"15 m", {130, 100}}};
    const auto atFirst = nearestReading(two, {100, 100}, 50, 300);
    ASSERT_TRUE(atFirst);
    EXPECT_DOUBLE_EQ(atFirst->value, 12);
    EXPECT_FALSE(nearestReading(two, {112, 100}, 50, 300)); // 18 < 1.25 · 12 + 4
    EXPECT_FALSE(nearestReading(two, {100, 300}, 50, 300)); // out of reach
    const std::vector<TextItem> oneItem{{"12 m 15 m", {110, 100}}};
    EXPECT_FALSE(nearestReading(oneItem, {100, 100}, 50, 300));
    const std::vector<TextItem> same{{"12 m", {100, 100}}, {"12", {103, 100}}};
    const auto agreed = nearestReading(same, {100, 100}, 50, 300);
    ASSERT_TRUE(agreed);
    EXPECT_EQ(agreed->unit, "m");
    const std::vector<TextItem> farOther{{"12 m", {100, 100}}, {"15 m", {100, 140}}};
    EXPECT_TRUE(nearestReading(farOther, {100, 102}, 50, 300));
}

TEST(VizuPhotoLabels, DepthLabelsGoToTheNearestPointOfTheLine) {
    // A line east, south, east; its points are the ends and one per corner.
    const std::vector<Px> line{{100, 100}, {500, 100}, {500, 400}, {900, 400}};
    const std::vector<TextItem> items{
        {"6m", {100, 88}},        // just above the entrance
        {"-12 m", {380, 112}},    // beside the first leg, nearer its far end
        {"15", {500, 103}},       // touching the line at the corner: the nearer one wins
        {"21 m", {512, 330}},     // beside the second leg, nearer its lower end
        {"27", {620, 430}},       // beside the third leg, nearer its start, but that point is taken
        {"30 m", {900, 470}},     // beyond reach, still beside the line
        {"CAVE MAP", {500, 250}}, // no number
        {"1:500", {1400, 900}},   // far from the line: no label of it
    };
    const auto match = matchLabels(items, line, 40, 300);
    ASSERT_EQ(match.points.size(), 4u);
    EXPECT_EQ(match.points[0].value_or(LabelReading{}).value, 6);
    EXPECT_EQ(match.points[1].value_or(LabelReading{}).value, 15);
    EXPECT_EQ(match.points[2].value_or(LabelReading{}).value, 21);
    EXPECT_FALSE(match.points[3]);
    EXPECT_EQ(match.unmatched, (std::vector<std::string>{"-12 m", "27", "30 m"}));

    EXPECT_TRUE(matchLabels(items, {}, 40, 300).points.empty());
    EXPECT_TRUE(matchLabels(items, {}, 40, 300).unmatched.empty());
}

TEST(VizuPhotoLabels, ALabelCountsFromItsBoxEdge) {
    // A hand map's passage, its labels written beside the legs in letters 20 pixels high; the
    // recogniser places each by the middle of its box, which lies half a word off the line. At
    // the map's scale the reach is 19 pixels (8 m on a 50 m bar of 120 pixels).
    const std::vector<Px> line{{60, 80}, {340, 80}, {340, 300}, {620, 300}, {700, 420}};
    struct Case {
        const char* name;
        TextItem item;
        std::optional<std::size_t> point; // none: listed as unmatched
    };
    const Case cases[] = {
        {"above the first leg", {"12m", {190, 60}, {50, 20}}, 0},
        {"right of the second leg", {"18m", {390, 200}, {58, 21}}, 2},
        {"above the third leg", {"24m", {490, 280}, {59, 21}}, 3},
        {"touching the line", {"9 m", {330, 70}, {40, 20}}, 1},
        // Placed as before boxes were known: the middle is all there is.
        {"no box, within reach", {"30 m", {500, 285}, {}}, 3},
        {"no box, out of reach", {"30 m", {500, 255}, {}}, std::nullopt},
        // Farther than twice its own height from the line: another figure's text.
        {"a box well off the line", {"15 m", {200, 150}, {40, 16}}, std::nullopt},
        {"a box of no usable size",
         {"15 m",
          {200, 120},
          {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        const std::vector<TextItem> items{c.item};
        const auto match = matchLabels(items, line, 19.2, 300);
        ASSERT_EQ(match.points.size(), line.size()) << c.name;
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_EQ(match.points[i].has_value(), c.point == i) << c.name << " point " << i;
        }
        EXPECT_EQ(match.unmatched.empty(), c.point.has_value()) << c.name;
    }
}

TEST(VizuPhotoLabels, RulerFromAScaleBar) {
    struct Case {
        const char* text;
        std::optional<double> length;
    } cases[] = {
        {"0 10 20 m", 20},       {"0 50 m 100 m", std::nullopt},
        {"20 m 20 m", 20},       {"0 m 20 m", 20},
        {"500 m", std::nullopt}, {"1:500", std::nullopt},
        {"100 ft", 100 * foot},  {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rulerFrom(c.text), c.length) << c.text;
    }
    const std::vector<TextItem> items{{"0", {0, 0}}, {"10", {50, 0}}, {"20 m", {100, 0}}};
    EXPECT_EQ(rulerFromItems(items), 20.0);
    // Items are joined by a line feed, so two numbers never run together.
    const std::vector<TextItem> split{{"1", {0, 0}}, {"5 m", {5, 0}}};
    EXPECT_EQ(rulerFromItems(split), 5.0);
}

} // namespace ostrakel_tests::vizu_photo_labels_test_cpp
