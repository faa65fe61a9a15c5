// The Therion reader: survey blocks, centrelines, names with survey paths and continuations.
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

#include <span>

namespace ostrakel_tests::vizu_survey_therion_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using namespace ostrakel::testing;

namespace {

// Runs Therion text through therion() and checks the Raw survey it yields: shots under full dotted
// names, fixes, equates, entrances and the count of skipped lines. Short inline texts cover single
// rules, and fixture files cover whole surveys. Where the outcome depends on joining stations or
// decoding bytes, the same text also goes through parse or parseBytes, and the finished profile is
// checked. Each text is read afresh, so the tests share no state.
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
        // Counts data lines that gave no shot. Directives such as "flags" or "extend" are not
        // counted, so a case can tell an ignored command from a lost reading.
        std::int64_t skipped;
    };
    const Case cases[] = {
        {"continuation joins", "centreline\n1 2 \\\n3 0 0\n", "1>2", 0},
        {"not before a carriage return", "centreline\n1 2 \\\r\n3 0\n", "", 2},
        {"splay lines", "centreline\nflags splay\n1 2 3\n2 3 3\nflags not splay\n3 4 5 0 0\n",
         "3>4", 2},
        {"data without arguments keeps the order",
         "centreline\ndata normal from to compass clino tape\ndata\n1 2 0 0 7\n", "1>2", 0},
        {"other styles skip", "centreline\ndata dimensions station left right\n1 1 1\n1 2 3\n", "",
         2},
        {"survey inside a centreline is data", "centreline\nsurvey x\n1 2 3 0 0\n", "1>2", 1},
        {"outside a centreline nothing is data", "1 2 3\nendsurvey\nendsurvey\n", "", 0},
        // The path after "@" names the innermost survey first.
        {"survey paths",
         "survey cave\nsurvey upper\ncentreline\n7 7@side 1 0 0\n7@side.lower 8 1 0 0\n",
         "cave.upper.7>cave.upper.side.7 cave.upper.lower.side.7>cave.upper.8", 0},
        {"ignored commands", "centreline\nextend left\nmark 1 fixed\nsd tape 0.1\n1 2 3 0 0\n",
         "1>2", 0},
        {"neither bearing nor clino", "centreline\n1 2 3\n1 2 3 - -\n1 2 3 - up\n", "1>2", 2},
        {"backsights",
         "centreline\ndata normal from to tape compass clino backcompass backclino\n"
         "1 2 3 - - 180 5\n",
         "1>2", 0},
        {"interleaved",
         "centreline\ndata normal station newline tape compass clino\n1\n3 0 0\n2\nbreak\n"
         "2\n3 0 0\n",
         "1>2", 1},
    };
    for (const auto& c : cases) {
        const Raw raw = therion(c.text);
        EXPECT_EQ(shotNames(raw), c.shots) << c.name;
        EXPECT_EQ(raw.skipped, c.skipped) << c.name;
    }
}

TEST(VizuSurveyTherion, CommandsAndNames) {
    // The second survey has a title too, yet the name stays with the first.
    auto raw = therion("survey main -title \"Big # Cave\"\nsurvey other -title Other\n");
    EXPECT_EQ(raw.name, "Big"); // the comment mark cuts the line inside the quotes
    // A "-title" with no value after it falls back to the survey's own id.
    raw = therion("survey main -title\n");
    EXPECT_EQ(raw.name, "main");
    raw = therion("survey main -title \"Two words\"\n");
    EXPECT_EQ(raw.name, "Two words");

    // The first fix has "x" for a height and is dropped, the second is replaced by the third, and
    // the two extra numbers there do no harm. The declination and the feet end with their
    // centreline, so the shot in the next one keeps tape 10 and bearing 0.
    raw = therion(
        "centreline\nfix 1 10 20 x\nfix 1 10 20 30\nfix 1 11 21 31 0.1 0.1\n"
        "declination 2,5 degrees\nunits tape feet\nendcentreline\ncentreline\n1 2 10 0 0\n");
    EXPECT_EQ(raw.fixes, std::vector<Fix>{(Fix{"1", 11, 21, 31})});
    EXPECT_EQ(raw.shots.at(0).tape, 10);
    EXPECT_EQ(raw.shots.at(0).compass, 0);

    // The first name is paired with each later one, so three names give two pairs. An equate with
    // a single name joins nothing and adds no pair.
    raw = therion("survey cave\nequate 1@a 1@b 1@c\nequate 1\n");
    EXPECT_EQ(raw.equates, (std::vector<std::pair<std::string, std::string>>{
                               {"cave.a.1", "cave.b.1"}, {"cave.a.1", "cave.c.1"}}));
    // A bare "date" sets nothing, and a station without the entrance flag is not listed, so
    // station 4 appears once.
    raw = therion("centreline\ndate\ndate 2001\nstation 4\nstation 4 \"x\" entrance\n");
    EXPECT_EQ(raw.date, "2001");
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"4"});
}

TEST(VizuSurveyTherion, NestedSurveysJoinThroughTheirReferences) {
    const Raw raw = therion(fixtureText("therion/nested.th"));
    EXPECT_EQ(shotNames(raw), "cave.a.b.1>cave.a.b.2 cave.a.1>cave.a.2 cave.c.1>cave.c.2");
    EXPECT_EQ(raw.equates, (std::vector<std::pair<std::string, std::string>>{
                               {"cave.a.2", "cave.a.b.1"}, {"cave.a.b.2", "cave.c.1"}}));
    // One network of four stations: every survey reached from the first station.
    const auto result = parse("nested.th", fixtureText("therion/nested.th"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    // Three shots name six stations, and the two equates merge two pairs of them, which leaves
    // four.
    EXPECT_EQ(result.profile->stations.size(), 4u);
    EXPECT_EQ(result.leftOutParts, 0);
}

TEST(VizuSurveyTherion, CalibrationsAndGroups) {
    const Raw raw = therion(fixtureText("therion/calibrate.th"));
    ASSERT_EQ(raw.shots.size(), 4u);
    const double tapes[] = {10, 10.2, 5, 5};
    const double bearings[] = {90, 88, 0, 0};
    // Compared with a tolerance because calibrated readings go through floating-point arithmetic;
    // the index is printed to show which shot failed.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(raw.shots[i].tape, tapes[i], 1e-9) << i;
        EXPECT_NEAR(*raw.shots[i].compass, bearings[i], 1e-9) << i;
    }
    // A surface flag marks the shots after it until a group ends or "not" clears it.
    const Raw surface =
        therion("centreline\ngroup\nflags surface\n1 2 3 0 0\nendgroup\n2 3 3 0 0\n");
    ASSERT_EQ(surface.shots.size(), 2u);
    // The flag set inside the group covers this shot; "endgroup" restores the earlier state before
    // the next line is read.
    EXPECT_TRUE(surface.shots[0].surface);
    EXPECT_FALSE(surface.shots[1].surface);
}

TEST(VizuSurveyTherion, ReadsTheEncodingItNames) {
    // The span passed below only views these bytes, so the string has to outlive the call.
    const std::string bytes = fixtureText("therion/latin2.th");
    const auto result = parseBytes(
        "latin2.th", std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    EXPECT_EQ(result.profile->name, "Jaskinia \u0141okietka");
    // Without the command the same byte is ISO Latin-1.
    const std::string undeclared = bytes.substr(bytes.find("survey"));
    // Byte A3 is U+0141 in ISO Latin-2 and U+00A3 in ISO Latin-1, so one byte shows which table
    // was used.
    const auto latin1 =
        parseBytes("latin1.th", std::span(reinterpret_cast<const std::uint8_t*>(undeclared.data()),
                                          undeclared.size()));
    ASSERT_TRUE(latin1.profile) << latin1.error.value_or("");
    EXPECT_EQ(latin1.profile->name, "Jaskinia \u00a3okietka");
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_therion_test_cpp
