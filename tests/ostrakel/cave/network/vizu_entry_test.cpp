// Starting a cave plan from a surveyed cave: targets, the default target and opening a route.
#include "ostrakel/cave/network/vizu_entry.hpp"

#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/ostrakel/cave/vizu_profile_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_entry_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

/// The targets as the definition states them: every candidate route planned.
std::vector<std::string> plannedTargets(const VizuProfile& p) {
    const auto routable = [&p](const std::string& id) {
        return VizuRoutePlanner::route(p, id, {}, std::nullopt, std::nullopt).has_value();
    };
    std::vector<std::string> out;
    for (const auto& id : VizuEntry::targets(p)) {
        EXPECT_TRUE(routable(id)) << id;
        out.push_back(id);
    }
    for (const auto& s : p.stations) {
        const bool offered = std::find(out.begin(), out.end(), s.id) != out.end();
        if (!offered && out.size() < VizuEntry::maxTargets && !s.entrance &&
            VizuEntry::defaultTarget(p)) {
            EXPECT_FALSE(routable(s.id)) << s.id << " routable but not offered";
        }
    }
    return out;
}

TEST(VizuEntry, DefaultPrefersTheFarthestStationOnAnUnnamedLine) {
    const VizuProfile p = branchedCave();
    // B2 lies farthest (330 m) but on the named line B; 4 is the farthest unnamed one.
    EXPECT_EQ(VizuEntry::defaultTarget(p), "4");
    EXPECT_EQ(plannedTargets(p), (std::vector<std::string>{"4", "B2", "3", "B1", "2", "1"}));
    EXPECT_TRUE(VizuEntry::hasPlan(p));
    EXPECT_FALSE(VizuEntry::hasPlan(std::nullopt));

    VizuProfile named = p;
    for (auto& l : named.legs) {
        l.line = "A";
    }
    named.legs[4].line = "B";
    named.legs[5].line = "B";
    EXPECT_EQ(VizuEntry::defaultTarget(named), "B2");
}

TEST(VizuEntry, LineEndsAndFeaturesComeFirst) {
    VizuProfile p = branchedCave();
    p.stations[2].features.push_back(VizuFeature{.kind = VizuFeatureKind::restriction});
    // A station with a feature counts as a line end, ahead of the stations within lines.
    EXPECT_EQ(plannedTargets(p), (std::vector<std::string>{"4", "B2", "2", "3", "B1", "1"}));
}

TEST(VizuEntry, EqualDistancesKeepSurveyOrderAndSixAtMost) {
    VizuProfile p;
    p.id = "FAN";
    p.stations.push_back(station("E", 5, true));
    for (int i = 0; i < 10; ++i) {
        const std::string id = "F" + std::to_string(i);
        p.stations.push_back(station(id, 10));
        p.legs.push_back(leg("E", id, 50));
    }
    EXPECT_EQ(VizuEntry::defaultTarget(p), "F0");
    EXPECT_EQ(plannedTargets(p), (std::vector<std::string>{"F0", "F1", "F2", "F3", "F4", "F5"}));
}

TEST(VizuEntry, NothingToOffer) {
    VizuProfile entrances = branchedCave();
    for (auto& s : entrances.stations) {
        s.entrance = true;
    }
    EXPECT_TRUE(VizuEntry::targets(entrances).empty());
    EXPECT_FALSE(VizuEntry::defaultTarget(entrances));
    EXPECT_FALSE(VizuEntry::hasPlan(entrances));
    EXPECT_FALSE(VizuEntry::open(caveInput({{0, 5}, {10, 5}}), entrances));

    // An island of stations not joined to the entrance is never offered.
    VizuProfile island = branchedCave();
    island.stations.push_back(VizuStation{.id = "X", .depthM = 9, .distanceM = 900.0});
    island.stations.push_back(station("Y", 9));
    island.legs.push_back(leg("X", "Y", 10));
    const auto islandTargets = plannedTargets(island);
    EXPECT_EQ(islandTargets.front(), "4");
    EXPECT_EQ(std::count(islandTargets.begin(), islandTargets.end(), "X"), 0);

    // Without a flagged entrance the first station serves as one.
    VizuProfile unflagged = branchedCave();
    unflagged.stations[0].entrance = false;
    EXPECT_EQ(VizuEntry::defaultTarget(unflagged), "4");
    const auto unflaggedTargets = plannedTargets(unflagged);
    EXPECT_EQ(std::count(unflaggedTargets.begin(), unflaggedTargets.end(), "E"), 0);
}

TEST(VizuEntry, OpenFollowsTheRoute) {
    const VizuProfile p = branchedCave();
    PlanInput input = caveInput({{0, 5}, {10, 5}});
    const auto opened = VizuEntry::open(input, p);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->vizu->nav->targetId, "4");
    EXPECT_EQ(opened->vizu->points.back().distanceM, 200);
    EXPECT_EQ(VizuEntry::open(input, p, std::string("B2"))->vizu->nav->targetId, "B2");
    EXPECT_FALSE(VizuEntry::open(input, p, std::string("nowhere")));

    // A station of unknown depth on the way blocks it, though the target stays offered.
    VizuProfile unknown = p;
    unknown.stations[5].depthKnown = false; // B1
    EXPECT_FALSE(VizuEntry::open(input, unknown, std::string("B2")));
    EXPECT_TRUE(VizuEntry::open(input, unknown, std::string("4")));
    const auto offered = VizuEntry::targets(unknown);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "B2"), offered.end());

    input.vizu.mutate().atlasRoute = sampleRoute();
    EXPECT_FALSE(VizuEntry::open(input, p));
}

TEST(VizuEntry, CancelledGivesNothing) {
    CancellationSource source;
    source.cancel();
    EXPECT_TRUE(VizuEntry::targets(branchedCave(), source.token()).empty());
    EXPECT_FALSE(VizuEntry::defaultTarget(branchedCave(), source.token()));
}

VizuCard lineCard(std::vector<VizuCardPoint> points) {
    VizuCard card;
    card.id = "k7";
    card.name = "Card cave";
    card.points = std::move(points);
    return card;
}

TEST(VizuEntry, OpenFromACard) {
    const PlanInput input = caveInput({{0, 5}, {10, 5}});
    const VizuCard card = lineCard({{.name = "a", .distanceM = 40, .depthM = 12},
                                    {.name = "b", .distanceM = 90, .depthM = 18}});
    const auto opened = VizuEntry::open(input, card);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->vizu->nav->profileId, "card:k7");
    EXPECT_EQ(opened->vizu->nav->targetId, "p2");
    EXPECT_EQ(opened->vizu->points.back().distanceM, 90);

    EXPECT_FALSE(VizuEntry::open(input, lineCard({})));
    PlanInput busy = input;
    busy.vizu.mutate().atlasRoute = sampleRoute();
    EXPECT_FALSE(VizuEntry::open(busy, card));
}

TEST(VizuEntry, StateOfTheCaveStep) {
    const VizuCard routable = lineCard({{.name = "a", .distanceM = 40, .depthM = 12}});
    using L = VizuAtlasLookup;
    using S = VizuEntry::State;
    struct Case {
        const char* name;
        bool hasProfile;
        VizuAtlasLookup atlas;
        S state;
    } cases[] = {
        {"profile while loading", true, L::loading(), S::profile},
        {"profile beside a card", true, L::found(routable), S::profile},
        {"unknown", false, L::unknown(), S::loading},
        {"loading", false, L::loading(), S::loading},
        {"missing", false, L::missing(), S::none},
        {"card with a target", false, L::found(routable), S::atlas},
        {"card without a line", false, L::found(lineCard({})), S::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuEntry::state(c.hasProfile, c.atlas), c.state) << c.name;
    }
}

TEST(VizuEntry, StateRawTexts) {
    for (const auto state : allCases<VizuEntry::State>()) {
        EXPECT_EQ(fromRawValue<VizuEntry::State>(rawValue(state)), state);
    }
    EXPECT_EQ(rawValue(VizuEntry::State::atlas), "atlas");
    EXPECT_FALSE(fromRawValue<VizuEntry::State>("Profile"));
    EXPECT_FALSE(fromRawValue<VizuEntry::State>(""));
}

} // namespace

} // namespace ostrakel_tests::vizu_entry_test_cpp
