// Hand edits of a cave profile: points, branches, stations, depths, removal and sharing.
#include "ostrakel/cave/survey/vizu_profile_edit.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_profile_edit_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuProfileEdit;

namespace {

/// "from>to:length" for every leg, in order.
std::string legText(const VizuProfile& p) {
    // Whether a separator is needed is read from the text built so far, so a profile without legs
    // gives "" and the first leg has no leading space.
    std::string out;
    for (const auto& l : p.legs) {
        // The length is printed in its shortest form, 40 rather than 40.0, so an exact text match
        // also shows whether an edit rounded it: 44.44 left unrounded would not match "44.4".
        out += fmt::format("{}{}>{}:{}", out.empty() ? "" : " ", l.from, l.to, l.lengthM);
    }
    return out;
}

std::string ids(const VizuProfile& p) {
    std::string out;
    for (const auto& s : p.stations) {
        out += (out.empty() ? "" : " ") + s.id;
    }
    return out;
}

/// A line 0 (0 m) → 1 (100 m) with the stored distances, as `newProfile` makes it.
VizuProfile line100() {
    auto p = newProfile("Cave", std::nullopt, "", std::nullopt, std::nullopt, 3.0, 100, 20.0);
    // A fixed stamp far from the current time lets a later check see that an edit wrote a new one.
    // The time of creation could fall in the same millisecond as the edit.
    p.updatedAt = 1;
    return p;
}

TEST(VizuProfileEdit, NewProfile) {
    // The sixth argument is the depth of the first station. Left out, it gives a station with
    // depthKnown false rather than one known to be at 0 m.
    const auto p = newProfile("Cave", std::string("site"), "Site", 1.0, 2.0, std::nullopt, 123.45,
                              std::nullopt);
    EXPECT_EQ(ids(p), "0 1");
    EXPECT_TRUE(p.stations[0].entrance);
    EXPECT_FALSE(p.stations[0].depthKnown);
    EXPECT_EQ(p.stations[1].distanceM, 123.45);
    ASSERT_EQ(p.legs.size(), 1u);
    EXPECT_EQ(p.legs[0].lengthM, 123.45); // not rounded
    EXPECT_EQ(p.source, VizuProfileSource::manual);
    EXPECT_EQ(p.siteId, "site");
    EXPECT_FALSE(p.validationError());
    // With "0" and "1" taken, the next point is "2". addPoint returns a changed copy, so p itself
    // stays as it was.
    EXPECT_EQ(addPoint(p, "1", 200, std::nullopt, "").stations.back().id, "2");
}

TEST(VizuProfileEdit, NewStationIdsSkipTakenNumbers) {
    // Three stations would suggest "3" as the next number, but that id is taken, so the new point
    // gets "4". The gap at "2" is not filled.
    VizuProfile p;
    p.stations = {VizuStation{.id = "0"}, VizuStation{.id = "1"}, VizuStation{.id = "3"}};
    p.legs = {VizuLeg{.from = "0", .to = "1", .lengthM = 1}};
    EXPECT_EQ(addPoint(p, "1", 5, std::nullopt, "").stations.back().id, "4");
    // Ids need not be numbers. Two stations named by letters still make the next one "2", so
    // numbering follows the count of stations here, not the highest number found.
    p.stations = {VizuStation{.id = "a", .entrance = true}, VizuStation{.id = "b"}};
    p.legs = {VizuLeg{.from = "a", .to = "b", .lengthM = 1}};
    EXPECT_EQ(addPoint(p, "b", 5, std::nullopt, "").stations.back().id, "2");
}

TEST(VizuProfileEdit, AddPointSplitsOrExtendsTheLine) {
    auto base = line100();
    base.legs[0].side = VizuSide::left;
    base.legs[0].features = {VizuFeature{.kind = VizuFeatureKind::arrow}};

    // The new point lies between 0 m and 100 m, so the one leg is cut into 40 m and 60 m. The side
    // stays on the half that leaves "0", while the features move whole to the half that reaches
    // "1"; neither is copied to both.
    const auto split = addPoint(base, "0", 40, 12.0, "mid");
    EXPECT_EQ(legText(split), "0>2:40 2>1:60");
    EXPECT_EQ(split.legs[0].side, VizuSide::left);
    EXPECT_TRUE(split.legs[0].features.empty());
    EXPECT_FALSE(split.legs[1].side);
    EXPECT_EQ(split.legs[1].features.size(), 1u);
    EXPECT_EQ(split.stations.back().name, "mid");
    EXPECT_EQ(split.stations.back().depthM, 12.0);
    EXPECT_EQ(split.stations.back().distanceM, 40);
    // Relies on the fixed stamp that line100 puts on the base profile.
    EXPECT_NE(split.updatedAt, base.updatedAt);

    // Exactly at the next station's distance: the walk goes past it and extends the line.
    const auto atEnd = addPoint(base, "0", 100, std::nullopt, "");
    EXPECT_EQ(legText(atEnd), "0>1:100 1>2:0");
    EXPECT_FALSE(atEnd.stations.back().depthKnown);

    // Nearer than the station it follows: placed at that station.
    const auto behind = addPoint(base, "1", 50, std::nullopt, "");
    EXPECT_EQ(legText(behind), "0>1:100 1>2:0");
    EXPECT_EQ(behind.stations.back().distanceM, 100);

    // Though "0" is named as the station to follow, the walk runs on to the line's end at "1". The
    // new leg is 150.04 - 100 = 50.04 m, rounded to 50.
    const auto beyond = addPoint(base, "0", 150.04, std::nullopt, "");
    EXPECT_EQ(legText(beyond), "0>1:100 1>2:50");
}

// A line whose legs close into a loop used to be walked round for ever.
TEST(VizuProfileEdit, AddPointOnALoopStopsWhereTheLoopCloses) {
    // All three legs share the line "L", so following it from "0" leads over "1" and "2" back to
    // "0". Every stored distance is far below the 500 m asked for, so distance alone would not end
    // the walk.
    VizuProfile p;
    p.stations = {VizuStation{.id = "0", .distanceM = 0, .entrance = true},
                  VizuStation{.id = "1", .distanceM = 10}, VizuStation{.id = "2", .distanceM = 10}};
    p.legs = {VizuLeg{.from = "0", .to = "1", .lengthM = 10, .line = "L"},
              VizuLeg{.from = "1", .to = "2", .lengthM = 0, .line = "L"},
              VizuLeg{.from = "2", .to = "0", .lengthM = 10, .line = "L"}};
    const auto result = addPoint(p, "0", 500, std::nullopt, "");
    // The walk stops at "2", the last station before it would meet "0" again. The new leg starts
    // there, with 500 - 10 = 490 m, and the leg closing the loop is left alone.
    EXPECT_EQ(legText(result), "0>1:10 1>2:0 2>0:10 2>3:490");
    EXPECT_EQ(result.stations.back().distanceM, 500);
}

TEST(VizuProfileEdit, Branches) {
    // A station "a" at 30 m with depth 12 on the main line.
    VizuProfile p;
    p.stations = {VizuStation{.id = "0", .distanceM = 0, .entrance = true},
                  VizuStation{.id = "a", .depthM = 12, .distanceM = 30}};
    p.legs = {VizuLeg{.from = "0", .to = "a", .lengthM = 30}};

    // A jump with a 5 m gap makes two stations: "2" across the gap at 30 + 5 = 35 m, and "3" after
    // 20 m of line at 55 m. The near one takes the depth of "a", as no other depth is given for
    // it.
    const auto jump = branch(p, "a", "side", VizuSide::right, 20, 15.0, VizuLegKind::jump, 5, "B");
    ASSERT_EQ(ids(jump), "0 a 2 3");
    EXPECT_EQ(jump.stations[2].distanceM, 35);
    EXPECT_EQ(jump.stations[2].depthM, 12);
    EXPECT_TRUE(jump.stations[2].name.empty());
    EXPECT_EQ(jump.stations[3].distanceM, 55);
    // The name given to the branch goes to its far end; the station across the gap stays unnamed.
    EXPECT_EQ(jump.stations[3].name, "B");
    EXPECT_EQ(legText(jump), "0>a:30 a>2:5 2>3:20");
    EXPECT_EQ(jump.legs[1].kind, VizuLegKind::jump);
    // The side belongs to the leg that leaves the main line, here the jump, and is not repeated on
    // the line behind it.
    EXPECT_EQ(jump.legs[1].side, VizuSide::right);
    EXPECT_EQ(jump.legs[2].kind, VizuLegKind::line);
    EXPECT_FALSE(jump.legs[2].side);
    // A jump does not touch the main line, so "a" gets no tee.
    EXPECT_TRUE(jump.stations[1].features.empty());

    // Without a jump there is one new station and one leg, its length rounded from 12.34 to 12.3.
    // The line is tied in at "a", which therefore gains a tee.
    const auto plain =
        branch(p, "a", "side", VizuSide::left, 12.34, std::nullopt, VizuLegKind::line, 0, "");
    EXPECT_EQ(legText(plain), "0>a:30 a>2:12.3");
    EXPECT_EQ(plain.legs[1].side, VizuSide::left);
    ASSERT_EQ(plain.stations[1].features.size(), 1u);
    EXPECT_EQ(plain.stations[1].features[0].kind, VizuFeatureKind::tee);
    // A second branch from the same station finds the tee already there and must not add another.
    const auto again =
        branch(plain, "a", "more", std::nullopt, 5, std::nullopt, VizuLegKind::line, 0, "");
    EXPECT_EQ(again.stations[1].features.size(), 1u);
}

TEST(VizuProfileEdit, UpdatingStationsDepthsAndLegFeatures) {
    auto p = addPoint(line100(), "0", 40, std::nullopt, ""); // 0 -40- 2 -60- 1
    // A second leg between the same two stations, of another kind, shows which edits touch lines
    // only and which reach every leg arriving at "1".
    p.legs.push_back(VizuLeg{.from = "2", .to = "1", .lengthM = 7, .kind = VizuLegKind::jump});
    // Stations stay in the order they were added, so index 2 is the inserted station "2", not the
    // end of the line.
    auto moved = p.stations[2];
    moved.distanceM = 55.56;
    const auto updated = updateStation(p, moved);
    // Both line legs are worked out again from the stored distances: 55.56 - 0 gives 55.6 and 100
    // - 55.56 gives 44.4. The jump keeps its own 7 m, which does not come from a difference of
    // distances.
    EXPECT_EQ(legText(updated), "0>2:55.6 2>1:44.4 2>1:7");

    const auto deep = updateStationDepth(p, "2", 18.0);
    EXPECT_EQ(deep.stations[2].depthM, 18);
    EXPECT_TRUE(deep.stations[2].depthKnown);
    // Clearing a depth resets the number to 0 as well as the flag, so no old value lingers behind
    // depthKnown false.
    const auto cleared = updateStationDepth(deep, "2", std::nullopt);
    EXPECT_EQ(cleared.stations[2].depthM, 0);
    EXPECT_FALSE(cleared.stations[2].depthKnown);

    const std::vector<VizuFeature> features{VizuFeature{.kind = VizuFeatureKind::sump}};
    // The id names the station where a leg arrives. Both legs ending at "1" get the features,
    // whatever their kind, while the leg ending at "2" keeps its own.
    const auto marked = updateLegFeatures(p, "1", features);
    EXPECT_EQ(marked.legs[1].features, features);
    EXPECT_EQ(marked.legs[2].features, features);
    EXPECT_TRUE(marked.legs[0].features.empty());
}

TEST(VizuProfileEdit, RemovingStations) {
    auto p = addPoint(line100(), "0", 40, std::nullopt, ""); // 0 -40- 2 -60- 1
    p.legs[0].features = {VizuFeature{.kind = VizuFeatureKind::arrow}};
    p.legs[1].features = {VizuFeature{.kind = VizuFeatureKind::cookie}};
    // Removing a station in the middle joins its two legs: 40 + 60 = 100 m, with the features of
    // the first leg before those of the second.
    const auto joined = removeStation(p, "2");
    EXPECT_EQ(ids(joined), "0 1");
    EXPECT_EQ(legText(joined), "0>1:100");
    ASSERT_EQ(joined.legs[0].features.size(), 2u);
    EXPECT_EQ(joined.legs[0].features[1].kind, VizuFeatureKind::cookie);
    // A leg joined from a surface leg and a swum one is swum; two surface legs stay surface.
    auto walked = p;
    walked.legs[0].surface = true;
    EXPECT_FALSE(removeStation(walked, "2").legs[0].surface);
    walked.legs[1].surface = true;
    EXPECT_TRUE(removeStation(walked, "2").legs[0].surface);

    // A side line hanging from "2" goes with it; a loop back to the entrance stays.
    auto side = branch(p, "2", "side", std::nullopt, 10, std::nullopt, VizuLegKind::line, 0, "");
    side = addPoint(side, "3", 60, std::nullopt, ""); // 2 → 3 → 4 on the side line
    auto looped = side;
    // Without this leg, "3" and "4" hang on "2" alone and are cut off from the entrance once it
    // goes. With it they can still be reached from "0", so they are kept in their old order.
    looped.legs.push_back(VizuLeg{.from = "4", .to = "0", .lengthM = 5, .line = "back"});
    EXPECT_EQ(ids(removeStation(side, "2")), "0 1");
    EXPECT_EQ(ids(removeStation(looped, "2")), "0 1 3 4");

    const auto small = line100();
    // Three removals change nothing: the entrance, one of only two stations, and an unknown id.
    // Equality covers updatedAt too, so a refused removal must not renew the stamp.
    EXPECT_EQ(removeStation(p, "0"), p);
    EXPECT_EQ(removeStation(small, "1"), small);
    EXPECT_EQ(removeStation(p, "9"), p);
}

TEST(VizuProfileEdit, SharingAndWithdrawing) {
    auto p = line100();
    p.sharedId = "server-1";
    const std::string hundred(100, 'x');
    // Spaces and tabs around the licence are cut off, and an existing sharedId survives a repeated
    // sharing.
    const auto shared = setVisibility(p, true, " \tCC-BY-4.0 ", true);
    EXPECT_EQ(shared.visibility, VizuVisibility::shared);
    EXPECT_EQ(shared.licence, "CC-BY-4.0");
    EXPECT_TRUE(shared.licenceConfirmed);
    EXPECT_EQ(shared.sharedId, "server-1");
    // A licence is held to 80 characters; the remaining 20 of these 100 are dropped.
    EXPECT_EQ(setVisibility(p, true, hundred, true).licence, hundred.substr(0, 80));
    // Only the blanks seen above are trimmed: a line break at the end stays part of the licence.
    EXPECT_EQ(setVisibility(p, true, "own\n", true).licence, "own\n");

    // Withdrawing drops the sharedId but ignores the empty licence and the false confirmation
    // passed with it, so the values from the sharing remain.
    const auto withdrawn = setVisibility(shared, false, "", false);
    EXPECT_EQ(withdrawn.visibility, VizuVisibility::mine);
    EXPECT_FALSE(withdrawn.sharedId);
    EXPECT_EQ(withdrawn.licence, "CC-BY-4.0");
    EXPECT_TRUE(withdrawn.licenceConfirmed);
    EXPECT_EQ(licences.front(), "CC0-1.0");
    EXPECT_EQ(licences.back(), "own");
}

} // namespace

} // namespace ostrakel_tests::vizu_profile_edit_test_cpp
