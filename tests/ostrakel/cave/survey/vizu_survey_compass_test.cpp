// The Compass readers: survey data blocks with their header values, and plot files.
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_plt.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace ostrakel_tests::vizu_survey_compass_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using namespace ostrakel::testing;

namespace {

TEST(VizuSurveyCompass, ReadsSurveyBlocks) {
    const Raw raw = compass(fixtureText("compass/cave.dat"));
    EXPECT_EQ(raw.name, "SECRET CAVE");
    EXPECT_EQ(raw.date, "7 10 79");
    EXPECT_EQ(shotNames(raw), "A2>A1 A2>A3 A3>A4 A5>B1");
    // A flagged shot, a short line, a dip not read (-999, never taken as level) and, in the
    // second survey, a negative length, a splay and a splay flag.
    EXPECT_EQ(raw.skipped, 6);
    EXPECT_NEAR(raw.shots[0].tape, 12.5 * feet, 1e-12);
    EXPECT_EQ(raw.shots[0].compass, 354);
    EXPECT_EQ(raw.shots[0].clino, -20);
    // A plumbed shot needs no azimuth.
    EXPECT_FALSE(raw.shots[2].compass);
    EXPECT_EQ(raw.shots[2].clino, -90);
    // The second survey reads azimuth, dip and length, with its own declination.
    EXPECT_EQ(raw.shots[3].compass, 355);
    EXPECT_NEAR(raw.shots[3].tape, 20 * feet, 1e-12);

    // Without the unread shot A5 joins nothing the entrance reaches: left out, and said so.
    const auto result = parse("cave.dat", fixtureText("compass/cave.dat"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    EXPECT_EQ(result.profile->stations.size(), 4u);
    EXPECT_EQ(result.leftOutShots, 1);
    EXPECT_EQ(result.leftOutParts, 1);
    EXPECT_EQ(result.profile->source, VizuProfileSource::compass);
    EXPECT_EQ(result.profile->surveyDate, "7 10 79");
}

TEST(VizuSurveyCompass, HeaderQuirks) {
    const std::string columns = "FROM TO LENGTH BEARING INC\n";
    struct Case {
        const char* name;
        std::string text;
        std::optional<double> compass;
        double tape;
    };
    const Case cases[] = {
        {"declination 5 wraps", "C\nDECLINATION: 5\n" + columns + "A B 10 358 0\n", 3, 10 * feet},
        {"declination -10", "C\nDECLINATION: -10\n" + columns + "A B 10 5 0\n", 355, 10 * feet},
        {"lower-case declination label is not read",
         "C\ndeclination: 5\n" + columns + "A B 10 358 0\n", 358, 10 * feet},
        {"azimuth -900 is missing", "C\n" + columns + "A B 10 -900 -90\n", std::nullopt, 10 * feet},
        {"azimuth -899.9 is read", "C\n" + columns + "A B 10 -899.9 0\n", 180.1, 10 * feet},
        {"format ADL only shows", "C\nFORMAT: DDDDUDLRADLN\n" + columns + "A B 90 10 100\n", 10,
         90 * feet},
        {"the column line names the order", "C\nFROM TO BEARING INC LENGTH\nA B 90 10 100\n", 90,
         100 * feet},
        {"a short format keeps LAD", "C\nFORMAT: DDDDUDLRAD\n" + columns + "A B 90 10 100\n", 10,
         90 * feet},
        {"a repeated letter keeps LAD", "C\nFORMAT: DDDDUDLRAAL\n" + columns + "A B 90 10 100\n",
         10, 90 * feet},
        {"decimal comma", "C\n" + columns + "A B 12,5 0 0\n", 0, 12.5 * feet},
    };
    for (const auto& c : cases) {
        const Raw raw = compass(c.text);
        ASSERT_EQ(raw.shots.size(), 1u) << c.name;
        if (c.compass) {
            EXPECT_NEAR(raw.shots[0].compass.value_or(-1), *c.compass, 1e-9) << c.name;
        } else {
            EXPECT_FALSE(raw.shots[0].compass) << c.name;
        }
        EXPECT_NEAR(raw.shots[0].tape, c.tape, 1e-9) << c.name;
    }

    EXPECT_EQ(compass("C\nsurvey date: 1 2 3 4\n" + columns + "A B 1 0 0\n").date, "1 2 3");
    const Raw twoDates = compass("C\nSURVEY DATE: 1 2\n" + columns +
                                 "A B 1 0 0\n\fD\nSURVEY "
                                 "DATE: 9 9 9\n" +
                                 columns + "C D 1 0 0\n");
    EXPECT_EQ(twoDates.date, "1 2");
    const Raw noHeader = compass("Named\nA B 1 0 0\n\f\n\f" + std::string("C\n") + columns +
                                 "A B 1 0 0 #|LP#\nA C 1 0 0 #|s#\n");
    EXPECT_EQ(noHeader.name, "Named");
    EXPECT_EQ(shotNames(noHeader), "A>B");
    EXPECT_EQ(noHeader.skipped, 1);
    EXPECT_TRUE(compass("C\nFROM TO\nA B 1 0 0\n").shots.empty());
    // A missing azimuth on a shot that is not plumb, or a missing dip, is never north or level.
    const Raw unread = compass("C\n" + columns + "A B 10 -999 5\nA C 10 90 -999\nA D 10 -999 90\n");
    EXPECT_EQ(shotNames(unread), "A>D");
    EXPECT_EQ(unread.skipped, 2);
}

TEST(VizuSurveyCompass, BacksightsStandInAndPMarksTheSurface) {
    const Raw raw = compass(fixtureText("compass/backsight.dat"));
    EXPECT_EQ(shotNames(raw), "A1>A2 A2>A3 A2>A5");
    EXPECT_EQ(raw.skipped, 1); // neither a foresight nor a backsight
    EXPECT_NEAR(*raw.shots[0].compass, 90, 1e-9);
    EXPECT_EQ(raw.shots[0].clino, -5);
    EXPECT_NEAR(*raw.shots[1].compass, 90, 1e-9); // a foresight wins
    EXPECT_EQ(raw.shots[1].clino, -2);
    EXPECT_FALSE(raw.shots[1].surface);
    EXPECT_TRUE(raw.shots[2].surface);
    // Without "B" in the format the same columns are passage dimensions, not backsights.
    std::string plain = fixtureText("compass/backsight.dat");
    plain.replace(plain.find("LADBF"), 5, "LADNF");
    EXPECT_EQ(shotNames(compass(plain)), "A2>A3 A2>A5");
    // A fifteen-letter format gives the backsights' order, then whether they were recorded.
    const Raw swapped = compass("C\nFORMAT: DDDDUDLRLADdaBF\n"
                                "FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT INC2 AZM2\n"
                                "A B 10 -999 -999 0 0 0 0 5 270\n");
    ASSERT_EQ(shotNames(swapped), "A>B");
    EXPECT_NEAR(*swapped.shots[0].compass, 90, 1e-9);
    EXPECT_EQ(swapped.shots[0].clino, -5);
    EXPECT_EQ(shotNames(compass("C\nFORMAT: DDDDUDLRLADadNF\n"
                                "FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT AZM2 INC2\n"
                                "A B 10 -999 -999 0 0 0 0 270 5\n")),
              "");
}

TEST(VizuSurveyCompass, StoredColumnsBacksightLettersAndZeroLengthShots) {
    struct Expected {
        const char* names;
        double tapeFt;
        std::optional<double> compass;
        double clino;
    };
    struct Case {
        const char* file;
        std::vector<Expected> shots;
    };
    // Each file shows one rule of the format: display letters never reorder or rescale the
    // stored columns; "C" records backsights as "B" does; a zero-length shot joins its stations.
    const Case cases[] = {
        {"compass/display_order.dat",
         {{"A1>A2", 50, 90, -10}, {"A2>A3", 20, 180, 5}, {"A3>A4", 30, 270, 0}}},
        {"compass/backsight_c.dat", {{"C1>C2", 10, 90, -5}, {"C2>C3", 10, 0, -2}}},
        {"compass/zero_length.dat",
         {{"Z1>Z2", 10, 90, 0}, {"Z2>Z2A", 0, std::nullopt, 0}, {"Z2A>Z3", 10, 0, 0}}},
    };
    for (const auto& c : cases) {
        const Raw raw = compass(fixtureText(c.file));
        ASSERT_EQ(raw.shots.size(), c.shots.size()) << c.file;
        EXPECT_EQ(raw.skipped, 0) << c.file;
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            const Shot& got = raw.shots[i];
            const Expected& want = c.shots[i];
            EXPECT_EQ(got.from + ">" + got.to, want.names) << c.file;
            EXPECT_NEAR(got.tape, want.tapeFt * feet, 1e-9) << c.file << " " << want.names;
            EXPECT_EQ(got.compass.has_value(), want.compass.has_value()) << want.names;
            if (got.compass && want.compass) {
                EXPECT_NEAR(*got.compass, *want.compass, 1e-9) << c.file << " " << want.names;
            }
            EXPECT_EQ(got.clino, want.clino) << c.file << " " << want.names;
        }
        const auto result = parse("cave.dat", fixtureText(c.file));
        ASSERT_TRUE(result.profile) << c.file << ": " << result.error.value_or("");
        EXPECT_EQ(result.leftOutShots, 0) << c.file;
        EXPECT_EQ(result.profile->stations.size(), c.shots.size() + 1) << c.file;
    }
    // The vertical range comes from the inclinations, never from a bearing read as one.
    const auto shown = parse("cave.dat", fixtureText("compass/display_order.dat"));
    double top = 0;
    double bottom = 0;
    for (const auto& s : shown.profile->stations) {
        top = std::max(top, s.z.value_or(0));
        bottom = std::min(bottom, s.z.value_or(0));
    }
    EXPECT_NEAR(top - bottom, 50 * feet * std::sin(10 * std::numbers::pi / 180), 0.1);
}

TEST(VizuSurveyPlot, ReadsMovesAndDraws) {
    const Raw raw = VizuSurveyPlt::parse(fixtureText("compass_plot/cave.plt"));
    EXPECT_EQ(raw.name, "SECRET CAVE");
    EXPECT_EQ(raw.date, "7 10 79");
    EXPECT_EQ(shotNames(raw), "A1>A2 A2>A3 A3>A4 A4>A5 A2>A6");
    EXPECT_NEAR(raw.shots[0].tape, 3.048, 1e-12);
    EXPECT_NEAR(*raw.shots[0].compass, 0, 1e-9);
    EXPECT_NEAR(*raw.shots[1].compass, 90, 1e-9);
    EXPECT_NEAR(*raw.shots[2].clino, 90, 1e-9);
    EXPECT_EQ(raw.shots[3].tape, 0); // drawn onto the same place
    EXPECT_EQ(raw.shots[3].clino, 0);
    // A2 was moved to again elsewhere: it keeps its first position.
    EXPECT_NEAR(raw.shots[4].tape, 3.048 * std::sqrt(2.0), 1e-9);
    // The S-flagged draw, a draw before any move, a draw onto the pen's own station, a comma
    // coordinate and a bare "S" station.
    EXPECT_EQ(raw.skipped, 5);

    const auto result = parse("cave.plt", fixtureText("compass_plot/cave.plt"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    EXPECT_EQ(result.profile->source, VizuProfileSource::compass);
}

TEST(VizuSurveyPlot, LooksAndTrimming) {
    EXPECT_TRUE(VizuSurveyPlt::looks("N A\nM 12.5 -3 0 SA1 P\n"));
    EXPECT_FALSE(VizuSurveyPlt::looks("d 1 2 3 SA1\n"));
    EXPECT_FALSE(VizuSurveyPlt::looks(std::string(8000, 'x') + "\nM 1 2 3 SA1\n"));
    EXPECT_EQ(VizuSurveyPlt::trimEnd("M 1\r\x1A\r"), "M 1");
    EXPECT_EQ(VizuSurveyPlt::trimEnd("M 1 \r"), "M 1 ");
    const Raw flags = VizuSurveyPlt::parse("M 0 0 0 SA\nD 10 0 0 SB FQ FL\nD 20 0 0 SC FX\n"
                                           "D 30 0 0 SD\n");
    EXPECT_EQ(shotNames(flags), "A>B B>D");
    EXPECT_EQ(flags.skipped, 1);
    const Raw surface = VizuSurveyPlt::parse("M 0 0 0 SA\nD 10 0 0 SB FP\nD 20 0 0 SC\n");
    ASSERT_EQ(surface.shots.size(), 2u);
    EXPECT_TRUE(surface.shots[0].surface);
    EXPECT_FALSE(surface.shots[1].surface);
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_compass_test_cpp
