// The Walls reader: units directives, prefixes, fixes, polar and rectangular vectors.
#include "ostrakel/cave/survey/vizu_survey_more.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::vizu_survey_walls_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using namespace ostrakel::testing;
using namespace ostrakel::VizuSurveyMore;

namespace {

// Checks the Walls reader from whole files down to its small text helpers. walls() turns
// directives and vector lines into a Raw survey, with units, prefix, case and macros carried from
// line to line, so the order of lines in each text matters. The helpers for lengths, angles and
// names are tested directly, and parse() is used where the profile, the detected format or the
// error text counts. Lengths come out in metres and angles in degrees.
TEST(VizuSurveyWalls, ReadsAFile) {
    const Raw raw = walls(fixtureText("walls/cave.srv"));
    EXPECT_EQ(raw.date, "2007-03-15");
    EXPECT_EQ(shotNames(raw), "VZ:A1>VZ:A2 VZ:A2>VZ:A3 VZ:A3>VZ:A4 VZ:A4>VZ:A6 VZ:A4>VZ:A7 "
                              "VZ:A4>B1 VZ:A4>X:B2 VZ:A4>abc:B3");
    EXPECT_EQ(raw.skipped, 2);
    EXPECT_EQ(raw.fixes, std::vector<Fix>{(Fix{"VZ:A1", 10, 20, 3 * feet})});
    const auto& s = raw.shots;
    EXPECT_NEAR(s[0].tape, 3.048, 1e-12);
    EXPECT_NEAR(*s[0].compass, 47.5, 1e-9);
    EXPECT_EQ(s[0].clino, -5);
    // Five feet six inches: 5.5 times 0.3048 is 1.6764.
    EXPECT_NEAR(s[1].tape, 1.6764, 1e-12);
    EXPECT_NEAR(*s[1].compass, 47.5, 1e-9);
    EXPECT_EQ(s[2].tape, 10);
    EXPECT_NEAR(*s[2].compass, 227.5, 1e-9);
    EXPECT_EQ(s[2].clino, 0);
    EXPECT_EQ(s[3].tape, 5); // rectangular, without the declination
    // Three east and four north give a length of 5 and a bearing of atan(3/4), about 36.87
    // degrees.
    EXPECT_NEAR(*s[3].compass, 36.8698976, 1e-6);
    EXPECT_NEAR(s[4].fromDepth.value_or(0), 3 * feet, 1e-12);
    EXPECT_NEAR(s[4].toDepth.value_or(0), 5 * feet, 1e-12);
    // The two depths already give the vertical part, so no clino is set beside them.
    EXPECT_FALSE(s[4].clino);
    EXPECT_NEAR(*s[5].compass, 90, 1e-9);
    // A slope of ten percent: atan(0.1) is about 5.71 degrees.
    EXPECT_NEAR(*s[5].clino, 5.7105931, 1e-6);
    EXPECT_NEAR(*s[6].compass, 90, 1e-9);
    // Ten degrees, 30 minutes and 36 seconds: 10 + 0.5 + 0.01.
    EXPECT_NEAR(*s[6].clino, 10.51, 1e-9);
    EXPECT_EQ(s[7].compass, 45);
    EXPECT_EQ(s[7].clino, 5);

    const auto result = parse("cave.srv", fixtureText("walls/cave.srv"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    EXPECT_EQ(result.profile->source, VizuProfileSource::walls);
    // The eight shots form one tree from VZ:A1, so they reach nine different stations.
    EXPECT_EQ(result.profile->stations.size(), 9u);
}

TEST(VizuSurveyWalls, LengthsAnglesAndNames) {
    // The second argument is the metres per unit for a bare number; a unit letter in the text
    // overrides it, so "10m" stays 10 even with feet as the default.
    EXPECT_EQ(wallsLength("10m", feet), 10);
    EXPECT_NEAR(*wallsLength("10f", 1), 3.048, 1e-12);
    // The "i" parts feet from inches. Either side may be empty, so "i6" is six inches and "5i" is
    // five feet, but a side that is no number refuses the whole length.
    EXPECT_NEAR(*wallsLength("5i6", 1), 1.6764, 1e-12);
    EXPECT_NEAR(*wallsLength("i6", 1), 0.1524, 1e-12);
    EXPECT_NEAR(*wallsLength("5i", 1), 1.524, 1e-12);
    EXPECT_FALSE(wallsLength("--", 1));
    EXPECT_FALSE(wallsLength("xi6", 1));
    EXPECT_EQ(wallsLength("-3", 1), -3);

    struct Angle {
        const char* text;
        bool vertical;
        std::optional<double> degrees;
    };
    // Quadrant bearings turn from the first letter towards the last: "s45e" is 180 - 45 = 135 and
    // "n45w" is 360 - 45 = 315. With two letters and no number the turn is zero, so "ne" is plain
    // north. A percent slope has no meaning as a bearing and gives no value, and empty minutes and
    // seconds count as zero.
    const Angle angles[] = {
        {"n45e", false, 45},
        {"s45e", false, 135},
        {"s45w", false, 225},
        {"n45w", false, 315},
        {"w", false, 270},
        {"n0e", false, 0},
        {"ne", false, 0},
        {"100g", false, 90},
        {"1600m", false, 90},
        {"10:30", false, 10.5},
        {"-10:30:36", true, -10.51},
        {"10p", false, std::nullopt},
        {"--", false, std::nullopt},
        {"x", false, std::nullopt},
        {"12d", true, 12},
        {"1::", false, 1},
    };
    for (const auto& a : angles) {
        const auto value = wallsAngle(a.text, 'd', a.vertical);
        if (a.degrees) {
            ASSERT_TRUE(value) << a.text;
            EXPECT_NEAR(*value, *a.degrees, 1e-9) << a.text;
        } else {
            EXPECT_FALSE(value) << a.text;
        }
    }
    EXPECT_NEAR(*wallsAngle("10p", 'd', true), 5.7105931, 1e-6);
    // Without a unit letter the default applies: 10 grads are 9 degrees.
    EXPECT_NEAR(*wallsAngle("10", 'g', false), 9, 1e-12);
    EXPECT_EQ(fsBs("45/225", 'd', false), 45);
    // With no foresight, the backsight is turned round: 225 - 180 = 45 for a bearing, and a change
    // of sign for a vertical angle.
    EXPECT_EQ(fsBs("--/225", 'd', false), 45);
    EXPECT_EQ(fsBs("--/-5", 'd', true), 5);
    EXPECT_EQ(fsBs("--/--", 'd', true), std::nullopt);

    // A blank before the number and a unit letter after it are tolerated, but a decimal comma or a
    // leading letter refuses the text.
    EXPECT_EQ(kd(" 12.5f"), 12.5);
    EXPECT_EQ(kd("1e2"), 100);
    EXPECT_FALSE(kd("d"));
    EXPECT_FALSE(kd("1,5"));
    EXPECT_FALSE(kd("abc1"));

    EXPECT_EQ(wallsName("A1", "N"), "N:A1");
    // A leading colon means no prefix at all, while a prefix written in the name wins over the
    // current one.
    EXPECT_EQ(wallsName(":A1", "N"), "A1");
    EXPECT_EQ(wallsName("X:A1", "N"), "X:A1");
    EXPECT_EQ(wallsName("A1", ""), "A1");
    // A semicolon inside quotes does not start a comment.
    EXPECT_EQ(stripComment("A B \"x;y\" ; c"), "A B \"x;y\" ");
    EXPECT_EQ(splitWs(" a\tb\vc\fd  "), (std::vector<std::string_view>{"a", "b", "c", "d"}));
}

TEST(VizuSurveyWalls, UnitsDirectives) {
    struct Case {
        const char* name;
        const char* text;
        double tape;
        std::optional<double> compass;
    };
    // With a declination of 2.5, bearing 359 becomes 361.5 and wraps to 1.5. In the NEU case, 3
    // north and 4 east give a length of 5 and a bearing of about 53.13. An order with an unknown
    // letter is refused whole, and a restore with nothing saved leaves the feet in force.
    const Case cases[] = {
        {"feet", "#units feet\nA B 10 45 -5\n", 3.048, 45},
        {"order AD", "#units order=AD\nA B 45 10\n", 10, 45},
        {"order NEU is rectangular", "#units order=NEU rect\nA B 3 4 0\n", 5,
         std::atan2(4.0, 3.0) * 57.29577951308232},
        {"order DAX changes nothing", "#units order=DAX\nA B 10 45\n", 10, 45},
        {"save feet restore", "#units save\n#units feet\n#units restore\nA B 10 45\n", 10, 45},
        {"restore without save", "#units feet\n#units restore\nA B 10 45\n", 3.048, 45},
        {"decl", "#units decl=2.5\nA B 1 359\n", 1, 1.5},
        {"grads by default", "#units a=g\nA B 1 100\n", 1, 90},
        {"d=feet only distances", "#units d=f\nA B 10 45\n", 3.048, 45},
        {"reset keeps the prefix", "#units prefix=P feet\n#units reset\nA B 10 45\n", 10, 45},
        {"ct ends rect", "#units rect\n#units ct\nA B 10 45\n", 10, 45},
    };
    for (const auto& c : cases) {
        const Raw raw = walls(c.text);
        ASSERT_EQ(raw.shots.size(), 1u) << c.name;
        EXPECT_NEAR(raw.shots[0].tape, c.tape, 1e-9) << c.name;
        // An absent bearing is compared as -1, which no case expects as a bearing, so a lost
        // reading cannot pass for a set one.
        EXPECT_NEAR(raw.shots[0].compass.value_or(-1), c.compass.value_or(-1), 1e-9) << c.name;
    }
    // The reset drops the feet but keeps the prefix, which comes back in lower case although it
    // was written "P".
    EXPECT_EQ(walls("#units prefix=P feet\n#units reset\nA B 10 45\n").shots.at(0).from, "p:A");
    // A rectangular vector without components is a shot of length zero, not a skipped line.
    EXPECT_EQ(walls("#units rect\nA B\n").shots.at(0).tape, 0);
    // The order names two readings only, so the third number is not taken as the clino.
    EXPECT_EQ(walls("#units order=DA tape=SS\nA B 10 90 3\n").shots.at(0).clino, 0);
    // The later fix replaces the earlier one, the directive matches in either case, and a height
    // that is no number counts as 0.
    EXPECT_EQ(walls("#fix A1 100 200\n#Fix A1 1 2 x\n").fixes,
              std::vector<Fix>{(Fix{"A1", 1, 2, 0})});
}

TEST(VizuSurveyWalls, CaseMacrosAndRectangularOrder) {
    const Raw upper = walls(fixtureText("walls/case.srv"));
    EXPECT_EQ(shotNames(upper), "A1>A2 A2>A3");
    // Case conversion applies to names as they are read: the first line gives a1 and b1, and after
    // "mixed" the same names keep their capitals.
    EXPECT_EQ(shotNames(walls("#units case=lower prefix=N\nA1 B1 1 0 0\n#units case=mixed\n"
                              "A1 B1 1 0 0\n")),
              "n:a1>n:b1 n:A1>n:B1");

    const Raw macros = walls(fixtureText("walls/macros.srv"));
    ASSERT_EQ(macros.shots.size(), 1u);
    EXPECT_EQ(shotNames(macros), "SP1>SP2");
    EXPECT_EQ(macros.shots[0].tape, 10);
    EXPECT_EQ(macros.shots[0].compass, 45);
    // A macro never defined stands for nothing.
    EXPECT_EQ(shotNames(walls("A$(none) B 1 0 0\n")), "A>B");

    const Raw rect = walls(fixtureText("walls/rect.srv"));
    EXPECT_EQ(rect.fixes, std::vector<Fix>{(Fix{"A1", 100, 200, 50})});
    ASSERT_EQ(rect.shots.size(), 1u);
    EXPECT_NEAR(*rect.shots[0].compass, 180, 1e-9);
    EXPECT_EQ(rect.shots[0].tape, 10);

    // "rect=NEU" sets the order and the rectangular mode in one directive; the factor turns
    // radians into degrees.
    const Raw ordered = walls("#units rect=NEU\nA B 3 4 0\n");
    ASSERT_EQ(ordered.shots.size(), 1u);
    EXPECT_NEAR(*ordered.shots[0].compass, std::atan2(4.0, 3.0) * 57.29577951308232, 1e-9);

    // Neither an azimuth nor a vertical angle: no direction to lay the vector in.
    const Raw blind = walls("A B 10 -- --\nA C 10\nA D 10 -- 90\n");
    // The shot to D is kept without a bearing because an angle of 90 is straight up, where no
    // bearing is needed.
    EXPECT_EQ(shotNames(blind), "A>D");
    EXPECT_EQ(blind.skipped, 2);
}

TEST(VizuSurveyWalls, ProjectFilesNameTheirSurveys) {
    // The expected errors are built from translated text, so the language is pinned for both
    // sides.
    ostrakel::tests::ScopedLanguage en("en");
    const auto result = parse("project.wpj", fixtureText("walls/project.wpj"));
    EXPECT_FALSE(result.profile);
    // The format is reported even though no profile results.
    EXPECT_EQ(result.format, Format::walls);
    EXPECT_EQ(result.error, I18n::text(VizuProfileText::errWallsProject, "ENTRY.srv, SUMP1.srv"));
    // Recognised by its lines too when the name has no known extension.
    EXPECT_EQ(parse("project", fixtureText("walls/project.wpj")).error, result.error);
    // The extension matches in capitals too, and a project that lists no surveys names "*.srv"
    // instead.
    EXPECT_EQ(parse("empty.WPJ", "").error, I18n::text(VizuProfileText::errWallsProject, "*.srv"));
}

TEST(VizuSurveyWalls, BudgetRefusesHugePrefixes) {
    ostrakel::tests::ScopedLanguage en("en");
    std::string text = "#prefix " + std::string(5000, 'p') + "\nA B 1 0 0\n";
    EXPECT_EQ(parse("a.srv", text).error, I18n::text(VizuProfileText::errFormat));
    std::string saves = "#prefix " + std::string(4000, 'p') + "\n#units";
    // Ten thousand saves under a prefix of 4000 characters would come to 40 million characters if
    // each kept its own copy.
    for (int i = 0; i < 10'000; ++i) {
        saves += " save";
    }
    EXPECT_EQ(parse("a.srv", saves + "\n").error, I18n::text(VizuProfileText::errFormat));
    // Macros expand once each, yet many references to a long one could still ask for
    // gigabytes.
    std::string expansions = "#units $m=\"" + std::string(100'000, 'x') + "\"\n";
    // 400 references to 100,000 characters ask for 40 million. They stand behind the comment mark
    // and still count, since macros are expanded before the comment is cut.
    for (int i = 0; i < 400; ++i) {
        expansions += "A B 1 0 0 ; $(m)\n";
    }
    EXPECT_EQ(parse("a.srv", expansions).error, I18n::text(VizuProfileText::errFormat));
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_walls_test_cpp
