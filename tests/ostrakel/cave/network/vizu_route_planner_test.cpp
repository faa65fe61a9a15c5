// Routes over a surveyed cave: walks, navigation, the plan line and writing a route into a plan.
#include "ostrakel/cave/network/vizu_route_planner.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/ostrakel/cave/vizu_profile_fixture.hpp"
#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_route_planner_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuProfiles::Step;

namespace {

// Passes neither an entrance nor a walk, so route() has to find both itself. Tests that supply
// their own walk call route() directly.
std::optional<VizuRoutePlanner::Route> routeTo(const VizuProfile& p, std::string target,
                                               std::vector<std::string> via = {}) {
    return VizuRoutePlanner::route(p, target, via, std::nullopt, std::nullopt);
}

std::vector<std::string> pointNames(const VizuRoutePlanner::Route& r) {
    std::vector<std::string> out;
    for (const auto& p : r.points) {
        out.push_back(p.name);
    }
    return out;
}

std::vector<double> pointDistances(const VizuRoutePlanner::Route& r) {
    std::vector<double> out;
    for (const auto& p : r.points) {
        out.push_back(p.distanceM);
    }
    return out;
}

/// A straight line of `count` legs of 10 m from the entrance, depths as given.
VizuProfile lineCave(const std::vector<double>& depths) {
    VizuProfile p;
    p.id = "LINE";
    for (std::size_t i = 0; i < depths.size(); ++i) {
        // The first station is E and the sole entrance; the others are S1, S2 and so on. Depths
        // {10, 15, 20} give E, S1 and S2, with S2 at 20 m depth and 20 m from the entrance.
        p.stations.push_back(station(i == 0 ? "E" : "S" + std::to_string(i), depths[i], i == 0));
        if (i > 0) {
            p.legs.push_back(leg(p.stations[i - 1].id, p.stations[i].id, 10, "main"));
        }
    }
    return p;
}

TEST(PublicSitesStableId, ShaBasedVersionFive) {
    // The id is the first 16 bytes of the SHA-256 digest with two fields overwritten. For "abc"
    // the digest has CFEA and 4141 in the third and fourth groups; setting version 5 and the
    // variant bits turns them into 5FEA and 8141.
    EXPECT_EQ(PublicSites::stableID("abc").text(), "BA7816BF-8F01-5FEA-8141-40DE5DAE2223");
    // The text is hashed as it stands, with no folding of case and no trimming. A caller that
    // changes the spelling gets another id, and links to the old one break.
    EXPECT_NE(PublicSites::stableID("ABC"), PublicSites::stableID("abc"));
    EXPECT_NE(PublicSites::stableID(" abc"), PublicSites::stableID("abc"));
}

TEST(VizuRoutePlanner, OneLeg) {
    VizuProfile p = lineCave({5, 12});
    p.legs[0].lengthM = 12.34;
    const auto r = routeTo(p, "S1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nav.runs.size(), 1u);
    EXPECT_TRUE(r->nav.jumps.empty());
    // Lengths are rounded to a tenth of a metre: 12.34 becomes 12.3.
    EXPECT_EQ(r->nav.lengthM, 12.3);
    EXPECT_EQ(r->nav.entranceId, "E");
    EXPECT_EQ(r->nav.targetId, "S1");
    EXPECT_TRUE(r->nav.path.empty()); // no plan coordinates
    ASSERT_EQ(r->points.size(), 2u);
    EXPECT_EQ(r->points[0].kind, VizuPointKind::entry);
    EXPECT_EQ(r->points[1].kind, VizuPointKind::target);
    // A point's id is derived from the cave id and the station id, so planning the same cave again
    // gives the same ids and references to points keep working.
    EXPECT_EQ(r->points[0].id, VizuRoutePlanner::pointId("LINE", "E"));
    EXPECT_EQ(r->points[1].depthM, 12);
    EXPECT_EQ(pointNames(*r), (std::vector<std::string>{"", ""})); // ends take no label
    // A target equal to the entrance gives no route here, whereas the route search answers the
    // same question with an empty one.
    EXPECT_FALSE(routeTo(p, "E"));
    EXPECT_FALSE(routeTo(p, "nowhere"));
}

TEST(VizuRoutePlanner, AnUnnamedEntranceReadsInTheScreensLanguageLongAfterPlanning) {
    // The route is planned on an English screen and read later on another one.
    struct Case {
        const char* name;
        const char* stationName;
        const char* storedFrom;
        const char* language;
        const char* start;
    };
    const Case cases[] = {
        {"unnamed, read in Russian", "", "", "ru", "Старт: Вход ("},
        {"unnamed, read in English", "", "", "en", "Start at Entry ("},
        {"named, read in Russian", "Blue Hole", "Blue Hole", "ru", "Старт: Blue Hole ("},
    };
    for (const auto& c : cases) {
        // The cave is built anew for each case, with just the entrance's name changed.
        VizuProfile p = lineCave({5, 12});
        p.stations[0].name = c.stationName;
        std::optional<VizuRoutePlanner::Route> r;
        {
            // The inner scope ends the English setting before the reader's language is set. Any
            // word fixed while planning would then show up as English in the Russian rows.
            tests::ScopedLanguage en("en");
            r = routeTo(p, "S1");
        }
        ASSERT_TRUE(r) << c.name;
        ASSERT_EQ(r->nav.runs.size(), 1u) << c.name;
        // For an unnamed entrance the stored name stays empty, and the word for it is chosen when
        // the text is shown.
        EXPECT_EQ(r->nav.runs[0].fromName, c.storedFrom) << c.name;
        tests::ScopedLanguage shown(c.language);
        VizuPlan plan;
        plan.points = r->points;
        const std::string words = VizuSheet::routeWords(plan, r->nav);
        // rfind with position 0 tests for a prefix without searching the rest of the text.
        EXPECT_EQ(words.rfind(c.start, 0), 0u) << c.name << ": " << words;
    }
}

TEST(VizuRoutePlanner, LineChangesJunctionsAndJumps) {
    VizuProfile p = branchedCave();
    // The tee on station 2, where line B branches off, turns the change of line there from a plain
    // one into a tee. The main line has no name in this cave, hence the empty `fromLine`.
    p.stations[2].features.push_back(VizuFeature{.kind = VizuFeatureKind::tee});
    const auto onB = routeTo(p, "B2");
    ASSERT_TRUE(onB);
    ASSERT_EQ(onB->nav.jumps.size(), 1u);
    EXPECT_EQ(onB->nav.jumps[0].kind, VizuNavJumpKind::tee);
    EXPECT_EQ(onB->nav.jumps[0].fromLine, "");
    EXPECT_EQ(onB->nav.jumps[0].toLine, "B");
    EXPECT_EQ(onB->nav.jumps[0].atM, 100);
    EXPECT_EQ(onB->nav.runs.size(), 2u);

    // Passing the branch on the main line: a junction, the run cut there.
    const auto main = routeTo(p, "4");
    ASSERT_EQ(main->nav.jumps.size(), 1u);
    EXPECT_EQ(main->nav.jumps[0].kind, VizuNavJumpKind::junction);
    EXPECT_EQ(main->nav.runs.size(), 2u);
    EXPECT_EQ(main->nav.runs[0].toName, "T2");

    // A jump leg from the main line to another line.
    VizuProfile jump = lineCave({5, 8.5, 12});
    // The side line hangs on the main line by a 6 m jump leg that has a line name of its own.
    jump.stations.push_back(station("J1", 14));
    jump.stations.push_back(station("J2", 15));
    jump.legs.push_back(leg("S2", "J1", 6, "jump", VizuLegKind::jump));
    jump.legs.push_back(leg("J1", "J2", 30, "side"));
    const auto over = routeTo(jump, "J2");
    // The name changes twice on the way, from "main" to "jump" to "side", but this counts as one
    // jump. The jump leg is taken together with the line that follows it, so `toLine` is "side".
    ASSERT_EQ(over->nav.jumps.size(), 1u);
    EXPECT_EQ(over->nav.jumps[0].kind, VizuNavJumpKind::jump);
    EXPECT_EQ(over->nav.jumps[0].fromLine, "main");
    EXPECT_EQ(over->nav.jumps[0].toLine, "side");
    EXPECT_EQ(over->nav.jumps[0].lengthM, 6);
    const auto atJumpEnd = routeTo(jump, "J1");
    EXPECT_EQ(atJumpEnd->nav.jumps[0].toLine, "jump"); // no line after: its own line
    // The legs add up to 10 + 10 = 20, then 26, then 56. S1 at 10 m is absent because its 8.5 m
    // depth is midway between 5 and 12, so it adds nothing to the depth line.
    EXPECT_EQ(pointDistances(*over), (std::vector<double>{0, 20, 26, 56}));
}

TEST(VizuRoutePlanner, GivenWalksAreChecked) {
    const VizuProfile p = branchedCave();
    // A walk is a chain of legs, each with a flag for its direction. When one is given, route()
    // checks it against the target, the entrance and the profile and does not search for a better
    // one.
    const std::vector<Step> good{{p.legs[0], true}, {p.legs[1], true}};
    EXPECT_TRUE(VizuRoutePlanner::route(p, "2", {}, "E", good));
    EXPECT_FALSE(VizuRoutePlanner::route(p, "3", {}, std::nullopt, good)); // ends elsewhere
    EXPECT_FALSE(VizuRoutePlanner::route(p, "2", {}, "1", good));          // other entrance
    // This walk leaves out legs[1]. A broken chain is refused, not filled in.
    EXPECT_FALSE(VizuRoutePlanner::route(p, "3", {}, std::nullopt,
                                         std::vector<Step>{{p.legs[0], true}, {p.legs[2], true}}));
    // An empty walk is not the same as no walk: std::nullopt asks route() to search, while an
    // empty list is a given walk that leads nowhere.
    EXPECT_FALSE(VizuRoutePlanner::route(p, "2", {}, std::nullopt, std::vector<Step>{}));
    VizuProfile explored = p;
    explored.legs[1].status = VizuLineStatus::explored;
    const std::vector<Step> throughExplored{{explored.legs[0], true}, {explored.legs[1], true}};
    // Spelling the walk out does not open an explored leg; the rule is the same as in a search.
    EXPECT_FALSE(VizuRoutePlanner::route(explored, "2", {}, std::nullopt, throughExplored));
    VizuProfile doubled = p;
    // The doubled id belongs to station 3, which is not on the walk to 2. A given walk is refused
    // all the same, while a searched route to 2 still works.
    doubled.stations.push_back(station("3", 40));
    EXPECT_FALSE(VizuRoutePlanner::route(doubled, "2", {}, std::nullopt, good));
    EXPECT_TRUE(routeTo(doubled, "2"));
}

TEST(VizuRoutePlanner, DepthSimplification) {
    // A station 0.8 m off the straight depth line is left out; 1.2 m off is kept.
    EXPECT_EQ(routeTo(lineCave({10, 20.8, 30}), "S2")->points.size(), 2u);
    // S1 is halfway, where the straight line from 10 to 30 m passes 20 m, so 21.2 is 1.2 m off and
    // 20.8 just 0.8 m. The limit for keeping a point lies between the two.
    const auto kept = routeTo(lineCave({10, 21.2, 30}), "S2");
    ASSERT_EQ(kept->points.size(), 3u);
    EXPECT_EQ(kept->points[1].kind, VizuPointKind::point);
    // A point between the ends carries its station's label, unlike the entry and the target.
    EXPECT_EQ(kept->points[1].name, "S1");
    EXPECT_EQ(kept->points[1].depthM, 21.2);
}

TEST(VizuRoutePlanner, APointKeepsItsSurveyNameOnThePlan) {
    // The place step offered "T2 · 33 ft" and the route step named the same point "33 ft": the
    // point was planned without its station's label, and its distance stood in for it.
    struct Case {
        const char* name;
        VizuProfile profile;
        const char* target;
    };
    const auto survey = VizuSurvey::parse("diving.svx", fixtureText("survex/diving.svx"));
    ASSERT_TRUE(survey.profile) << survey.error.value_or("");
    VizuProfile bell = lineCave({10, 15, 20, 25, 30});
    // The depths rise evenly, so S2 lies on the straight depth line and the air bell is the sole
    // reason for it to stay in the route.
    bell.stations[2].features.push_back(VizuFeature{.kind = VizuFeatureKind::airBell});
    const Case cases[] = {
        {"imported survey", *survey.profile, "3"},
        {"depth change kept", lineCave({10, 21.2, 30}), "S2"},
        {"air bell kept", bell, "S4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = routeTo(c.profile, c.target);
        ASSERT_TRUE(r);
        ASSERT_GE(r->points.size(), 3u) << "a point between the entry and the target";
        PlanInput input = PlanInput::sampleTech();
        // The cave plan is copied out of the temporary that apply() returns, so it outlives this
        // statement.
        const VizuPlan cave = *VizuRoutePlanner::apply(input, *r).vizu;
        const auto distances = VizuProfiles::distances(c.profile);
        // The loop leaves out the first and the last point, because the ends take no label.
        for (std::int64_t i = 1; i < cave.lastIndex(); ++i) {
            const auto& point = cave.points[static_cast<std::size_t>(i)];
            // A plan point does not name its station directly, so the station is found by its
            // distance from the entrance. The margin of 0.05 m is half of the 0.1 m step to which
            // lengths are rounded.
            const auto station = std::ranges::find_if(c.profile.stations, [&](const auto& s) {
                const auto at = distances.find(s.id);
                // A station the entrance does not reach may have no entry, so the end check has to
                // come before the distance is read.
                return at != distances.end() && std::abs(at->second - point.distanceM) < 0.05;
            });
            ASSERT_NE(station, c.profile.stations.end()) << point.distanceM;
            EXPECT_EQ(cave.pointName(i), station->label()) << point.distanceM;
        }
    }
}

TEST(VizuRoutePlanner, FeaturesNamesAndCurrents) {
    VizuProfile p = lineCave({10, 15, 20, 25, 30});
    p.stations[2].features.push_back(VizuFeature{.kind = VizuFeatureKind::airBell});
    const auto bell = routeTo(p, "S4");
    EXPECT_EQ(pointDistances(*bell), (std::vector<double>{0, 20, 40}));
    EXPECT_EQ(bell->points[1].name, "S2"); // a label from the priority list
    // Legs refer to stations by id, so both legs that touch the station have to be renamed with
    // it, or the line falls apart.
    p.stations[2].id = "12.7";
    p.legs[1].to = "12.7";
    p.legs[2].from = "12.7";
    // The point is still kept for its air bell, but an id that is just a number gives no name. On
    // the plan it could be mistaken for a distance or a depth.
    EXPECT_EQ(routeTo(p, "S4")->points[1].name, "");

    VizuProfile onLeg = lineCave({10, 15, 20, 25, 30});
    // The same feature on a leg keeps no point: the entry and the target are all that is left.
    onLeg.legs[1].features.push_back(VizuFeature{.kind = VizuFeatureKind::airBell});
    EXPECT_EQ(routeTo(onLeg, "S4")->points.size(), 2u);

    VizuProfile flow = lineCave({10, 15, 20});
    // The current runs from the leg's end to its start, so from S2 towards S1. It is against the
    // diver on the way in, which doubles the inward factor, and leaves the outward factor at 1.
    flow.legs[1].features.push_back(VizuFeature{.kind = VizuFeatureKind::flow,
                                                .flow = VizuFlowDir::toFrom,
                                                .strength = VizuFlowStrength::strong});
    const auto in = routeTo(flow, "S2");
    EXPECT_EQ(in->points.back().inFactor, 2.0);
    EXPECT_EQ(in->points.back().outFactor, 1.0);
    // Walking the same cave from S2 to E puts the current behind the diver on the way in, so the
    // factor of 2 moves to the way out. A direction is thus read relative to the walk, not to the
    // leg.
    const std::vector<Step> reversed{{flow.legs[1], false}, {flow.legs[0], false}};
    // The entrance has to move to S2 as well, since a given walk must start at one.
    flow.stations[0].entrance = false;
    flow.stations[2].entrance = true;
    const auto out = VizuRoutePlanner::route(flow, "E", {}, "S2", reversed);
    ASSERT_TRUE(out);
    // The flow is on the first leg walked, yet the last point carries the factor: S1 is left out
    // for its even depth, so the stretch up to E covers both legs.
    EXPECT_EQ(out->points.back().outFactor, 2.0);
    EXPECT_EQ(out->points.back().inFactor, 1.0);
}

TEST(VizuRoutePlanner, RevisitedStationsZonesAndMarks) {
    VizuProfile p = branchedCave();
    // Out to B1 and back past the junction to the end of the main line.
    const auto r = routeTo(p, "4", {"B1"});
    ASSERT_TRUE(r);
    // Station 2 is passed on the way to B1 and again on the way back. Just the second point refers
    // to the first, so the plan can tell that they are one place.
    std::vector<std::string> same;
    for (const auto& pt : r->points) {
        if (pt.sameAs) {
            same.push_back(*pt.sameAs);
        }
    }
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0], VizuRoutePlanner::pointId("CAVE", "2"));

    // Equal depths throughout leave the features as the one thing that matters in this cave.
    VizuProfile z = lineCave({10, 10, 10, 10, 10});
    z.legs[1].features.push_back(VizuFeature{.kind = VizuFeatureKind::restriction});
    z.legs[2].features.push_back(VizuFeature{.kind = VizuFeatureKind::noMount});
    z.stations[1].features.push_back(VizuFeature{.kind = VizuFeatureKind::restriction});
    z.stations[3].features.push_back(VizuFeature{.kind = VizuFeatureKind::marker});
    z.stations[4].features.push_back(VizuFeature{.kind = VizuFeatureKind::marker}); // the target
    const auto zr = routeTo(z, "S4");
    // The restriction covers 10 to 20 m and the no-mount leg 20 to 30 m. Both block a stage, so
    // the touching stretches are joined into one zone. The restriction on station S1, at 10 m,
    // adds no zone of its own.
    ASSERT_EQ(zr->zones.size(), 1u);
    EXPECT_EQ(zr->zones[0], (StageZone{.fromM = 10, .toM = 30, .kind = StageZoneKind::noPass}));
    // The marker on S3 gives a mark at 30 m; the one on the target at 40 m gives none, as the
    // route ends there.
    EXPECT_EQ(zr->marks, (std::vector<double>{30}));
}

TEST(VizuRoutePlanner, ApplyMovesStagesAndNamesThePlan) {
    const VizuProfile p = branchedCave();
    const auto r = routeTo(p, "4");
    PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 25}});
    // The sample's own name counts as a placeholder, which is what allows the cave's name to
    // replace it further down.
    input.name = PlanInput::sampleTech().name;
    VizuPlan& cave = input.vizu.mutate();
    const std::string kept = VizuRoutePlanner::pointId("CAVE", "4");
    // The four stages cover the cases in turn: a drop point the new route lacks, the old entry, a
    // point the new route also has, and no drop point at all. Two ids are written in lower case,
    // because matching has to ignore case.
    cave.stages = {VizuStage{.cylinderId = "gone", .dropPointId = "P1"},
                   VizuStage{.cylinderId = "entry", .dropPointId = "p0"},
                   VizuStage{.cylinderId = "far", .dropPointId = lowerCased(kept)},
                   VizuStage{.cylinderId = "carried"}};
    cave.turnRule = TurnRule::quarter;
    const PlanInput out = VizuRoutePlanner::apply(input, *r);
    EXPECT_EQ(out.name, "Blue Spring");
    // The turn rule is not part of the route, so it has to survive the change of route.
    EXPECT_EQ(out.vizu->turnRule, TurnRule::quarter);
    EXPECT_EQ(out.vizu->points, r->points);
    EXPECT_EQ(out.vizu->nav, r->nav);
    std::vector<std::string> order;
    for (const auto& s : out.vizu->stages) {
        order.push_back(s.cylinderId);
    }
    // Stages are sorted by where they are dropped along the new route: the entry first, then
    // station 4. Those without a drop point follow in their earlier order.
    EXPECT_EQ(order, (std::vector<std::string>{"entry", "far", "gone", "carried"}));
    // A stage dropped at the old entry moves to the new entry, although the two points have
    // different ids.
    EXPECT_EQ(out.vizu->stages[0].dropPointId, r->points.front().id);
    // A stage whose drop point is gone is not deleted. It loses the drop point and counts as
    // carried, so no cylinder disappears from the plan.
    EXPECT_FALSE(out.vizu->stages[2].dropPointId);
    PlanInput plain = input;
    plain.vizu.mutate().stages.clear();
    EXPECT_TRUE(compiledFromLine(VizuRoutePlanner::apply(plain, *r)));
    // Without a cave part, apply() creates one and fills it from the route in the same way.
    plain.vizu.reset();
    const PlanInput fresh = VizuRoutePlanner::apply(plain, *r);
    EXPECT_EQ(fresh.vizu->points, r->points);
    EXPECT_TRUE(compiledFromLine(fresh));

    // A name the diver chose is left alone; just a placeholder gives way.
    input.name = "My dive";
    EXPECT_EQ(VizuRoutePlanner::apply(input, *r).name, "My dive");
    // Spaces count as no name, and the cave's name is trimmed before use. If both are blank the
    // result is empty, not white space.
    EXPECT_EQ(VizuRoutePlanner::vizuName("  ", " Cave "), "Cave");
    EXPECT_EQ(VizuRoutePlanner::vizuName("Mine", "Cave"), "Mine");
    EXPECT_EQ(VizuRoutePlanner::vizuName("", "\t"), "");

    // No value means that the plan is free for a route; otherwise the value is the message to
    // show.
    EXPECT_FALSE(VizuRoutePlanner::atlasBusy(input));
    input.vizu.mutate().atlasRoute = sampleRoute();
    EXPECT_EQ(VizuRoutePlanner::atlasBusy(input), VizuAtlasRoutes::text("ROUTE_ATLAS_BUSY"));
}

TEST(VizuRoutePlanner, MissingDepthsFollowTheWalk) {
    VizuProfile p = branchedCave();
    // Both stations are on the walk: 1 is passed once and 2 twice.
    p.stations[1].depthKnown = false; // "1"
    p.stations[2].depthKnown = false; // "2", passed out to B1 and back
    std::vector<std::string> ids;
    for (const auto& s : VizuRoutePlanner::missingDepths(p, "4", {"B1"}, std::nullopt)) {
        ids.push_back(s.id);
    }
    // The list follows the walk and not the profile, so a station passed twice is listed twice. A
    // caller that wants each station once has to remove the repeats.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "2"}));
    // An unreachable target also gives an empty list, so an empty list alone does not prove that
    // every depth is known.
    EXPECT_TRUE(VizuRoutePlanner::missingDepths(p, "nowhere", {}, std::nullopt).empty());
}

TEST(VizuRoutePlanner, EmptyRouteLeavesThePlan) {
    auto r = routeTo(branchedCave(), "4");
    ASSERT_TRUE(r);
    // A route without points has no entry or target to write, so apply() hands the input back as
    // it was. The stage keeps its old drop point, and a plan without a cave part does not gain
    // one.
    r->points.clear();
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    input.vizu.mutate().stages = {VizuStage{.cylinderId = "s", .dropPointId = "P0"}};
    EXPECT_EQ(VizuRoutePlanner::apply(input, *r), input);
    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_EQ(VizuRoutePlanner::apply(bare, *r), bare);
}

TEST(VizuRoutePlanner, DefaultPlanNameOfEveryLanguageIsAPlaceholder) {
    for (const auto& language : I18n::languages) {
        // The name is taken from each language's own catalog and the active language is not
        // switched. A plan named under one language must still count as unnamed under another.
        const std::string name = I18n::templateText(&I18n::catalog(language.code), 10);
        EXPECT_EQ(VizuRoutePlanner::vizuName(name, "Cave"), "Cave") << language.code;
    }
    EXPECT_EQ(VizuRoutePlanner::vizuName("My dive", "Cave"), "My dive");
}

/// `branchedCave` with more entrances: X1 beyond 3, X2 beyond B2, Z reached by nothing.
VizuProfile caveWithExits() {
    VizuProfile p = branchedCave();
    p.stations.push_back(station("X1", 5, true));
    p.stations.push_back(station("X2", 5, true));
    p.stations.push_back(station("Z", 5, true));
    // X1 lies 50 m beyond 3 and X2 just 20 m beyond B2, so the nearest exit depends on where the
    // diver is. Z has no leg at all.
    p.legs.push_back(leg("3", "X1", 50));
    p.legs.push_back(leg("B2", "X2", 20, "B"));
    return p;
}

std::vector<std::string> idsOfStations(const std::vector<VizuStation>& stations) {
    std::vector<std::string> out;
    for (const auto& s : stations) {
        out.push_back(s.id);
    }
    return out;
}

// Without a starting station the entrances come in profile order, including Z, which no line
// reaches. With one they are sorted by distance along the line, the unreachable are dropped, and
// so is the start itself. From B2 the first is X2, 20 m away.
TEST(VizuRoutePlanner, Exits) {
    const VizuProfile p = caveWithExits();
    const struct {
        std::optional<std::string> from;
        std::vector<std::string> want;
    } cases[] = {
        {std::nullopt, {"E", "X1", "X2", "Z"}},
        {"2", {"E", "X1", "X2"}}, // E and X1 both 100 m away: profile order
        {"B2", {"X2", "E", "X1"}},
        {"E", {"X1", "X2"}},
        {"nowhere", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idsOfStations(VizuRoutePlanner::exits(p, c.from)), c.want)
            << c.from.value_or("(none)");
    }
}

TEST(VizuRoutePlanner, RerouteExit) {
    const VizuProfile p = caveWithExits();
    // The starting plan runs from E to B1. Rerouting reads the entrance, stops and target back
    // from its navigation part, so the route has to be applied first.
    PlanInput input = VizuRoutePlanner::apply(caveInput({{0, 5}, {100, 20}}), *routeTo(p, "B1"));
    ASSERT_TRUE(input.vizu->nav);
    // These two flags are set by hand, as the survey does not contain them. Rerouting builds a new
    // route, so they have to be carried over or the warning about the lack of a guideline would be
    // lost.
    input.vizu.mutate().nav->noGuideline = true;
    input.vizu.mutate().nav->primaryReel = true;

    const auto out = VizuRoutePlanner::rerouteExit(input, p, "X1");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->vizu->nav->entranceId, "E");
    // The old target becomes the last stop and the exit becomes the new target, so the diver still
    // visits B1 before leaving.
    EXPECT_EQ(out->vizu->nav->via, (std::vector<std::string>{"B1"}));
    EXPECT_EQ(out->vizu->nav->targetId, "X1");
    EXPECT_TRUE(out->vizu->nav->noGuideline);
    EXPECT_TRUE(out->vizu->nav->primaryReel);

    // the current target as exit drops out of the stops
    const auto same = VizuRoutePlanner::rerouteExit(input, p, "B1");
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->vizu->nav->via.empty());
    // an exit that is already a via stop is dropped from the stops
    const auto back = VizuRoutePlanner::rerouteExit(*out, p, "B1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vizu->nav->via, (std::vector<std::string>{"X1"}));

    VizuProfile other = p;
    // The navigation part belongs to one cave. The stations are the same here, but another profile
    // id is enough for a refusal.
    other.id = "OTHER";
    EXPECT_FALSE(VizuRoutePlanner::rerouteExit(input, other, "X1"));
    EXPECT_FALSE(VizuRoutePlanner::rerouteExit(input, p, "Z")); // unreachable
    PlanInput noNav = input;
    // Without a navigation part there is no entrance or target to start from.
    noNav.vizu.mutate().nav.reset();
    EXPECT_FALSE(VizuRoutePlanner::rerouteExit(noNav, p, "X1"));
    PlanInput atlas = input;
    atlas.vizu.mutate().atlasRoute = sampleRoute();
    EXPECT_FALSE(VizuRoutePlanner::rerouteExit(atlas, p, "X1"));
}

TEST(VizuRoutePlanner, Locate) {
    tests::ScopedLanguage language{"en"};
    // The depth grows by 1 m for every 10 m of line, so each expected depth can be worked out from
    // the distance.
    VizuPlan cave = lineOf({{0, 5}, {100, 15}, {200, 25}});
    cave.points[1].name = "Room";
    // At 100.3 m the text names the point nearby, but the depth is still interpolated: 15 + 0.03 =
    // 15.03 m. At 250 m, past the end, it stays at the last point's 25 m and is not extended to
    // 30. At 50 m it is halfway from 5 to 15, so 10 m.
    const struct {
        double at;
        std::string text;
        double depth;
    } cases[] = {
        {100.3, I18n::text(VizuProfileText::atPoint, cave.pointName(1)), 15.03},
        {250, I18n::text(VizuProfileText::beyond, cave.pointName(2)), 25},
        {50, I18n::text(VizuProfileText::between, cave.pointName(0), cave.pointName(1)), 10},
    };
    for (const auto& c : cases) {
        const auto [text, depth] = VizuRoutePlanner::locate(cave, c.at);
        EXPECT_EQ(text, c.text) << c.at;
        // Interpolated depths carry rounding errors, so they are compared with a small tolerance
        // and not for equality.
        EXPECT_NEAR(depth, c.depth, 1e-9) << c.at;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_route_planner_test_cpp
