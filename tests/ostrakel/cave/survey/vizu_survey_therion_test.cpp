// The Therion reader: survey blocks, centrelines, names with survey paths and continuations.
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using namespace ostrakel::testing;

namespace {

TEST(VizuSurveyTherion, ReadsACentrelineFile) {
    const Raw raw = therion(fixtureText("therion/cave.th"));
    EXPECT_EQ(raw.name, "Vizu Cave");
    EXPECT_EQ(raw.date, "2019.03.14");
    EXPECT_EQ(shotNames(raw), "vizu.1>vizu.2 vizu.2>vizu.3 vizu.side.1>vizu.side.2");
    EXPECT_NEAR(raw.shots[0].tape, 32.8 * feet, 1e-12);
    EXPECT_NEAR(*raw.shots[0].compass, 0.5, 1e-9);
    EXPECT_NEAR(raw.shots[1].tape, 10 * feet, 1e-12); // joined across the continuation
    EXPECT_EQ(raw.shots[2].tape, 5);                  // a new centreline starts in metres
    EXPECT_EQ(raw.shots[2].compass, 0);
    EXPECT_EQ(raw.skipped, 1);
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"vizu.3"});
    EXPECT_EQ(raw.fixes, std::vector<Fix>{(Fix{"vizu.1", 11, 21, 31})});
    EXPECT_EQ(raw.equates,
              (std::vector<std::pair<std::string, std::string>>{{"vizu.3", "vizu.side.1"}}));

    const auto result = parse("cave.th", fixtureText("therion/cave.th"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    std::string ids;
    for (const auto& s : result.profile->stations) {
        ids += s.id + (s.entrance ? "* " : " ");
    }
    EXPECT_EQ(ids, "1 2 side.1* side.2 ");
    EXPECT_EQ(result.profile->source, VizuProfileSource::therion);
}

TEST(VizuSurveyTherion, Quirks) {
    struct Case {
        const char* name;
        const char* text;
        const char* shots;
        std::int64_t skipped;
    };
    const Case cases[] = {
        {"continuation joins", "centreline\n1 2 \\\n3 0 0\n", "1>2", 0},
        {"not before a carriage return", "centreline\n1 2 \\\r\n3 0\n", "", 2},
        {"splay lines", "centreline\nflags splay\n1 2 3\n2 3 3\nflags not splay\n3 4 5\n", "3>4",
         2},
        {"data without arguments keeps the order",
         "centreline\ndata normal from to compass clino tape\ndata\n1 2 0 0 7\n", "1>2", 0},
        {"other styles skip", "centreline\ndata dimensions station left right\n1 1 1\n1 2 3\n", "",
         2},
        {"survey inside a centreline is data", "centreline\nsurvey x\n1 2 3\n", "1>2", 1},
        {"outside a centreline nothing is data", "1 2 3\nendsurvey\nendsurvey\n", "", 0},
        {"survey paths", "survey cave\nsurvey upper\ncentreline\n7 7@side 1\n7@side.lower 8 1\n",
         "cave.upper.7>cave.upper.side.7 cave.upper.side.lower.7>cave.upper.8", 0},
        {"ignored commands", "centreline\nextend left\nmark 1 fixed\nsd tape 0.1\n1 2 3\n", "1>2",
         0},
    };
    for (const auto& c : cases) {
        const Raw raw = therion(c.text);
        EXPECT_EQ(shotNames(raw), c.shots) << c.name;
        EXPECT_EQ(raw.skipped, c.skipped) << c.name;
    }
}

TEST(VizuSurveyTherion, CommandsAndNames) {
    auto raw = therion("survey main -title \"Big # Cave\"\nsurvey other -title Other\n");
    EXPECT_EQ(raw.name, "Big"); // the comment mark cuts the line inside the quotes
    raw = therion("survey main -title\n");
    EXPECT_EQ(raw.name, "main");
    raw = therion("survey main -title \"Two words\"\n");
    EXPECT_EQ(raw.name, "Two words");

    raw = therion(
        "centreline\nfix 1 10 20 x\nfix 1 10 20 30\nfix 1 11 21 31 0.1 0.1\n"
        "declination 2,5 degrees\nunits tape feet\nendcentreline\ncentreline\n1 2 10 0 0\n");
    EXPECT_EQ(raw.fixes, std::vector<Fix>{(Fix{"1", 11, 21, 31})});
    EXPECT_EQ(raw.shots.at(0).tape, 10);
    EXPECT_EQ(raw.shots.at(0).compass, 0);

    raw = therion("survey cave\nequate 1@a 1@b 1@c\nequate 1\n");
    EXPECT_EQ(raw.equates, (std::vector<std::pair<std::string, std::string>>{
                               {"cave.a.1", "cave.b.1"}, {"cave.a.1", "cave.c.1"}}));
    raw = therion("centreline\ndate\ndate 2001\nstation 4\nstation 4 \"x\" entrance\n");
    EXPECT_EQ(raw.date, "2001");
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"4"});
}

} // namespace
