// The Survex reader: blocks and prefixes, data orders, units, fixes, entrances and equates.
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_survey_survex_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

TEST(VizuSurveySurvex, ReadsAFileOfNestedSurveys) {
    const Raw raw = survex(fixtureText("survex/cave.svx"));
    EXPECT_EQ(raw.name, "Big Vizu");
    EXPECT_EQ(raw.date, "2003.05.04");
    EXPECT_EQ(shotNames(raw), "cave.entry.0>cave.entry.1 cave.entry.1>cave.entry.2 "
                              "cave.entry.2>cave.entry.3 cave.deep.0>cave.deep.1 "
                              "cave.dive.0>cave.dive.1");
    // Two splay-mode lines, one splay shot and the passage line.
    EXPECT_EQ(raw.skipped, 4);
    EXPECT_EQ(raw.shots[1].tape, 8.2);
    EXPECT_EQ(raw.shots[2].clino, -90);
    EXPECT_NEAR(raw.shots[3].tape, 32.8 * feet, 1e-12);
    EXPECT_EQ(raw.shots[3].compass, 270);
    EXPECT_EQ(raw.shots[4].fromDepth, 5);
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"cave.entry.0"});
    EXPECT_EQ(raw.fixes, std::vector<Fix>{(Fix{"cave.entry.0", 100, 200, 50})});
    ASSERT_EQ(raw.equates.size(), 2u);
    EXPECT_EQ(raw.equates[0], (std::pair<std::string, std::string>{"cave.entry.3", "cave.deep.0"}));

    const auto result = parse("cave.svx", fixtureText("survex/cave.svx"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& p = *result.profile;
    EXPECT_EQ(p.name, "Big Vizu");
    EXPECT_EQ(p.source, VizuProfileSource::survex);
    EXPECT_EQ(result.shots, 5);
    EXPECT_EQ(result.skipped, 4);
    std::string ids;
    for (const auto& s : p.stations) {
        ids += s.id + " ";
    }
    EXPECT_EQ(ids, "entry.0 entry.1 dive.0 deep.0 deep.1 dive.1 ");
    EXPECT_TRUE(p.stations[0].entrance);
    EXPECT_EQ(p.stations[0].x, 0);
    EXPECT_EQ(p.stations[5].depthM, 7);
}

TEST(VizuSurveySurvex, BlocksUnitsAndPrefixes) {
    // The prefix is the named blocks' names: "cave.1", whatever an example may call it.
    auto raw = survex("*begin cave\n*data normal from to tape compass clino\n1 2 10.5 045 -5\n"
                      "*end cave\n");
    ASSERT_EQ(raw.shots.size(), 1u);
    EXPECT_EQ(raw.shots[0].from, "cave.1");
    EXPECT_EQ(raw.shots[0].to, "cave.2");
    EXPECT_EQ(raw.name, "cave");

    // An end without a name closes the innermost block, named or not.
    raw = survex("*begin a\n*begin b\n1 2 1 0 0\n*end b\n1 2 1 0 0\n*begin\n*end\n"
                 "3 4 1 0 0\n*end\n5 6 1 0 0\n");
    EXPECT_EQ(shotNames(raw), "a.b.1>a.b.2 a.1>a.2 a.3>a.4 5>6");

    raw = survex("*begin s\n*units tape feet\n1 2 10 0 0\n*end s\n1 2 10 0 0\n");
    EXPECT_NEAR(raw.shots[0].tape, 3.048, 1e-12);
    EXPECT_EQ(raw.shots[1].tape, 10);

    // Flags are settings of the block: its end brings back the ones in force at its start.
    raw = survex("*flags splay\n1 2 1 0 0\n*flags not splay\n1 2 1 0 0\n*flags splay\n"
                 "*begin x\n1 2 1 0 0\n*flags not splay\n1 2 1 0 0\n*end x\n1 2 1 0 0\n");
    EXPECT_EQ(raw.shots.size(), 2u);
    EXPECT_EQ(raw.skipped, 3);

    ScopedLanguage en("en");
    for (const char* text : {"*begin a\n*end b\n", "*begin\n*end a\n", "*end a\n",
                             "*begin a\n*case preserve\n*end A\n"}) {
        EXPECT_EQ(parse("a.svx", text).error, I18n::text(VizuProfileText::errFormat)) << text;
    }
}

TEST(VizuSurveySurvex, Commands) {
    // Names are forced to lower case; "reference" may stand before the coordinates.
    auto raw = survex("*fix A 100 200 50\n*fix A 1 2 3\n*fix B reference 1 2 3\n*fix C 1 2\n");
    EXPECT_EQ(raw.fixes, (std::vector<Fix>{{"a", 1, 2, 3}, {"b", 1, 2, 3}}));

    raw = survex("*begin s\n*equate a b c\n*equate d\n*end s\n");
    ASSERT_EQ(raw.equates.size(), 2u);
    EXPECT_EQ(raw.equates[1], (std::pair<std::string, std::string>{"s.a", "s.c"}));

    raw = survex("*title \"Big Vizu\"\n*begin cave\n*end cave\n");
    EXPECT_EQ(raw.name, "Big Vizu");
    raw = survex("*begin first\n*end first\n*begin second\n*end\n");
    EXPECT_EQ(raw.name, "first");

    // The quoted ";" still starts a comment, so that line loses its clino and makes no shot.
    raw = survex("#declination 2,5\n*\n1 2 10 045 -5 ; comment\n"
                 "1 2 10 \"045 ; quoted\" 0\n*entrance 1\n*ENTRANCE 1\n");
    ASSERT_EQ(raw.shots.size(), 1u);
    EXPECT_EQ(raw.skipped, 1);
    EXPECT_EQ(raw.shots[0].compass, 47.5);
    EXPECT_EQ(raw.shots[0].clino, -5);
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"1"});

    raw = survex("*data passage station left right up down\n1 1 1 1 1\n"
                 "*data diving from to tape compass fromdepth todepth\n1 2 10 0 -5 -7\n");
    EXPECT_EQ(raw.skipped, 1);
    EXPECT_EQ(raw.shots.at(0).toDepth, 7);

    raw = survex("*fix A\n");
    EXPECT_EQ(raw.fixes, (std::vector<Fix>{{"a", 0, 0, 0}}));
}

/// The shots of a raw record as "from>to tape compass clino", "-" for an absent angle.
std::string readings(const Raw& raw) {
    std::string out;
    const auto angle = [](const std::optional<double>& v) {
        return v ? fmt::format("{:.1f}", *v) : std::string("-");
    };
    for (const auto& s : raw.shots) {
        out += fmt::format("{}{}>{} {:.2f} {} {}", out.empty() ? "" : " | ", s.from, s.to, s.tape,
                           angle(s.compass), angle(s.clino));
    }
    return out;
}

TEST(VizuSurveySurvex, ReadsEachDocumentedRule) {
    struct Case {
        const char* file;
        const char* shots;
        std::int64_t skipped;
    };
    // One small file for each rule, written from the format's documentation.
    const Case cases[] = {
        {"calibrate.svx",
         "cal.1>cal.2 10.00 90.0 -3.0 | cal.2>cal.3 10.20 88.0 1.0 | cal.3>cal.4 5.00 0.0 2.0 | "
         "cal.4>cal.5 5.00 2.0 1.0 | 5>6 5.00 0.0 0.0",
         0},
        {"backsight.svx",
         "1>2 10.00 90.0 -5.0 | 2>3 10.00 45.0 -3.0 | 4>5 10.00 - 90.0 | 5>6 10.00 11.0 -2.0", 1},
        {"cartesian.svx", "1>2 5.00 36.9 0.0 | 2>3 5.00 - -90.0", 0},
        {"counter.svx", "1>2 3.41 172.0 -3.0 | 2>3 8.59 202.0 0.0", 0},
        {"interleaved.svx", "1>2 9.34 87.0 -5.0 | 2>3 4.30 2.0 6.0 | 2>4 6.29 93.0 -2.0", 0},
        {"case.svx",
         "main.1>main.2 10.00 0.0 0.0 | bobsbit.1>bobsbit.2a 1.56 92.0 10.0 | "
         "bobsbit.1>bobsbit.2A 3.12 34.0 2.0",
         0},
    };
    for (const auto& c : cases) {
        const Raw raw = survex(fixtureText(std::string("survex/") + c.file));
        EXPECT_EQ(readings(raw), c.shots) << c.file;
        EXPECT_EQ(raw.skipped, c.skipped) << c.file;
    }
}

TEST(VizuSurveySurvex, DepthGaugesAndSurfaceLegs) {
    const Raw diving = survex(fixtureText("survex/diving.svx"));
    ASSERT_EQ(diving.shots.size(), 3u);
    EXPECT_EQ(diving.shots[0].fromDepth, 0);
    EXPECT_EQ(diving.shots[0].toDepth, 6);
    EXPECT_EQ(diving.shots[2].fromDepth, 3);
    EXPECT_EQ(diving.shots[2].toDepth, 5);

    const Raw surface = survex(fixtureText("survex/surface.svx"));
    ASSERT_EQ(surface.shots.size(), 2u);
    EXPECT_TRUE(surface.shots[0].surface);
    EXPECT_FALSE(surface.shots[1].surface);
}

TEST(VizuSurveySurvex, DepthReadingsGiveStationDepths) {
    struct Station {
        const char* id;
        std::optional<double> depthM; ///< absent: not known
        double z;
    };
    struct Case {
        const char* file;
        std::vector<Station> stations;
    };
    const Case cases[] = {
        {"survex/cylpolar.svx", {{"1", 0, 0}, {"2", 6, -6}, {"3", 6, -6}}},
        {"survex/diving_feet.svx",
         {{"1", 0, 0}, {"2", 6.1, -6.1}, {"3", 9.1, -9.1}, {"4", std::nullopt, 3}}},
    };
    for (const auto& c : cases) {
        const auto result = parse("cave.svx", fixtureText(c.file));
        ASSERT_TRUE(result.profile) << c.file << ": " << result.error.value_or("");
        ASSERT_EQ(result.profile->stations.size(), c.stations.size()) << c.file;
        for (const auto& want : c.stations) {
            const auto* got = result.profile->station(std::string(want.id));
            ASSERT_NE(got, nullptr) << c.file << " " << want.id;
            EXPECT_EQ(got->depthKnown, want.depthM.has_value()) << c.file << " " << want.id;
            if (want.depthM) {
                EXPECT_NEAR(got->depthM, *want.depthM, 1e-9) << c.file << " " << want.id;
            }
            EXPECT_NEAR(got->z.value_or(99), want.z, 0.051) << c.file << " " << want.id;
        }
    }
    // The level tape: the first leg is 8 m across and 6 m down.
    const auto level = parse("cave.svx", fixtureText("survex/cylpolar.svx"));
    EXPECT_NEAR(level.profile->station(std::string("2"))->x.value_or(0), 8, 1e-9);
    EXPECT_NEAR(level.profile->legs.at(0).lengthM, 10, 1e-9);
}

TEST(VizuSurveySurvex, IncludeRefusesTheFile) {
    ScopedLanguage en("en");
    for (const char* text : {"1 2 3\n*include other.svx\n", "*INCLUDE\n", "#Include x\n"}) {
        try {
            (void)survex(text);
            ADD_FAILURE() << text;
        } catch (const SurveyError& e) {
            EXPECT_EQ(e.message(), I18n::text(VizuProfileText::errInclude));
        }
    }
}

// Deep blocks and long names used to let a small file ask for gigabytes.
TEST(VizuSurveySurvex, BudgetRefusesRunawayNames) {
    ScopedLanguage en("en");
    const std::string formatError = I18n::text(VizuProfileText::errFormat);
    std::string deep;
    for (std::size_t i = 0; i <= maxPrefixDepth; ++i) {
        deep += "*begin b\n";
    }
    EXPECT_EQ(parse("a.svx", deep + "1 2 3 0 0\n").error, formatError);

    std::string wide =
        "*begin " + std::string(3000, 'p') + "\n*begin " + std::string(3000, 'q') + "\n1 2 3 0 0\n";
    EXPECT_EQ(parse("a.svx", wide).error, formatError);

    // Many names that are each fine but together far beyond what the text could justify.
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += "*begin " + std::string(100, 'a') + "\n";
    }
    for (int i = 0; i < 20'000; ++i) {
        many += "1 2 3 0 0\n";
    }
    EXPECT_EQ(parse("a.svx", many).error, formatError);
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_survex_test_cpp
