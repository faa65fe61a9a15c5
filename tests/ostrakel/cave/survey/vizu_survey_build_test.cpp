// The survey network builder: equates, placement from a root, depths, legs and names.
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "ostrakel/cave/common/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using ostrakel::tests::ScopedLanguage;

namespace {

Shot shot(std::string from, std::string to, double tape, std::optional<double> compass,
          std::optional<double> clino) {
    return Shot{.from = std::move(from),
                .to = std::move(to),
                .tape = tape,
                .compass = compass,
                .clino = clino};
}

VizuProfile built(const Raw& raw, std::string_view fileName = "cave.svx") {
    const auto result = build(fileName, Format::survex, raw);
    EXPECT_TRUE(result.profile) << result.error.value_or("");
    return result.profile.value_or(VizuProfile{});
}

const VizuStation& at(const VizuProfile& p, std::string_view id) {
    static const VizuStation none{.id = "none"};
    const auto* s = p.station(std::string(id));
    EXPECT_NE(s, nullptr) << id;
    return s ? *s : none;
}

TEST(VizuSurveyBuild, PlacesStationsByTheirShots) {
    struct Case {
        const char* name;
        Shot shot;
        double x, y, z, depth;
    };
    const Case cases[] = {
        {"level east", shot("A", "B", 10, 90, 0), 10, 0, 0, 0},
        {"down 30 degrees", shot("A", "B", 10, 0, -30), 0, 8.7, -5, 5},
        {"depth gauge",
         Shot{.from = "A", .to = "B", .tape = 5, .compass = 90, .fromDepth = 3, .toDepth = 7}, 3, 0,
         -4, 7},
        {"depth change longer than the tape",
         Shot{.from = "A", .to = "B", .tape = 3, .depthChange = 5}, 0, 0, -5, 5},
        {"no bearing, inclined", shot("A", "B", 10, std::nullopt, -45), 0, 0, -7.1, 7.1},
        {"no bearing, straight up", shot("A", "B", 10, std::nullopt, 90), 0, 0, 10, 0},
        {"nothing but a tape", shot("A", "B", 10, std::nullopt, std::nullopt), 0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        Raw raw;
        raw.shots = {c.shot};
        const auto p = built(raw);
        const auto& b = at(p, "B");
        EXPECT_NEAR(*b.x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(*b.y, c.y, 1e-9) << c.name;
        EXPECT_NEAR(*b.z, c.z, 1e-9) << c.name;
        EXPECT_NEAR(b.depthM, c.depth, 1e-9) << c.name;
        EXPECT_TRUE(at(p, "A").entrance) << c.name;
    }
}

TEST(VizuSurveyBuild, EquatesLegsAndCounts) {
    Raw raw;
    raw.shots = {shot("A", "B", 10, 0, 0), shot("C", "D", 10, 90, 0), shot("B", "A", 10.04, 180, 0),
                 shot("A", "A", 3, 0, 0)};
    raw.equates = {{"B", "C"}};
    raw.skipped = 4;
    const auto result = build("cave.svx", Format::survex, raw);
    ASSERT_TRUE(result.profile);
    const auto& p = *result.profile;
    EXPECT_EQ(p.stations.size(), 3u);
    EXPECT_EQ(p.station("B"), nullptr);
    ASSERT_EQ(p.legs.size(), 2u);
    EXPECT_EQ(p.legs[0].from, "A");
    EXPECT_EQ(p.legs[0].to, "C");
    EXPECT_EQ(p.legs[0].lengthM, 10);
    EXPECT_EQ(*at(p, "D").x, 10);
    EXPECT_EQ(result.shots, 4);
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
    raw.entrances = {"Z", "B"};
    raw.fixes = {Fix{"C", 100, 0, 0}, Fix{"C", 50, 5, -2}, Fix{"Q", 1, 1, 1}};
    const auto p = built(raw);
    EXPECT_EQ(p.stations.size(), 4u); // E and F hang free
    EXPECT_EQ(p.station("E"), nullptr);
    // B is the root at 0, 0, 0; C keeps its fix's offset from the root's own (absent) fix.
    EXPECT_EQ(*at(p, "A").x, -10);
    EXPECT_EQ(*at(p, "C").x, 50);
    EXPECT_EQ(*at(p, "C").z, -2);
    EXPECT_EQ(*at(p, "D").x, 60);
    EXPECT_TRUE(at(p, "B").entrance);
    EXPECT_FALSE(at(p, "A").entrance);
    EXPECT_EQ(at(p, "C").depthM, 2);
    EXPECT_EQ(at(p, "A").depthM, 0);

    Raw fixedRoot;
    fixedRoot.shots = {shot("A", "B", 10, 90, 10)};
    fixedRoot.fixes = {Fix{"B", 500, 500, 100}};
    const auto q = built(fixedRoot);
    EXPECT_EQ(*at(q, "B").x, 0);
    EXPECT_TRUE(at(q, "B").entrance);
    EXPECT_NEAR(*at(q, "A").z, -1.7, 1e-9);
    EXPECT_EQ(at(q, "A").depthM, 1.7);
}

TEST(VizuSurveyBuild, KnownDepthsWinAndStationsAboveTheRootAreAtTheSurface) {
    Raw raw;
    raw.shots = {Shot{.from = "A", .to = "B", .tape = 5, .fromDepth = 10, .toDepth = 12},
                 shot("B", "C", 20, 0, 90), shot("B", "D", 4, 0, -90)};
    const auto p = built(raw);
    EXPECT_EQ(at(p, "A").depthM, 10);
    EXPECT_EQ(at(p, "B").depthM, 12);
    EXPECT_EQ(at(p, "C").depthM, 0); // 8 m above the surface: not a negative depth
    EXPECT_EQ(at(p, "D").depthM, 16);
}

TEST(VizuSurveyBuild, CommonPrefixAndIdentifiers) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> ids;
    };
    const std::string longName(70, 'n');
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
    EXPECT_EQ(built(raw, "vizu.survey.svx").name, "vizu.survey");
    EXPECT_EQ(built(raw).surveyDate, std::string(40, '7'));
    raw.name = std::string(130, 'N');
    EXPECT_EQ(built(raw).name, std::string(120, 'N'));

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
    EXPECT_EQ(none.format, Format::walls);
    Raw selfOnly;
    selfOnly.shots = {shot("A", "B", 1, 0, 0)};
    selfOnly.equates = {{"A", "B"}};
    selfOnly.skipped = 3;
    const auto joined = build("c", Format::survex, selfOnly);
    EXPECT_EQ(joined.error, empty);
    EXPECT_EQ(joined.skipped, 0);

    Raw deep;
    deep.shots = {Shot{.from = "A", .to = "B", .tape = 5, .fromDepth = 0, .toDepth = 450}};
    deep.skipped = 2;
    const auto refused = build("c", Format::survex, deep);
    EXPECT_FALSE(refused.profile);
    EXPECT_EQ(refused.error, I18n::text(VizuProfileText::errStation, std::string("B")));
    EXPECT_EQ(refused.shots, 1);
    EXPECT_EQ(refused.skipped, 2);
}

} // namespace
