// Texts, line groups and small edits of cave profiles for the profile screens.
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"

#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_profile_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_profile_ui_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
namespace UI = ostrakel::VizuProfileUI;

namespace {

// Pins the texts, groupings and small edits that the profile screens take from UI. Each test
// builds a profile in memory, hands it to one or two functions and compares the result with
// literal text or with I18n::text called with the same arguments. Language and units are global
// state, so a test whose texts depend on them creates its scoped guards before it asks for any
// text, and a later guard in the same scope takes over from an earlier one. Edits such as toggle,
// withFlow, attach and upsert hand back a new value, which the tests check instead of the
// argument.
std::vector<std::string> ids(const std::vector<VizuStation>& stations) {
    std::vector<std::string> out;
    for (const auto& s : stations) {
        out.push_back(s.id);
    }
    return out;
}

VizuFeature feature(VizuFeatureKind kind) {
    return VizuFeature{.kind = kind};
}

TEST(VizuProfileUI, StationFeaturesLeaveOutFlow) {
    // Vector equality compares order as well as content, so adding or moving a kind in
    // stationFeatures means changing this list too. Flow is absent because it belongs to a leg and
    // goes through flowOf and withFlow.
    const std::vector<VizuFeatureKind> expected{
        VizuFeatureKind::sump,    VizuFeatureKind::restriction, VizuFeatureKind::halocline,
        VizuFeatureKind::airBell, VizuFeatureKind::arrow,       VizuFeatureKind::cookie,
        VizuFeatureKind::marker,  VizuFeatureKind::noMount,     VizuFeatureKind::tee,
        VizuFeatureKind::note};
    EXPECT_EQ(UI::stationFeatures(), expected);
}

TEST(VizuProfileUI, GroupsPutTheMainLineFirstAndSkipEmptyLines) {
    VizuProfile p;
    // Station "1" is reached both by E–1 on the main line and by B1–1 on "C". It stays on the main
    // line, which leaves "C" with nothing to show, so only two groups come out.
    p.stations = {station("E", 5, true), station("1", 10), station("B1", 12), station("2", 15)};
    // "B" is named first by the legs; "C" has a leg but no station of its own.
    p.legs = {leg("1", "B1", 20, "B"), leg("E", "1", 30), leg("1", "2", 30),
              leg("B1", "1", 5, "C")};
    const auto groups = UI::groups(p);
    // The size has to be asserted, as the lines below index both groups.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].line, "");
    EXPECT_EQ(ids(groups[0].stations), (std::vector<std::string>{"E", "1", "2"}));
    EXPECT_EQ(groups[1].line, "B");
    EXPECT_EQ(ids(groups[1].stations), (std::vector<std::string>{"B1"}));
    EXPECT_TRUE(UI::groups(VizuProfile{}).empty());
}

TEST(VizuProfileUI, GroupsKeepProfileOrderForEqualDistances) {
    VizuProfile p;
    // "b" stands before "a" in the profile and both lie at 40 m. Sorting ties by id would give "a"
    // first, so the expected order holds only if equal distances keep the order of the stations.
    p.stations = {station("E", 5, true), station("b", 10), station("a", 10)};
    p.stations[1].distanceM = 40;
    p.stations[2].distanceM = 40;
    p.legs = {leg("E", "b", 40), leg("E", "a", 40)};
    EXPECT_EQ(ids(UI::groups(p)[0].stations), (std::vector<std::string>{"E", "b", "a"}));
}

TEST(VizuProfileUI, LineNames) {
    const ScopedLanguage en("en");
    EXPECT_EQ(UI::lineName("  "), "Main line");
    EXPECT_EQ(UI::lineName(""), "Main line");
    // Blankness decides only whether the main line's name is used. A name with any visible
    // character comes back untouched, its outer spaces included.
    EXPECT_EQ(UI::lineName(" B "), " B ");
    // This guard overrides the English one for the rest of the test. The tab shows that blank
    // means more than spaces.
    const ScopedLanguage ru("ru");
    EXPECT_EQ(UI::lineName("\t"), "Основная линия");
}

TEST(VizuProfileUI, SummaryListsOwnAndLegFeaturesButNotFlow) {
    const ScopedLanguage en("en");
    const ScopedUnits metric(UnitSystem::metric);
    VizuProfile p;
    p.stations = {station("E", 5, true), station("1", 12), station("X", 0)};
    p.stations[1].features = {feature(VizuFeatureKind::tee)};
    // The stored depth of 0 must not be shown as a figure: with depthKnown false the summary ends
    // in text 2885 instead of "0 m".
    p.stations[2].depthKnown = false;
    VizuLeg in = leg("E", "1", 40);
    // Flow is put first so that the check covers skipping it while still going on to the sump
    // behind it.
    in.features = {feature(VizuFeatureKind::flow), feature(VizuFeatureKind::sump)};
    p.legs = {in};
    const std::string sep(UI::separator);
    // The parts come in a fixed order: label, distance from the entrance, depth, the station's own
    // features, then those of the leg that leads to it. The 40 m is the length of the single leg
    // E–1.
    EXPECT_EQ(UI::summary(p, p.stations[1]), "T1" + sep + "40 m" + sep + "12 m" + sep +
                                                 UI::featureName(VizuFeatureKind::tee) + sep +
                                                 UI::featureName(VizuFeatureKind::sump));
    // Neither a stored distance nor a path from an entrance: 0.
    EXPECT_EQ(UI::summary(p, p.stations[2]), "X" + sep + "0 m" + sep + I18n::text(2885));
}

TEST(VizuProfileUI, StatsTextFollowsKnownDepths) {
    const ScopedLanguage en("en");
    const ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        std::vector<bool> known;
        int text;
    };
    // The text depends on how many depths are known: none gives 2890, some 2891, all 1909.
    const Case cases[] = {{"none known", {false, false}, 2890},
                          {"some known", {true, false}, 2891},
                          {"all known", {true, true}, 1909}};
    for (const auto& c : cases) {
        VizuProfile p;
        p.stations = {station("E", 5, true), station("1", 20)};
        p.legs = {leg("E", "1", 100)};
        for (std::size_t i = 0; i < c.known.size(); ++i) {
            p.stations[i].depthKnown = c.known[i];
        }
        // Text 2890 takes only the station count and the total length, because there is no depth
        // to report. The other two take the greatest depth as a third argument.
        const std::string expected = c.text == 2890
                                         ? I18n::text(2890, std::int64_t{2}, std::string("100 m"))
                                         : I18n::text(c.text, std::int64_t{2}, std::string("100 m"),
                                                      UI::depthText(VizuProfiles::maxDepth(p)));
        EXPECT_EQ(UI::stats(p), expected) << c.name;
    }
}

TEST(VizuProfileUI, SharedCaveLines) {
    const ScopedLanguage en("en");
    SharedVizu cave{"abcd"};
    cave.licence = "own";
    cave.author = " \t";
    // The licence code "own" is replaced by the words of text 1921, while other codes are shown as
    // they are. A blank author becomes a dash so that the sentence keeps both of its parts.
    EXPECT_EQ(UI::sharedBy(cave), I18n::text(1975, I18n::text(1921), std::string("\u2014")));
    cave.licence = "CC0-1.0";
    cave.author = "Ana";
    EXPECT_EQ(UI::sharedBy(cave), I18n::text(1975, std::string("CC0-1.0"), std::string("Ana")));
    cave.stations = 3;
    cave.lengthM = 250;
    cave.maxDepthM = 30;
    // Taken before distanceKm is set, so it holds the statistics without a distance. The next
    // check then proves that the distance is only appended.
    const std::string base = UI::sharedStats(cave);
    // Written as every distance is: one decimal, the tie 2.25 taken away from zero.
    cave.distanceKm = 2.25;
    EXPECT_EQ(UI::sharedStats(cave),
              base + std::string(UI::separator) + I18n::text(1898, std::string("2.3")));
    // An imperial diver reads miles, and Russian words them for the figure.
    const ScopedUnits imperial(UnitSystem::imperial);
    // 2.25 km is about 1.398 miles, which one decimal turns into 1.4.
    EXPECT_TRUE(UI::sharedStats(cave).ends_with(" · 1.4 mi away")) << UI::sharedStats(cave);
    const ScopedLanguage ru("ru");
    EXPECT_TRUE(UI::sharedStats(cave).ends_with(" · 1,4 мили отсюда")) << UI::sharedStats(cave);
}

TEST(VizuProfileUI, SourceLines) {
    const ScopedLanguage en("en");
    VizuProfile p;
    // Without a source there is no line at all, not an empty one.
    EXPECT_FALSE(UI::sourceLine(p).has_value());
    p.source = VizuProfileSource::survex;
    p.licence = "CC-BY-4.0";
    const std::string sep(UI::separator);
    // With no file name the source's own name stands in for it, and the missing author leaves no
    // empty place between separators.
    EXPECT_EQ(UI::sourceLine(p), I18n::text(1913, "survex" + sep + "CC-BY-4.0"));
    p.fileName = "cave.svx";
    p.author = "Bo";
    p.licence = "own";
    // A file name takes the place of "survex", and the author goes between it and the licence.
    EXPECT_EQ(UI::sourceLine(p),
              I18n::text(1913, "cave.svx" + sep + "Bo" + sep + I18n::text(1921)));
}

TEST(VizuProfileUI, Titles) {
    const ScopedLanguage en("en");
    VizuProfile p;
    // The title is the trimmed profile name, then the site's name if that is blank, then the fixed
    // text 1901.
    p.name = " \tOjo ";
    EXPECT_EQ(UI::title(p), "Ojo");
    p.name = "  ";
    p.siteName = "Site";
    EXPECT_EQ(UI::title(p), "Site");
    p.siteName.clear();
    EXPECT_EQ(UI::title(p), I18n::text(1901));
}

TEST(VizuProfileUI, SiteSubtitles) {
    const ScopedLanguage en("en");
    DiveSite site;
    // Coordinates are written with five decimals, so 0.000004 rounds to 0.00000.
    site.latitude = -0.5;
    site.longitude = 0.000004;
    const std::string sep(UI::separator);
    struct Case {
        const char* name;
        std::optional<double> km;
        bool mine;
        std::string region;
        std::string expected;
    };
    // The position is shown only when there is nothing else to say. Below 10 km the distance has
    // one decimal, and the unrounded value decides: 9.96 is under 10 and reads "10.0". From 10 km
    // on it is a whole number with ties taken upwards, so 10.5 reads "11".
    const Case cases[] = {
        {"position only", std::nullopt, false, "", "-0.50000, 0.00000"},
        {"below 10 km", 9.96, false, "", I18n::text(1898, std::string("10.0"))},
        {"from 10 km", 10.5, false, "", I18n::text(1898, std::string("11"))},
        {"mine with region", 2.0, true, "Yucatan",
         I18n::text(1899) + sep + "Yucatan" + sep + I18n::text(1898, std::string("2.0"))},
    };
    for (const auto& c : cases) {
        site.region = c.region;
        EXPECT_EQ(UI::siteSubtitle(site, c.km, c.mine), c.expected) << c.name;
    }
}

TEST(VizuProfileUI, ToggleRemovesEveryFeatureOfTheKindOrAppendsOne) {
    // Two notes surround the sump, so a toggle that removed only the first match would fail.
    std::vector<VizuFeature> list{feature(VizuFeatureKind::note), feature(VizuFeatureKind::sump),
                                  feature(VizuFeatureKind::note)};
    list = UI::toggle(list, VizuFeatureKind::note);
    EXPECT_EQ(list, std::vector<VizuFeature>{feature(VizuFeatureKind::sump)});
    // The kind is now missing, so the same call adds one feature at the end of the list.
    list = UI::toggle(list, VizuFeatureKind::note);
    EXPECT_EQ(list, (std::vector<VizuFeature>{feature(VizuFeatureKind::sump),
                                              feature(VizuFeatureKind::note)}));
}

TEST(VizuProfileUI, FlowOfAndWithFlow) {
    VizuProfile p = branchedCave();
    // No flow stored reads as a default Flow, not as an error.
    EXPECT_EQ(UI::flowOf(p, "E"), UI::Flow{});
    p = UI::withFlow(p, "2", VizuFlowDir::toFrom, VizuFlowStrength::strong);
    EXPECT_EQ(UI::flowOf(p, "2"), (UI::Flow{VizuFlowDir::toFrom, VizuFlowStrength::strong}));
    // A flow feature without strength reads as medium.
    p = UI::withFlow(p, "3", VizuFlowDir::fromTo, VizuFlowStrength::weak);
    // withFlow stores a strength along with the direction, so the test takes it out by hand. Index
    // 0 relies on the flow being the first feature of the leg to "3".
    auto legs = p.legs;
    for (auto& l : legs) {
        if (l.to == "3") {
            l.features[0].strength.reset();
        }
    }
    p.legs = legs;
    EXPECT_EQ(UI::flowOf(p, "3"), (UI::Flow{VizuFlowDir::fromTo, VizuFlowStrength::medium}));
    // A missing direction removes the flow, and the strength passed with it has no effect.
    const VizuProfile cleared = UI::withFlow(p, "2", std::nullopt, VizuFlowStrength::strong);
    EXPECT_TRUE(UI::legOf(cleared, "2")->features.empty());
}

TEST(VizuProfileUI, NextLineNames) {
    VizuProfile p = branchedCave();
    // The suggested name is a capital letter that is still free, and lines already in use are
    // passed over, here up to "C".
    p.legs.push_back(leg("4", "a1", 5, "a"));
    EXPECT_EQ(UI::nextLineName(p), "C");
    VizuProfile full;
    full.stations = {station("E", 1, true)};
    full.legs = {leg("E", "E", 1)};
    // Uses up every letter from A to Z, after which the name becomes "L" with a number.
    for (char c = 'A'; c <= 'Z'; ++c) {
        full.legs.push_back(leg("E", "E", 1, std::string(1, c)));
    }
    EXPECT_EQ(UI::nextLineName(full), "L27");
}

TEST(VizuProfileUI, AddPointAtEnd) {
    const VizuProfile p = branchedCave();
    // A line the profile doesn't have leaves the profile unchanged.
    EXPECT_EQ(UI::addPointAtEnd(p, "Z"), p);
    const VizuProfile more = UI::addPointAtEnd(p, "B");
    ASSERT_EQ(more.stations.size(), p.stations.size() + 1);
    const auto& added = more.stations.back();
    EXPECT_EQ(VizuProfileEdit::lineOf(more, added.id), "B");
    // The new station goes 50 m beyond B2, the end of line "B". Its depth stays marked as unknown
    // until someone enters it.
    EXPECT_DOUBLE_EQ(UI::distanceOf(more, added.id), UI::distanceOf(p, "B2") + 50);
    EXPECT_FALSE(added.depthKnown);
}

TEST(VizuProfileUI, ForSiteMatchesIdsIgnoringCaseNewestFirst) {
    VizuProfile a;
    a.siteId = "abc-site";
    a.updatedAt = 1;
    // Copying before the id is changed gives both profiles the same siteId.
    VizuProfile b = a;
    b.id = "b";
    b.updatedAt = 5;
    VizuProfile other;
    other.siteId = "other";
    // "b" goes in last and must come out first, since its updatedAt of 5 is later than 1.
    const auto found = UI::forSite({a, other, b}, std::string("ABC-SITE"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, "b");
    EXPECT_EQ(found[1].id, a.id);
    EXPECT_TRUE(UI::forSite({a}, std::nullopt).empty());
}

TEST(VizuProfileUI, UpsertReplacesInPlaceOrPutsFirst) {
    VizuProfile a;
    a.id = "aaa";
    VizuProfile b;
    b.id = "bbb";
    VizuProfile changed = a;
    // Differs from "aaa" only in letter case, so it must count as the same profile and replace it
    // at index 1 rather than be inserted.
    changed.id = "AAA";
    changed.name = "changed";
    const auto replaced = UI::upsert({b, a}, changed);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[1].name, "changed");
    VizuProfile fresh;
    fresh.id = "ccc";
    const auto inserted = UI::upsert({b, a}, fresh);
    ASSERT_EQ(inserted.size(), 3u);
    EXPECT_EQ(inserted[0].id, "ccc");
}

TEST(VizuProfileUI, AttachBindsTheSiteKeepingPositionAndName) {
    DiveSite site;
    // Ten characters over the 120 that attach keeps, both for the site name and for a profile name
    // filled from it.
    site.name = std::string(130, 'n');
    site.latitude = 20.5;
    site.longitude = -87.3;
    VizuProfile p;
    p.latitude = 1;
    p.longitude = 2;
    p.name = "Kept";
    const VizuProfile bound = UI::attach(p, &site);
    EXPECT_EQ(bound.siteId, site.id.lowercaseText());
    EXPECT_EQ(bound.siteName.size(), 120u);
    EXPECT_EQ(bound.latitude, 1);
    EXPECT_EQ(bound.name, "Kept");
    VizuProfile bare;
    // Only half a position is set. attach then takes both coordinates from the site instead of
    // pairing its latitude with this longitude, and a blank name is filled as well.
    bare.longitude = 3;
    bare.name = " ";
    const VizuProfile filled = UI::attach(bare, &site);
    EXPECT_EQ(filled.latitude, 20.5);
    EXPECT_EQ(filled.longitude, -87.3);
    EXPECT_EQ(filled.name.size(), 120u);
    EXPECT_EQ(UI::attach(p, nullptr), p);
}

TEST(VizuPointList, ParseDepth) {
    struct Case {
        const char* text;
        UnitSystem system;
        std::optional<double> metres;
    };
    // A comma or a point may mark the decimals, and one sign is allowed. Spaces and tabs around
    // the number are dropped, but a line break is not. Units, infinities, NaN and values too large
    // for a double give no result. Negative numbers do parse, so range checks belong elsewhere. 41
    // feet become about 12.5 m.
    const Case cases[] = {
        {" 12,5 ", UnitSystem::metric, 12.5},
        {"\t-4", UnitSystem::metric, -4.0},
        {"+7", UnitSystem::metric, 7.0},
        {"41", UnitSystem::imperial, 41 / Units::feetPerMetre},
        {"", UnitSystem::metric, std::nullopt},
        {"  ", UnitSystem::metric, std::nullopt},
        {"deep", UnitSystem::metric, std::nullopt},
        {"1,2,3", UnitSystem::metric, std::nullopt},
        {"inf", UnitSystem::metric, std::nullopt},
        {"nan", UnitSystem::metric, std::nullopt},
        {"1e400", UnitSystem::metric, std::nullopt},
        {"12 m", UnitSystem::metric, std::nullopt},
        {"+-3", UnitSystem::metric, std::nullopt},
        {"12\n", UnitSystem::metric, std::nullopt},
    };
    for (const auto& c : cases) {
        const ScopedUnits units(c.system);
        const auto parsed = VizuPointList::parseDepth(c.text);
        // Has to stop the test on a mismatch, because the comparison below reads *parsed.
        ASSERT_EQ(parsed.has_value(), c.metres.has_value()) << c.text;
        if (c.metres) {
            EXPECT_DOUBLE_EQ(*parsed, *c.metres) << c.text;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_profile_ui_test_cpp
