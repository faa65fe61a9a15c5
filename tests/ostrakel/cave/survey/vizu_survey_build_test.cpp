// The survey network builder: equates, placement from a root, depths, legs and names.
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::vizu_survey_build_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using ostrakel::tests::ScopedLanguage;

namespace {

// Checks how raw survey shots become a cave profile. Equated names merge into one station,
// stations are placed by following shots from a root, and parts tied to no entrance or fix are
// left out and counted. A depth is known only where gauge readings, the surface or a way under
// water support it. The helpers build shots, unwrap a successful result and look up stations by
// id; tests of refusals call build directly to see its error and counts.
Shot shot(std::string from, std::string to, double tape, std::optional<double> compass,
          std::optional<double> clino) {
    return Shot{.from = std::move(from),
                .to = std::move(to),
                .tape = tape,
                .compass = compass,
                .clino = clino};
}

// A refused build is recorded as a failure with its error text, and the caller goes on with an
// empty profile.
VizuProfile built(const Raw& raw, std::string_view fileName = "cave.svx") {
    const auto result = build(fileName, Format::survex, raw);
    EXPECT_TRUE(result.profile) << result.error.value_or("");
    return result.profile.value_or(VizuProfile{});
}

const VizuStation& at(const VizuProfile& p, std::string_view id) {
    // Static because the function returns a reference, which must outlive the call even when the
    // station is missing.
    static const VizuStation none{.id = "none"};
    const auto* s = p.station(std::string(id));
    EXPECT_NE(s, nullptr) << id;
    return s ? *s : none;
}

// Positions are x east, y north and z up, starting from A at 0, 0, 0. The gauge case drops 7 - 3 =
// 4 on a tape of 5, leaving sqrt(25 - 16) = 3 to the east. A depth change of 5 on a tape of 3
// keeps the full drop and has no horizontal part. Without a bearing an inclined shot moves only in
// z, 10 * sin(45) = 7.1 down, while a bare tape is laid out northwards.
TEST(VizuSurveyBuild, PlacesStationsByTheirShots) {
    struct Case {
        const char* name;
        Shot shot;
        double x, y, z;
        std::optional<double> depth; ///< nothing: not known
    };
    // Without a depth reading a drop below the entrance is no depth: the passage may be dry.
    const Case cases[] = {
        {"level east", shot("A", "B", 10, 90, 0), 10, 0, 0, std::nullopt},
        {"down 30 degrees", shot("A", "B", 10, 0, -30), 0, 8.7, -5, std::nullopt},
        {"depth gauge",
         Shot{.from = "A", .to = "B", .tape = 5, .compass = 90, .fromDepth = 3, .toDepth = 7}, 3, 0,
         -4, 7},
        {"depth change longer than the tape",
         Shot{.from = "A", .to = "B", .tape = 3, .depthChange = 5}, 0, 0, -5, std::nullopt},
        {"no bearing, inclined", shot("A", "B", 10, std::nullopt, -45), 0, 0, -7.1, std::nullopt},
        {"no bearing, straight up", shot("A", "B", 10, std::nullopt, 90), 0, 0, 10, std::nullopt},
        {"nothing but a tape", shot("A", "B", 10, std::nullopt, std::nullopt), 0, 10, 0,
         std::nullopt},
    };
    for (const auto& c : cases) {
        Raw raw;
        raw.shots = {c.shot};
        const auto p = built(raw);
        const auto& b = at(p, "B");
        // Coordinates are rounded to tenths, so 10 * cos(30) = 8.66 is expected as 8.7 and the
        // tolerance can stay tiny.
        EXPECT_NEAR(*b.x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(*b.y, c.y, 1e-9) << c.name;
        EXPECT_NEAR(*b.z, c.z, 1e-9) << c.name;
        EXPECT_EQ(b.depthKnown, c.depth.has_value()) << c.name;
        // An unknown depth is stored as 0, so depthM means something only together with
        // depthKnown.
        EXPECT_NEAR(b.depthM, c.depth.value_or(0), 1e-9) << c.name;
        // With neither an entrance nor a fix given, the first station of the first shot becomes
        // the root and counts as the entrance.
        EXPECT_TRUE(at(p, "A").entrance) << c.name;
    }
}

TEST(VizuSurveyBuild, EquatesLegsAndCounts) {
    Raw raw;
    // The first and third shots measure the same pair in opposite directions and end up as one
    // leg. The shot from A to itself makes no leg.
    raw.shots = {shot("A", "B", 10, 0, 0), shot("C", "D", 10, 90, 0), shot("B", "A", 10.04, 180, 0),
                 shot("A", "A", 3, 0, 0)};
    raw.equates = {{"B", "C"}};
    raw.skipped = 4;
    const auto result = build("cave.svx", Format::survex, raw);
    ASSERT_TRUE(result.profile);
    const auto& p = *result.profile;
    EXPECT_EQ(p.stations.size(), 3u);
    // The equate keeps its second name, so B is gone and its shots now end at C.
    EXPECT_EQ(p.station("B"), nullptr);
    ASSERT_EQ(p.legs.size(), 2u);
    EXPECT_EQ(p.legs[0].from, "A");
    EXPECT_EQ(p.legs[0].to, "C");
    EXPECT_EQ(p.legs[0].lengthM, 10);
    EXPECT_EQ(*at(p, "D").x, 10);
    EXPECT_EQ(result.shots, 3); // what the profile was made of: not the shot from A to A
    // The shot from A to A is not added to the skipped count either; the 4 is what the reader had
    // passed in.
    EXPECT_EQ(result.skipped, 4);
    EXPECT_EQ(p.source, VizuProfileSource::survex);
    EXPECT_EQ(p.name, "cave");
}

// A long chain of equates stays linear: every name joins the last one's station.
TEST(VizuSurveyBuild, LongEquateChains) {
    Raw raw;
    for (int i = 0; i < 100'000; ++i) {
        raw.equates.emplace_back("e" + std::to_string(i), "e" + std::to_string(i + 1));
    }
    // These 100 shots end at different names of the same station, so they collapse into a single
    // leg from A to e100000.
    for (int i = 0; i < 100'000; i += 1000) {
        raw.shots.push_back(shot("A", "e" + std::to_string(i), 1, 0, 0));
    }
    const auto p = built(raw);
    EXPECT_EQ(p.stations.size(), 2u);
    EXPECT_EQ(p.legs.size(), 1u);
    EXPECT_NE(p.station("e100000"), nullptr);
}

TEST(VizuSurveyBuild, RootsFixesAndSeparateNetworks) {
    Raw raw;
    raw.shots = {shot("A", "B", 10, 90, 0), shot("C", "D", 10, 90, 0), shot("E", "F", 10, 0, 0)};
    // Z appears in no shot, so it cannot be the root and the next entrance, B, takes its place.
    raw.entrances = {"Z", "B"};
    // C is fixed twice and the later fix counts: it lands at x 50, not 100. Q is in no shot and
    // adds no station.
    raw.fixes = {Fix{"C", 100, 0, 0}, Fix{"C", 50, 5, -2}, Fix{"Q", 1, 1, 1}};
    const auto result = build("cave.svx", Format::survex, raw);
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& p = *result.profile;
    EXPECT_EQ(p.stations.size(), 4u); // E and F hang free: left out, and said so
    EXPECT_EQ(p.station("E"), nullptr);
    EXPECT_EQ(result.leftOutShots, 1);
    EXPECT_EQ(result.leftOutParts, 1);
    EXPECT_EQ(result.shots, 2);
    // The left-out shot also counts as skipped, though the raw survey had none.
    EXPECT_EQ(result.skipped, 1);
    // B is the root at 0, 0, 0; C keeps its fix's offset from the root's own (absent) fix.
    EXPECT_EQ(*at(p, "A").x, -10);
    EXPECT_EQ(*at(p, "C").x, 50);
    EXPECT_EQ(*at(p, "C").z, -2);
    // D follows from its fixed neighbour: 50 + 10 east.
    EXPECT_EQ(*at(p, "D").x, 60);
    EXPECT_TRUE(at(p, "B").entrance);
    EXPECT_FALSE(at(p, "A").entrance);
    EXPECT_FALSE(at(p, "C").depthKnown);
    EXPECT_EQ(at(p, "B").depthM, 0); // an entrance lies at the surface
    EXPECT_TRUE(at(p, "B").depthKnown);

    // Without an entrance the fixed station B becomes the root instead of A. It is still placed at
    // 0, 0, 0, because a fix matters only relative to the root. The shot climbs 10 * sin(10) = 1.7
    // from A to B, so A lies that much lower.
    Raw fixedRoot;
    fixedRoot.shots = {shot("A", "B", 10, 90, 10)};
    fixedRoot.fixes = {Fix{"B", 500, 500, 100}};
    const auto q = built(fixedRoot);
    EXPECT_EQ(*at(q, "B").x, 0);
    EXPECT_TRUE(at(q, "B").entrance);
    EXPECT_NEAR(*at(q, "A").z, -1.7, 1e-9);
    EXPECT_FALSE(at(q, "A").depthKnown);
}

TEST(VizuSurveyBuild, DepthsBelowTheWaterLine) {
    Raw raw;
    raw.shots = {Shot{.from = "A", .to = "B", .tape = 5, .fromDepth = 10, .toDepth = 12},
                 shot("B", "C", 20, 0, 90), shot("B", "D", 4, 0, -90)};
    const auto p = built(raw);
    // A is the root by default, but its gauge reading wins over the surface depth of 0 that an
    // entrance otherwise gets.
    EXPECT_EQ(at(p, "A").depthM, 10);
    EXPECT_EQ(at(p, "B").depthM, 12);
    EXPECT_FALSE(at(p, "C").depthKnown); // 8 m above the water: dry, not a negative depth
    // The straight drop of 4 from B adds to its gauge reading: 12 + 4 = 16.
    EXPECT_EQ(at(p, "D").depthM, 16);    // below it, joined under water
    EXPECT_TRUE(at(p, "D").depthKnown);
}

// A dry cave going down 40 m to a sump whose gauge starts again at 0 at the pool: the dry
// passage is no deep water, and a dry pit below the pool's level that the water cannot reach
// without rising above it is dry too.
TEST(VizuSurveyBuild, DryPassageAboveASumpHasNoDepth) {
    Raw raw;
    raw.entrances = {"E"};
    raw.shots = {
        shot("E", "D1", 30, 0, -45),
        shot("D1", "D2", 30, 0, -45),
        Shot{.from = "D2", .to = "S1", .tape = 10, .compass = 0, .fromDepth = 0, .toDepth = 6},
        Shot{.from = "S1", .to = "S2", .tape = 10, .compass = 0, .fromDepth = 6, .toDepth = 3},
        shot("S2", "U1", 10, 0, 60),
        shot("U1", "P1", 20, 0, -80)};
    // The heights decide the result. D2 lies at about -42.4, and its gauge reading of 0 makes that
    // the water level. S1 is 6 below it and S2 3 below. U1 climbs 8.7 from S2 to about -36.8,
    // above the water, and P1 then drops to about -56.5. A rule that compared only heights would
    // wrongly put P1 some 14 m under water.
    const auto p = built(raw);
    EXPECT_TRUE(at(p, "E").depthKnown);
    EXPECT_EQ(at(p, "E").depthM, 0);
    // D1 is about 21 m below the entrance but above the pool, so it must not be given a depth.
    EXPECT_FALSE(at(p, "D1").depthKnown);
    EXPECT_EQ(at(p, "D2").depthM, 0);
    EXPECT_EQ(at(p, "S1").depthM, 6);
    EXPECT_EQ(at(p, "S2").depthM, 3);
    EXPECT_FALSE(at(p, "U1").depthKnown); // the passage climbs out of the water
    EXPECT_FALSE(at(p, "P1").depthKnown); // and drops below the pool's level, dry
    EXPECT_LT(*at(p, "P1").z, *at(p, "D2").z);
}

// Surface legs join entrances; they are no swim and their stations lie at the surface.
TEST(VizuSurveyBuild, SurfaceLegsJoinTheNetwork) {
    Raw raw;
    raw.entrances = {"E1", "E2"};
    Shot walk = shot("E1", "GPS", 30, 90, 10);
    walk.surface = true;
    Shot over = shot("GPS", "E2", 30, 90, -10);
    over.surface = true;
    raw.shots = {walk, over, shot("E2", "X", 40, 180, -5), shot("E1", "Y", 15, 0, -5)};
    const auto p = built(raw);
    ASSERT_EQ(p.legs.size(), 4u);
    EXPECT_TRUE(p.legs[0].surface);
    EXPECT_TRUE(p.legs[1].surface);
    EXPECT_FALSE(p.legs[2].surface);
    // GPS is no entrance, yet the surface legs leading to it are enough to make its depth a known
    // 0.
    EXPECT_EQ(at(p, "GPS").depthM, 0);
    EXPECT_TRUE(at(p, "GPS").depthKnown);
    const auto distances = VizuProfiles::distances(p);
    // X is measured from E2, the entrance it hangs on, and the walk over the hill adds nothing.
    EXPECT_EQ(distances.at("X"), 40);
    EXPECT_EQ(distances.at("GPS"), 0);
    // Only the swum legs count, 40 + 15; the two surface legs of 30 are left out.
    EXPECT_EQ(VizuProfiles::length(p), 55);
    // From E1 the route to X walks over the hill to E2 and swims only from there.
    const auto route = VizuProfiles::path(p, "X", {}, std::string("E1"));
    ASSERT_TRUE(route);
    // The three steps are E1 to GPS, GPS to E2 and E2 to X.
    EXPECT_EQ(route->size(), 3u);

    // A leg measured on the surface and underground counts as swum.
    Raw both;
    Shot top = shot("A", "B", 10, 0, 0);
    top.surface = true;
    both.shots = {top, shot("B", "A", 10, 180, 0)};
    EXPECT_FALSE(built(both).legs.at(0).surface);
}

TEST(VizuSurveyBuild, PartsJoinedToNoEntranceAreLeftOutAndReported) {
    ScopedLanguage en("en");
    Raw raw;
    raw.entrances = {"A", "P"};
    raw.shots = {shot("A", "B", 10, 90, 0), shot("P", "Q", 5, 0, 0), shot("X", "Y", 3, 0, 0),
                 shot("Y", "Z", 3, 0, 0), shot("M", "N", 2, 0, 0)};
    raw.skipped = 1;
    const auto result = build("cave.svx", Format::survex, raw);
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& p = *result.profile;
    // The second entrance's part is kept, laid out from the root's place.
    EXPECT_EQ(p.stations.size(), 4u);
    // No shot or fix relates P to A, so P starts at 0, 0, 0 as well and Q lies 5 north of it.
    EXPECT_EQ(*at(p, "Q").y, 5);
    EXPECT_TRUE(at(p, "P").entrance);
    EXPECT_EQ(p.station("X"), nullptr);
    EXPECT_EQ(result.shots, 2);
    EXPECT_EQ(result.leftOutShots, 3);
    // X, Y and Z hang together as one part with two shots, and M and N make the other with one.
    EXPECT_EQ(result.leftOutParts, 2);
    // One shot skipped beforehand plus the three left out.
    EXPECT_EQ(result.skipped, 4);
    EXPECT_EQ(importMessage(result), "Survey read: 4 stations from 2 shots, 4 skipped. Left out, "
                                     "not joined to the entrance: 3 legs in 2 parts.");
}

TEST(VizuSurveyBuild, ImportMessageCountsInTheLanguagesWords) {
    struct Case {
        const char* language;
        std::vector<Shot> shots;
        std::vector<std::string> entrances;
        const char* message;
    };
    // Russian chooses the noun form by the number, so the cases cover 2 станции against 5 станций
    // and 1 замера against 4 замеров. The English ones cover the singular of shot, leg and part.
    // The second sentence appears only when something was left out.
    const Case cases[] = {
        {"en", {shot("A", "B", 10, 90, 0)}, {}, "Survey read: 2 stations from 1 shot, 0 skipped."},
        {"en",
         {shot("A", "B", 10, 90, 0), shot("X", "Y", 3, 0, 0)},
         {"A"},
         "Survey read: 2 stations from 1 shot, 1 skipped. Left out, not joined to the entrance: 1 "
         "leg in 1 part."},
        {"ru",
         {shot("A", "B", 10, 90, 0)},
         {},
         "Съёмка прочитана: 2 станции из 1 замера, пропущено — 0."},
        {"ru",
         {shot("A", "B", 10, 90, 0), shot("B", "C", 10, 90, 0), shot("C", "D", 10, 90, 0),
          shot("D", "E", 10, 90, 0), shot("X", "Y", 3, 0, 0), shot("Y", "Z", 3, 0, 0)},
         {"A"},
         "Съёмка прочитана: 5 станций из 4 замеров, пропущено — 2. Не связаны со входом и не "
         "вошли в профиль: 2 замера в 1 части."},
    };
    for (const auto& c : cases) {
        // The language has to stay in scope until importMessage has run, since the message is
        // worded in the language set at that moment.
        ScopedLanguage language(c.language);
        Raw raw;
        raw.shots = c.shots;
        raw.entrances = c.entrances;
        const auto result = build("cave.svx", Format::survex, raw);
        ASSERT_TRUE(result.profile) << c.message;
        EXPECT_EQ(importMessage(result), c.message);
    }
}

TEST(VizuSurveyBuild, LargeCavesUpToTheStationLimit) {
    ScopedLanguage en("en");
    // Builds one unbranched chain: n stations need n - 1 shots, hence the loop from 1. Turning
    // bearings and a slight slope keep the cave from being a straight level line.
    const auto line = [](std::size_t stations) {
        Raw raw;
        for (std::size_t i = 1; i < stations; ++i) {
            raw.shots.push_back(
                shot(std::to_string(i - 1), std::to_string(i), 5, double(i * 7 % 360), -1));
        }
        return build("cave.svx", Format::survex, raw);
    };
    // The limit is inclusive: exactly maxStations is accepted and one more is refused.
    const auto atLimit = line(VizuProfiles::maxStations);
    ASSERT_TRUE(atLimit.profile) << atLimit.error.value_or("");
    EXPECT_EQ(atLimit.profile->stations.size(), VizuProfiles::maxStations);
    // A floor under the constant itself, so that lowering it below 20,000 stations fails here.
    EXPECT_GE(VizuProfiles::maxStations, 20'000u);
    const auto over = line(VizuProfiles::maxStations + 1);
    EXPECT_FALSE(over.profile);
    EXPECT_EQ(over.error, I18n::text(VizuProfileText::errSize,
                                     static_cast<std::int64_t>(VizuProfiles::maxStations)));
    // The user must be able to read the limit in the message, as plain digits without grouping.
    EXPECT_NE(over.error->find(std::to_string(VizuProfiles::maxStations)), std::string::npos)
        << *over.error;
}

TEST(VizuSurveyBuild, RefusesASurveyWithNoLength) {
    ScopedLanguage en("en");
    Raw raw;
    // A tape of 0.04 rounds to 0.0 in tenths, so it counts as no length just like the zero beside
    // it.
    raw.shots = {shot("A", "B", 0, 90, 0), shot("B", "C", 0.04, 0, 0)};
    const auto result = build("cave.svx", Format::survex, raw);
    EXPECT_FALSE(result.profile);
    EXPECT_EQ(result.error, I18n::text(VizuProfileText::errNoLength));
    EXPECT_NE(result.error->find("no length"), std::string::npos);
    // One real leg is a cave, however many zero-length shots join it.
    raw.shots.push_back(shot("C", "D", 5, 0, 0));
    EXPECT_TRUE(build("cave.svx", Format::survex, raw).profile);
}

TEST(VizuSurveyBuild, CommonPrefixAndIdentifiers) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> ids;
    };
    const std::string longName(70, 'n');
    // Only whole dotted parts shared by the three names are cut: "vizu." goes, but "a." stays
    // because one name has "b.". A single name outside the survey, as in the second case, keeps
    // the prefix on the others. Ids are limited to 64 characters, so the name of 70 loses its last
    // six.
    const Case cases[] = {
        {{"vizu.a.1", "vizu.a.2", "vizu.b.1"}, {"a.1", "a.2", "b.1"}},
        {{"1", "2", "vizu.3"}, {"1", "2", "vizu.3"}},
        {{"s.1", "s.2", "s.3"}, {"1", "2", "3"}},
        {{longName, "B", "C"}, {longName.substr(0, 64), "B", "C"}},
    };
    for (const auto& c : cases) {
        Raw raw;
        raw.shots = {shot(c.names[0], c.names[1], 1, 0, 0), shot(c.names[1], c.names[2], 1, 0, 0)};
        const auto p = built(raw);
        ASSERT_EQ(p.stations.size(), 3u);
        // Stations come in the order in which the shots first mention them, so the ids can be
        // compared by index.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(p.stations[i].id, c.ids[i]);
        }
    }
}

TEST(VizuSurveyBuild, ProfileFieldsAndRefusals) {
    ScopedLanguage en("en");
    Raw raw;
    raw.shots = {shot("A", "B", 1, 0, 0)};
    raw.date = std::string(50, '7');
    // Only the last extension is cut from the file name, which stands in while the survey has no
    // name of its own.
    EXPECT_EQ(built(raw, "vizu.survey.svx").name, "vizu.survey");
    // Overlong text is cut, not refused: the date to 40 characters and the name below to 120.
    EXPECT_EQ(built(raw).surveyDate, std::string(40, '7'));
    raw.name = std::string(130, 'N');
    EXPECT_EQ(built(raw).name, std::string(120, 'N'));

    // The source does not always follow the format's name: visualTopo is recorded as csv, and a
    // survex3d image shares survex with the text format.
    const struct {
        Format format;
        VizuProfileSource source;
    } sources[] = {{Format::visualTopo, VizuProfileSource::csv},
                   {Format::compassPlot, VizuProfileSource::compass},
                   {Format::survex3d, VizuProfileSource::survex},
                   {Format::walls, VizuProfileSource::walls},
                   {Format::therion, VizuProfileSource::therion}};
    for (const auto& s : sources) {
        EXPECT_EQ(build("c", s.format, raw).profile->source, s.source);
    }

    const std::string empty = I18n::text(VizuProfileText::errEmpty);
    const auto none = build("c", Format::walls, Raw{});
    EXPECT_EQ(none.error, empty);
    // A refusal still tells which format was read.
    EXPECT_EQ(none.format, Format::walls);
    Raw selfOnly;
    selfOnly.shots = {shot("A", "B", 1, 0, 0)};
    // The equate turns the only shot into one from a station to itself, so nothing is left to
    // build from.
    selfOnly.equates = {{"A", "B"}};
    selfOnly.skipped = 3;
    const auto joined = build("c", Format::survex, selfOnly);
    EXPECT_EQ(joined.error, empty);
    // With no usable shot the count of skipped ones is not carried over, unlike the refusal below,
    // which keeps its 2.
    EXPECT_EQ(joined.skipped, 0);

    Raw deep;
    deep.shots = {Shot{.from = "A", .to = "B", .tape = 5, .fromDepth = 0, .toDepth = 450}};
    deep.skipped = 2;
    const auto refused = build("c", Format::survex, deep);
    EXPECT_FALSE(refused.profile);
    // One unacceptable station refuses the whole profile, and the error names it so that the user
    // can find it in the survey.
    EXPECT_EQ(refused.error, I18n::text(VizuProfileText::errStation, std::string("B")));
    EXPECT_EQ(refused.shots, 1);
    EXPECT_EQ(refused.skipped, 2);
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_build_test_cpp
