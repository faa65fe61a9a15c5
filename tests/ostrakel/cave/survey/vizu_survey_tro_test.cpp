// The VisualTopo reader: "param" settings, station lines, depth memory and back sights.
#include "ostrakel/cave/survey/vizu_survey_tro.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_survey_tro_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using namespace ostrakel::testing;

namespace {

TEST(VizuSurveyTro, ReadsAFile) {
    const Raw raw = VizuSurveyTro::parse(fixtureText("visualtopo/cave.tro"));
    EXPECT_EQ(raw.name, "Grotte du Lac");
    EXPECT_EQ(raw.entrances, (std::vector<std::string>{"A1", "A1"}));
    EXPECT_EQ(shotNames(raw), "A1>A2 A2>A3 A3>A4 A4>A5 A5>A6 A6>A8");
    // A line before any settings, falling counters and a drop of "*", which is no reading and
    // so no level shot either.
    EXPECT_EQ(raw.skipped, 3);
    const auto& s = raw.shots;
    EXPECT_EQ(s[0].tape, 10.5);
    EXPECT_EQ(s[0].compass, 45);
    EXPECT_EQ(s[0].clino, -10);
    EXPECT_FALSE(s[1].compass);
    EXPECT_EQ(s[1].clino, 5);
    // Grads, back sights and a declination; depths from the station line and the memory.
    EXPECT_NEAR(*s[2].compass, 280, 1e-9);
    EXPECT_EQ(s[2].fromDepth, 3);
    EXPECT_EQ(s[2].toDepth, 7);
    EXPECT_FALSE(s[2].clino);
    EXPECT_EQ(s[3].fromDepth, 7); // the later station line did not change A4
    EXPECT_EQ(s[3].toDepth, 8);
    EXPECT_NEAR(*s[3].compass, 190, 1e-9);
    EXPECT_NEAR(s[4].tape, 112.3 - 100.5, 1e-9);
    EXPECT_EQ(s[4].clino, -10);
    EXPECT_EQ(s[5].depthChange, 2);

    const auto result = parse("cave.tro", fixtureText("visualtopo/cave.tro"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    EXPECT_EQ(result.profile->source, VizuProfileSource::csv);
    EXPECT_TRUE(result.profile->stations.front().entrance);
}

TEST(VizuSurveyTro, SettingsAndValues) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> compass;
        std::optional<double> clino;
    };
    const Case cases[] = {
        {"grads", "Param Deca Gra Clino Deg\nA B 1 100 0\n", 90, 0},
        {"back-sight bearing", "Param Deca Gra Clino Deg 0 Inv,Dir\nA B 1 100 0\n", 270, 0},
        {"declination wraps", "Param Deca Deg Clino Deg 10\nA B 1 355 0\n", 5, 0},
        {"clino grads and back sight", "Param Deca Deg Clino Gra 0 Dir,Inv\nA B 1 0 10\n", 0, -9},
        {"vulc is clino", "Param Deca Deg Vulc Deg\nA B 1 0 10\n", 0, 10},
        {"no vertical word", "Param Deca Deg 12\nA B 1 0 3\n", 12, 3},
    };
    for (const auto& c : cases) {
        const Raw raw = VizuSurveyTro::parse(c.text);
        ASSERT_EQ(raw.shots.size(), 1u) << c.name;
        if (c.compass) {
            EXPECT_NEAR(raw.shots[0].compass.value_or(-1), *c.compass, 1e-9) << c.name;
        } else {
            EXPECT_FALSE(raw.shots[0].compass) << c.name;
        }
        EXPECT_EQ(raw.shots[0].clino, c.clino) << c.name;
    }
    const Raw title = VizuSurveyTro::parse("Trou " + std::string(130, 'x') + ",1\nTrou Other\n");
    EXPECT_EQ(title.name, std::string(120, 'x'));
    // A vertical reading of "*" would lay the shot level; without a bearing, a depth at one end
    // alone cannot place it.
    for (const char* text :
         {"Param Deca Deg Clino Deg\nA B 1 * *\n", "Param Deca Deg Deniv\nA B 1 * *\n",
          "Param Deca Deg Prof\nA B 1 * 5\n", "Param Deca Deg Clino Deg\nA B 1 5 *\n",
          "Param Deca Deg Deniv\nA B 1 0 *\n", "Param Deca Deg Prof\nA B 1 0 *\n"}) {
        const Raw raw = VizuSurveyTro::parse(text);
        EXPECT_TRUE(raw.shots.empty()) << text;
        EXPECT_EQ(raw.skipped, 1) << text;
    }
    EXPECT_EQ(VizuSurveyTro::parse("Param Topof\nA B 1 2 3\n").skipped, 1);
    EXPECT_TRUE(VizuSurveyTro::parse("Entree\n[Section]\nA B 1 0 0\n").entrances.empty());
}

// A shot to "*" is a radiating shot to the wall: joining them all through one station "*"
// would cut the cave short.
TEST(VizuSurveyTro, RadiatingShotsAddNoStation) {
    const Raw raw = VizuSurveyTro::parse(fixtureText("visualtopo/radiating.tro"));
    EXPECT_EQ(shotNames(raw), "A0>A1 A1>A2");
    EXPECT_EQ(raw.skipped, 3);
    const auto result = parse("radiating.tro", fixtureText("visualtopo/radiating.tro"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    ASSERT_EQ(result.profile->stations.size(), 3u);
    EXPECT_EQ(result.profile->stations[2].x, 20);
    EXPECT_EQ(VizuProfiles::distances(*result.profile).at("A2"), 20);
}

TEST(VizuSurveyTro, SurfaceShots) {
    const Raw raw = VizuSurveyTro::parse(fixtureText("visualtopo/surface.tro"));
    ASSERT_EQ(raw.shots.size(), 2u);
    EXPECT_TRUE(raw.shots[0].surface);
    EXPECT_FALSE(raw.shots[1].surface);
}

TEST(VizuSurveyTro, Looks) {
    EXPECT_TRUE(VizuSurveyTro::looks("VERSION 5\nPARAM DECA DEGD\n"));
    EXPECT_TRUE(VizuSurveyTro::looks("  entree A\n  param   prof\n"));
    EXPECT_FALSE(VizuSurveyTro::looks("Param Deca Degd\nCave A\n"));
    EXPECT_FALSE(VizuSurveyTro::looks("Trou A\nParam Decagon\n"));
    EXPECT_FALSE(VizuSurveyTro::looks(std::string(4000, ' ') + "\nTrou A\nParam Deca\n"));
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_tro_test_cpp
