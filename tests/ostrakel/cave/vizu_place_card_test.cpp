// The log entry made from a cave plan.
#include "ostrakel/cave/vizu_place_card.hpp"

#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/grapheme.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace ostrakel;
using namespace ostrakel::testing;
namespace Cards = ostrakel::VizuFix181Cards;

namespace {

TEST(VizuLogEntry, DepthsFromTheLineOrTheAssumption) {
    PlanInput input = caveInput({{0, 5}, {100, 32.5}, {200, 25}});
    input.name = "Ressel";
    EXPECT_EQ(Cards::logEntry(input, "Ressel", 50).maxDepthM, 32.5);

    for (auto& p : input.vizu.mutate().points) {
        p.depthKnown = false;
    }
    input.vizu.mutate().depthAssumption =
        VizuDepthAssumption{.mode = VizuDepthMode::avg, .depthM = 18.0};
    const DiveLogEntry avg = Cards::logEntry(input, "Ressel", 50);
    EXPECT_EQ(avg.maxDepthM, 0);
    EXPECT_EQ(avg.avgDepthM, 18);
    input.vizu.mutate().depthAssumption =
        VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 25.0};
    const DiveLogEntry max = Cards::logEntry(input, "Ressel", 50);
    EXPECT_EQ(max.maxDepthM, 25);
    EXPECT_FALSE(max.avgDepthM);
    EXPECT_EQ(max.planId, input.id);
    EXPECT_EQ(max.gases, (std::vector<std::string>{"Air"}));
}

TEST(VizuLogEntry, RunTimeRoundedUpAfterAHundredth) {
    const PlanInput input = caveInput({{0, 5}, {100, 20}});
    struct Case {
        std::optional<double> runtime;
        double minutes;
    } cases[] = {{61.005, 61},
                 {61.02, 62},
                 {std::nullopt, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cards::logEntry(input, "x", c.runtime).durationMin, c.minutes);
    }
}

TEST(VizuLogEntry, SiteCutByWholeCharacters) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    input.name.clear();
    std::string place(250, 'a');
    const DiveLogEntry plain = Cards::logEntry(input, place, 40);
    EXPECT_EQ(plain.site, std::string(200, 'a'));
    EXPECT_EQ(plain.notes, VizuFix181Text::text("LOG_NOTE", place)); // the whole place

    // 199 letters then a flag and an accented letter: the cut keeps both clusters whole.
    std::string wide = std::string(199, 'b') + "\U0001F1F2\U0001F1FD" + "e\u0301" + "z";
    const DiveLogEntry cut = Cards::logEntry(input, wide, 40);
    EXPECT_EQ(cut.site, std::string(199, 'b') + "\U0001F1F2\U0001F1FD");
    EXPECT_TRUE(graphemesAtMost(cut.site, 200));

    input.name = "Plan A";
    EXPECT_EQ(Cards::logEntry(input, wide, 40).notes, VizuFix181Text::text("LOG_NOTE", "Plan A"));
}

} // namespace
