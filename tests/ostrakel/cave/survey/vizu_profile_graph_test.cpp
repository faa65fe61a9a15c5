// Shortest paths, entrance routes and summaries over a cave profile's graph.
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_profile_graph_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuProfiles;

namespace {

VizuStation st(std::string id, bool entrance = false) {
    // Only the id and entrance flag are set. No distance or position is stored, so anything the
    // tests expect there has to come from the legs or be set by hand.
    return VizuStation{.id = std::move(id), .entrance = entrance};
}

VizuLeg leg(std::string from, std::string to, double length, VizuLegKind kind = VizuLegKind::line,
            std::string line = "") {
    return VizuLeg{.from = std::move(from),
                   .to = std::move(to),
                   .lengthM = length,
                   .line = std::move(line),
                   .kind = kind};
}

VizuProfile profileOf(std::vector<VizuStation> stations, std::vector<VizuLeg> legs) {
    VizuProfile p;
    p.stations = std::move(stations);
    p.legs = std::move(legs);
    return p;
}

/// "a from>to" per step, forward steps marked ">" and backward "<".
std::string describe(const std::optional<std::vector<Step>>& steps) {
    // "none" means that no route exists, which must stay apart from "", a route of zero steps to
    // the place one is already at.
    if (!steps) {
        return "none";
    }
    std::string out;
    for (const auto& s : *steps) {
        // from() and to() follow the direction of walking, and the mark tells how the leg is
        // stored. Walking from D to C over the leg stored as C to D gives "D<C".
        out += (out.empty() ? "" : " ") + s.from() + (s.forward ? ">" : "<") + s.to();
    }
    return out;
}

// A(entrance) - B - C - D, with a long way round A - E - D and a jump C - F.
VizuProfile cave() {
    // Stations take indices 0 to 5 from A to F and legs 0 to 5 in the order listed; the tests use
    // these positions. D is 30 m from A over B and C, and 40 m over E.
    return profileOf({st("A", true), st("B"), st("C"), st("D"), st("E"), st("F")},
                     {leg("A", "B", 10), leg("B", "C", 10), leg("C", "D", 10), leg("A", "E", 20),
                      leg("D", "E", 20), leg("C", "F", 5, VizuLegKind::jump)});
}

TEST(VizuProfileGraph, BuildsOnlyFromTheFirstStationOfAnIdAndKnownEnds) {
    auto p = cave();
    // The repeated "B" takes slot 6 in the station list, but the index keeps pointing at slot 1,
    // so no leg is ever attached to the copy.
    p.stations.push_back(st("B"));
    p.legs.push_back(leg("B", "ghost", 1));
    p.legs.push_back(leg("F", "F", 1));
    const Graph g(p);
    EXPECT_EQ(g.index().at("B"), 1u);
    EXPECT_TRUE(g.adjacent()[6].empty());
    // The leg to "ghost" has an unknown end and is left out, so B still counts just its legs to A
    // and C.
    EXPECT_EQ(g.degree("B"), 2u);
    EXPECT_EQ(g.degree("F"), 3u); // the jump and the loop leg twice
    // An id that is not in the profile has degree 0 rather than raising an error.
    EXPECT_EQ(g.degree("ghost"), 0u);
}

TEST(VizuProfileGraph, ShortestDistancesAndLegs) {
    // The profile is a temporary that is gone after this line, so the graph must not depend on it
    // for the searches below.
    const Graph g(cave());
    const auto d = g.shortest("A");
    EXPECT_EQ(d.dist, (std::vector<double>{0, 10, 20, 30, 20, 25}));
    // For each station, via holds the index of the last leg on its shortest way, and -1 at the
    // start. D is reached over leg 2 at 30 m, not over leg 4 at 40 m; F over the jump at 20 + 5 =
    // 25 m.
    EXPECT_EQ(d.via, (std::vector<std::int64_t>{-1, 0, 1, 2, 3, 5}));
    // A start that is not in the profile is no error: nothing is reached and the distances stay
    // infinite.
    const auto unknown = g.shortest("Z");
    EXPECT_TRUE(std::isinf(unknown.dist[0]));
}

TEST(VizuProfileGraph, TiesGoToTheLegListedFirstAndOddLengthsCostNothing) {
    // Two equal ways to D: over B (legs 0, 1) and over C (legs 2, 3); D's last leg on the
    // second way comes first in the list.
    const auto p =
        profileOf({st("A", true), st("B"), st("C"), st("D")},
                  {leg("A", "B", 5), leg("C", "D", 5), leg("A", "C", 5), leg("B", "D", 5)});
    // Both ways cost 10 m. The last leg into D is at index 1 when coming from C and at index 3
    // when coming from B; the lower index wins, whatever the order of the first legs.
    EXPECT_EQ(describe(Graph(p).path("A", "D")), "A>C C>D");
    // A negative or NaN length counts as 0 m. Taken as they are, -4 would break the rule that
    // distances never fall along a way, and NaN would fail every comparison.
    const auto free =
        profileOf({st("A"), st("B"), st("C")}, {leg("A", "B", -4), leg("B", "C", std::nan(""))});
    EXPECT_EQ(Graph(free).shortest("A").dist, (std::vector<double>{0, 0, 0}));
}

// A 4 x 4 grid of 10 m legs, stations "0" to "15" row by row, and one diagonal of the same
// length: many equal ways, so the tie rule decides most legs back.
VizuProfile tiedGrid() {
    std::vector<VizuStation> stations;
    std::vector<VizuLeg> legs;
    const auto id = [](int r, int c) { return std::to_string(r * 4 + c); };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            stations.push_back(st(id(r, c)));
            if (c > 0) {
                // Legs along a row are stored from right to left and those down a column from top
                // to bottom, so a route across the grid may cross legs both with and against their
                // stored direction.
                legs.push_back(leg(id(r, c), id(r, c - 1), 10));
            }
            if (r > 0) {
                legs.push_back(leg(id(r - 1, c), id(r, c), 10));
            }
        }
    }
    // The diagonal joins row 1, column 1 to row 2, column 2 in 10 m, where the way round takes 20
    // m. Routes that can use it become shorter and the ties shift.
    legs.push_back(leg("5", "10", 10));
    return profileOf(stations, legs);
}

TEST(VizuProfileGraph, ASearchStoppedAtItsGoalAgreesWithTheWholeSearch) {
    const auto grid = tiedGrid();
    const auto& stations = grid.stations;
    const auto& legs = grid.legs;
    const Graph g(grid);
    for (std::size_t a = 0; a < stations.size(); ++a) {
        // One whole search per start serves as the reference for all sixteen goals, the start
        // itself included.
        const auto whole = g.shortest(stations[a].id);
        for (std::size_t b = 0; b < stations.size(); ++b) {
            // The start is given as an id but the goal as an index. Stations off the way back are
            // not compared, since a search that stops early need not have finished with them.
            const auto stopped = g.shortestTo(stations[a].id, b);
            // The goal and every station on its way back keep the whole search's answer.
            for (std::size_t at = b;;) {
                ASSERT_EQ(stopped.dist[at], whole.dist[at]) << a << " to " << b << " at " << at;
                ASSERT_EQ(stopped.via[at], whole.via[at]) << a << " to " << b << " at " << at;
                // Only the start has no leg back, so this ends the walk. In this grid every
                // station can be reached, so -1 cannot mean an unreached one.
                if (whole.via[at] < 0) {
                    break;
                }
                const auto& back = legs[static_cast<std::size_t>(whole.via[at])];
                // Legs are stored in either direction, so the walk moves on to whichever end is
                // not the current station.
                at = g.index().at(back.to == stations[at].id ? back.from : back.to);
            }
        }
    }
}

TEST(VizuProfileGraph, PathsBetweenStations) {
    const Graph g(cave());
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    // E to F goes over D and C for 20 + 10 + 5 = 35 m, against 45 m by way of A and B. A station
    // to itself gives an empty route even when the id is unknown, while an unknown goal gives
    // none.
    const Case cases[] = {
        {"A", "D", "A>B B>C C>D"},
        {"D", "A", "D<C C<B B<A"},
        {"E", "F", "E<D D<C C>F"},
        {"B", "B", ""},
        {"Z", "Z", ""},
        {"A", "Z", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(g.path(c.a, c.b)), c.expected) << c.a << " to " << c.b;
    }
    const auto island = profileOf({st("A"), st("B"), st("C")}, {leg("A", "B", 1)});
    EXPECT_EQ(describe(Graph(island).path("A", "C")), "none");
}

TEST(VizuProfileGraph, RoutesFromAnEntrance) {
    auto p = cave();
    p.stations[4].entrance = true; // E is a second entrance
    // With no start named, the nearer entrance is used: D is 20 m from E and 30 m from A.
    EXPECT_EQ(describe(path(p, "D", {}, std::nullopt)), "E<D");
    // Stops are visited in order, and the entrance is the one near the first of them: B is 10 m
    // from A but 30 m from E. The stop at D is also the target, so it adds no further steps.
    EXPECT_EQ(describe(path(p, "D", {"B", "D"}, std::nullopt)), "A>B B>C C>D");
    // A named start replaces the entrances and need not be one itself.
    EXPECT_EQ(describe(path(p, "D", {}, std::string("B"))), "B>C C>D");
    EXPECT_EQ(describe(path(p, "A", {}, std::nullopt)), "");
    EXPECT_EQ(describe(path(p, "Z", {}, std::nullopt)), "none");
    // One unknown stop makes the whole route fail; it is not skipped.
    EXPECT_EQ(describe(path(p, "D", {"Z"}, std::nullopt)), "none");
    EXPECT_EQ(describe(path(VizuProfile{}, "A", {}, std::nullopt)), "none");
}

TEST(VizuProfileGraph, KeptSearchesRouteAsFreshOnes) {
    // The tied grid with an island and a leg to nowhere, and caves of one, three and six
    // entrances (more than are kept): each route of one long-lived router, in an order that
    // makes it keep, reuse and drop trees, against a fresh search over the same graph.
    auto grid = tiedGrid();
    grid.stations.push_back(st("island"));
    grid.legs.push_back(leg("15", "nowhere", 3));
    // Copied after the island and the loose leg were added, so these caves carry them too. The
    // grid itself has no entrance, and its first station has to serve as one.
    auto three = grid;
    for (const std::size_t door : {0u, 7u, 12u}) {
        three.stations[door].entrance = true;
    }
    auto six = grid;
    for (const std::size_t door : {1u, 2u, 4u, 8u, 11u, 14u}) {
        six.stations[door].entrance = true;
    }
    struct Case {
        const char* name;
        VizuProfile profile;
    };
    const Case cases[] = {{"first station for a door", grid},
                          {"three entrances", three},
                          {"six entrances", six},
                          {"the cave", cave()}};
    const std::vector<std::vector<std::string>> vias = {{}, {"5"}, {"3", "12"}, {"Z"}, {"island"}};
    // The ids come from both kinds of cave: "A" is known only in the small one and the numbers
    // only in the grids. Each cave is therefore asked from starts it has and starts it lacks.
    const std::optional<std::string> starts[] = {std::nullopt, "0", "15", "Z", "island", "9", "A"};
    for (const auto& c : cases) {
        // One router lives through all starts, stops and targets of a cave, 7 x 5 x 19 = 665
        // questions for a grid. Creating it inside the loops would leave no kept searches to test.
        Routes routes(c.profile);
        const Graph fresh(c.profile);
        std::vector<std::string> targets{"Z", "nowhere"};
        for (const auto& s : c.profile.stations) {
            targets.push_back(s.id);
        }
        for (const auto& start : starts) {
            for (const auto& via : vias) {
                for (const auto& target : targets) {
                    const auto kept = routes.path(target, via, start);
                    ASSERT_EQ(kept, path(fresh, target, via, start))
                        << c.name << ": from " << start.value_or("a door") << " to " << target
                        << " via " << via.size();
                    // The form that takes a profile is compared as text, so all three ways of
                    // asking must describe the same route.
                    ASSERT_EQ(describe(kept), describe(path(c.profile, target, via, start)));
                }
            }
        }
    }
    // A tree answers only for the graph it was searched on.
    const Graph small(cave());
    // B is a station of the small cave, so "none" comes from the foreign tree and not from an
    // unknown target.
    EXPECT_EQ(describe(small.path(Graph(tiedGrid()).tree("0"), "B")), "none");
    EXPECT_EQ(describe(small.path(small.tree("A"), "D")), "A>B B>C C>D");
}

TEST(VizuProfileGraph, EntrancesAndDistances) {
    auto p = cave();
    EXPECT_EQ(entrances(p).size(), 1u);
    p.stations[0].entrance = false;
    ASSERT_EQ(entrances(p).size(), 1u);
    EXPECT_EQ(entrances(p)[0].id, "A"); // the first station stands in
    EXPECT_TRUE(entrances(VizuProfile{}).empty());
    EXPECT_TRUE(distances(VizuProfile{}).empty());

    p.stations[0].entrance = true;
    p.stations[4].entrance = true;
    p.stations[2].distanceM = 99; // a stored distance wins
    p.stations.push_back(st("lost"));
    const auto d = distances(p);
    // Measured from the nearest entrance, D is 20 m from E rather than 30 m from A.
    EXPECT_EQ(d.at("D"), 20);
    EXPECT_EQ(d.at("C"), 99);
    // The stored 99 m at C stays with C. F is still worked out along the legs from A as 20 + 5 =
    // 25 m, not 99 + 5.
    EXPECT_EQ(d.at("F"), 25);
    // A station that no leg reaches and that has no stored distance is left out, rather than given
    // 0 or infinity.
    EXPECT_FALSE(d.contains("lost"));
}

TEST(VizuProfileGraph, Summaries) {
    auto p = cave();
    p.stations[1].depthM = 30;
    p.stations[2].depthM = 50;
    p.stations[2].depthKnown = false;
    // This second leg between B and C raises B to three legs and C to four, which makes both
    // junctions. F has only its jump and is the one end.
    p.legs.push_back(leg("C", "B", 1, VizuLegKind::gap, "side"));
    p.legs[0].proposed = true;
    p.legs[1].line = "main";

    const auto names = [](const std::vector<VizuStation>& list) {
        std::string out;
        for (const auto& s : list) {
            out += s.id;
        }
        return out;
    };
    EXPECT_EQ(names(junctions(p)), "BC");
    EXPECT_EQ(names(ends(p)), "F");
    // All legs add up to 76 m. The jump of 5 m and the gap of 1 m do not count, while the proposed
    // leg does, which leaves 70.
    EXPECT_EQ(length(p), 70);
    p.legs[1].surface = true; // walked above ground: not cave length
    EXPECT_EQ(length(p), 70 - p.legs[1].lengthM);
    EXPECT_EQ(swumM(p.legs[1]), 0);
    p.legs[1].surface = false;
    // C is stored at 50 m but its depth is marked unknown, so B with 30 m is the deepest. Once B
    // is unknown too, the result falls back to 0.
    EXPECT_EQ(maxDepth(p), 30);
    p.stations[1].depthKnown = false;
    EXPECT_EQ(maxDepth(p), 0);
    EXPECT_EQ(lines(p), (std::vector<std::string>{"", "main", "side"}));
    EXPECT_FALSE(hasPlanView(p));
    p.stations[0].x = 1;
    p.stations[0].y = 1;
    p.stations[1].x = 1;
    // One station has both coordinates and another only x, which is not enough. A second complete
    // position makes a plan view, and 0, 0 counts as one because the values are set.
    EXPECT_FALSE(hasPlanView(p));
    p.stations[2].x = 0;
    p.stations[2].y = 0;
    EXPECT_TRUE(hasPlanView(p));
}

TEST(VizuProfileGraph, LineOfAStation) {
    // The leg leaving B is listed before the one arriving, yet the line of the arriving leg wins.
    // A has no arriving leg and takes the line it leaves on; D has no legs and gets "".
    const auto p = profileOf(
        {st("A"), st("B"), st("C"), st("D")},
        {leg("B", "C", 1, VizuLegKind::line, "out"), leg("A", "B", 1, VizuLegKind::line, "in")});
    EXPECT_EQ(VizuProfileEdit::lineOf(p, "B"), "in");
    EXPECT_EQ(VizuProfileEdit::lineOf(p, "A"), "in");
    EXPECT_EQ(VizuProfileEdit::lineOf(p, "D"), "");
}

TEST(VizuProfileGraph, Geometry) {
    // The first two numbers are the old direction and the last two the new one. From +x, turning
    // toward +y is left and toward -y is right. A slight bend of about 11 degrees, or a direction
    // of zero length, gives no side.
    EXPECT_EQ(turn(1, 0, 0, 1), VizuSide::left);
    EXPECT_EQ(turn(1, 0, 0, -1), VizuSide::right);
    EXPECT_EQ(turn(1, 0, 1, 0.2), std::nullopt);
    EXPECT_EQ(turn(0, 0, 1, 0), std::nullopt);
    // The bearing runs clockwise from +y, so 90 degrees points along +x. The cosine of 90 degrees
    // is not exactly 0 in floating point, hence the tolerance.
    const auto s = shot(10, 90, 0);
    EXPECT_NEAR(s.x, 10, 1e-12);
    EXPECT_NEAR(s.y, 0, 1e-12);
    // The length is measured along the slope and the last number is the gain in depth: the flat
    // part is sqrt(100 - 36) = 8. z points up, so going deeper makes it negative.
    const auto d = divingShot(10, 0, 6);
    EXPECT_NEAR(d.y, 8, 1e-12);
    EXPECT_EQ(d.z, -6);
    // 5 m of line cannot span 6 m of depth, and the root of 25 - 36 would be NaN. The flat part
    // becomes 0 and the full change in depth is kept.
    const auto vertical = divingShot(5, 0, 6);
    EXPECT_EQ(vertical.y, 0);
    EXPECT_EQ(vertical.z, -6);
    EXPECT_EQ(r1(0.05), 0.1);
    // Halves round upward, not away from zero: -0.5 tenths become 0 and -22.5 become -22, where
    // std::round would give -1 and -23.
    EXPECT_EQ(r1(-0.05), 0);
    EXPECT_EQ(r1(12.35), 12.4);
    EXPECT_EQ(r1(2.25), 2.3);
    EXPECT_EQ(r1(-2.25), -2.2);
}

} // namespace

} // namespace ostrakel_tests::vizu_profile_graph_test_cpp
