// Retracing a photo plan's line over its backdrop: refusals, bends and what the draft keeps.
#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"

#include "tests/ostrakel/cave/photo/vizu_photo_image_fixture.hpp"

#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_photo_retrace_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;
using VizuBackdrop::Mat;

namespace {

// A matrix {a, b, c, d, e, f} takes backdrop pixels to drawing coordinates, with e and f as the
// shift. With the identity, a point's drawing position is also its pixel.
const Mat identity{1, 0, 0, 1, 0, 0};

VizuPoint point(const std::string& id, double x, double y, double depthM, double distanceM = 0) {
    VizuPoint p;
    p.id = id;
    p.x = x;
    p.y = y;
    p.depthM = depthM;
    p.distanceM = distanceM;
    return p;
}

// A value as read off the photo and not yet confirmed by the diver, which is the state the retrace
// has to carry over or replace.
Value photo(double v, double errM = 0.5) {
    return Value{.v = v, .errM = errM, .origin = Origin::photo, .confirmed = false};
}

/// `n` points on a horizontal line 10 pixels apart, each with a photo depth in the draft.
VizuPlan line(std::size_t n) {
    // The plan and its draft agree on a depth of 5 for each point. That matters, because a plan
    // depth that differs from the draft's is taken as the diver's own edit. The distances, 10 a
    // leg, also match the drawing.
    VizuPlan plan;
    Draft draft{.mPerPx = 0.1, .errRel = 0.05};
    for (std::size_t i = 0; i < n; ++i) {
        const auto id = "P" + std::to_string(i);
        plan.points.push_back(point(id, 10.0 * static_cast<double>(i), 0, 5, 10.0 * i));
        draft.points.push_back(PointDraft{.pointId = id, .depth = photo(5)});
    }
    plan.photoPlan = draft;
    return plan;
}

/// A tracer that answers every leg with `pixels` pixels evenly spread on the chord, and counts.
struct Spread {
    // Must be at least 2, since the position on the chord is divided by pixels - 1.
    std::size_t pixels = 2;
    // Borrowed from the test, which reads the total afterwards. The call operator is const and the
    // tracer may be copied, so the count is kept outside it.
    int* calls = nullptr;
    // Counted from 1, and it has an effect when calls is set. The counter is raised before the
    // comparison, so with a count starting at 0 the default 0 matches no call.
    int failOnCall = 0;

    std::optional<std::vector<Px>> operator()(const Gray&, Px from, Px to) const {
        if (calls && ++*calls == failOnCall) {
            return std::nullopt;
        }
        std::vector<Px> path;
        for (std::size_t k = 0; k < pixels; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(pixels - 1);
            // Odd pixels sit one pixel lower, so the inner ones zigzag and cannot be dropped as
            // lying on a straight line. With an even number of pixels the last one is shifted too,
            // yet the straight-leg test still expects exact distances: a leg ends at the plan's
            // own point, not at the tracer's last pixel.
            path.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + (k % 2)});
        }
        return path;
    }
};

const Gray blank = test::paper(4, 4);

} // namespace

TEST(VizuPhotoRetrace, RefusesInTheOrderOfItsChecks) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    VizuPlan noDraft = line(3);
    noDraft.photoPlan.reset();
    VizuPlan undrawn = line(3);
    undrawn.points[1].y.reset();
    VizuPlan unfinite = line(3);
    unfinite.points[2].x = std::numeric_limits<double>::infinity();
    // Several cases break two rules at once or sit just past a limit, to pin the order. The
    // undrawn point with a NaN in the map reports the map, so the map is checked before the
    // points. In the last case the determinant, 1e-10, is large enough to pass, but taking a point
    // back to pixels divides about 1e308 by 1e-5 and overflows, which also counts as a bad
    // calibration.
    struct Case {
        const char* name;
        VizuPlan plan;
        Mat mat;
        RetraceProblem problem;
    } cases[] = {
        {"no draft", noDraft, identity, RetraceProblem::NO_POINTS},
        {"one point", line(1), identity, RetraceProblem::NO_POINTS},
        {"32 points", line(32), identity, RetraceProblem::NO_POINTS},
        {"map with NaN before an undrawn point",
         undrawn,
         {1, 0, 0, nan, 0, 0},
         RetraceProblem::BAD_CALIBRATION},
        {"determinant 0", line(3), {1, 1, 1, 1, 0, 0}, RetraceProblem::SINGULAR},
        {"determinant 1e-13", line(3), {1e-13, 0, 0, 1, 0, 0}, RetraceProblem::SINGULAR},
        {"point without y", undrawn, identity, RetraceProblem::UNDRAWN_POINT},
        {"point not finite", unfinite, identity, RetraceProblem::UNDRAWN_POINT},
        {"pixel overflows",
         line(3),
         {1e-5, 0, 0, 1e-5, -1e308, 0},
         RetraceProblem::BAD_CALIBRATION},
    };
    for (const auto& c : cases) {
        int calls = 0;
        const auto r = retrace(c.plan, c.mat, blank, Spread{2, &calls});
        EXPECT_EQ(r.problem(), c.problem) << c.name;
        EXPECT_EQ(calls, 0) << c.name << ": nothing is traced before the checks pass";
    }
    // Both ends of the accepted range: two points make the shortest route, and 31 pass where 32
    // are refused above.
    for (const std::size_t n : {2u, 31u}) {
        EXPECT_TRUE(retrace(line(n), identity, blank, Spread{2}).retraced()) << n << " points";
    }
}

TEST(VizuPhotoRetrace, StopsAtTheFirstLegWithoutALine) {
    int calls = 0;
    // Five points make four legs; the third fails, and the count of 3 shows the fourth is not
    // tried.
    EXPECT_EQ(retrace(line(5), identity, blank, Spread{2, &calls, 3}).problem(),
              RetraceProblem::NO_LINE);
    EXPECT_EQ(calls, 3);
    // A tracer that answers is not enough: a path of a single pixel, or one with a pixel that is
    // not finite, is treated like no line at all.
    const auto single = [](const Gray&, Px from, Px) {
        return std::optional<std::vector<Px>>(std::vector<Px>{from});
    };
    EXPECT_EQ(retrace(line(3), identity, blank, single).problem(), RetraceProblem::NO_LINE);
    const auto broken = [](const Gray&, Px from, Px) {
        return std::optional<std::vector<Px>>(
            std::vector<Px>{from, {std::numeric_limits<double>::quiet_NaN(), 0}});
    };
    EXPECT_EQ(retrace(line(3), identity, blank, broken).problem(), RetraceProblem::NO_LINE);
}

TEST(VizuPhotoRetrace, CountsThePointsTheBendsWouldMake) {
    // Each of the four legs turns its inner pixels into bends. Ten pixels give 8 a leg, 32 in all
    // and 37 points with the original five, which is refused. Eight pixels give 6 a leg, so 24
    // added and 29 points.
    EXPECT_EQ(retrace(line(5), identity, blank, Spread{10}).problem(),
              RetraceProblem::TOO_MANY_POINTS);
    const auto r = retrace(line(5), identity, blank, Spread{8});
    ASSERT_TRUE(r.retraced());
    EXPECT_EQ(r.retraced()->added, 24);
    EXPECT_EQ(r.retraced()->plan.points.size(), 29u);
    // The draft is returned both on its own and inside the plan, and the two must stay equal, with
    // one entry for each point including the new ones.
    EXPECT_EQ(r.retraced()->plan.photoPlan, r.retraced()->draft);
    EXPECT_EQ(r.retraced()->draft.points.size(), 29u);
}

TEST(VizuPhotoRetrace, StraightLegsKeepPointsAndRecomputeDistances) {
    // Drawing positions 0, 3-4-5 away, then 12 further; the stored distances 0, 5.03, 40.
    VizuPlan plan;
    plan.points = {point("A", 0, 0, 0, 0), point("B", 3, 4, 14, 5), point("C", 3, 16, 20, 40)};
    // A kind other than the default, so that the check below would notice if the retrace rebuilt
    // the point instead of keeping it.
    plan.points[1].kind = VizuPointKind::restriction;
    plan.photoPlan = Draft{
        .capture = Capture::scanned,
        .rulerM = 25,
        .mPerPx = 0.1,
        .errRel = 0.05,
        .points = {PointDraft{.pointId = "A", .depth = photo(0), .distance = photo(0.04)},
                   PointDraft{.pointId = "B", .depth = photo(14), .distance = photo(5.03)},
                   PointDraft{.pointId = "C", .depth = photo(20), .distance = photo(40)}},
        .version = 1,
    };
    const auto r = retrace(plan, identity, blank, Spread{2});
    ASSERT_TRUE(r.retraced());
    const auto& out = *r.retraced();
    EXPECT_EQ(out.added, 0);
    ASSERT_EQ(out.plan.points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out.plan.points[i].id, plan.points[i].id);
        EXPECT_EQ(out.plan.points[i].kind, plan.points[i].kind);
        EXPECT_EQ(out.plan.points[i].depthM, plan.points[i].depthM);
        EXPECT_EQ(out.draft.points[i].depth, plan.photoPlan->points[i].depth) << i;
    }
    // Distances run along the drawing from the first point: sqrt(9 + 16) = 5, then 12 more to 17.
    // The stored 40 for C gives way to the measured 17.
    EXPECT_EQ(out.plan.points[1].distanceM, 5);
    EXPECT_EQ(out.plan.points[2].distanceM, 17);
    EXPECT_EQ(out.draft.points[0].distance, photo(0.04)) << "within 0.05 of 0: kept";
    EXPECT_EQ(out.draft.points[1].distance, photo(5.03)) << "within 0.05: kept";
    // Moved: a fresh photo value with the error of the route so far (L = 1.7 m, two segments).
    const double err = round1(std::hypot(1.7 * 0.05, 2 * std::sqrt(2.0) * 3 * 0.1));
    EXPECT_EQ(out.draft.points[2].distance,
              (Value{.v = 17, .errM = err, .origin = Origin::photo, .confirmed = false}));
    EXPECT_EQ(out.draft.capture, Capture::scanned);
    EXPECT_EQ(out.draft.rulerM, 25);
    EXPECT_EQ(out.plan.swimSpeedMpm, plan.swimSpeedMpm);
}

TEST(VizuPhotoRetrace, FirstPointKeepsOnlyADistanceNearZero) {
    VizuPlan plan = line(2);
    // 0.2 is further than 0.05 from the start's true distance of 0. Unlike later points, the first
    // does not get a fresh photo value; its draft entry goes blank and the plan's distance returns
    // to 0.
    plan.photoPlan->points[0].distance = photo(0.2);
    plan.points[0].distanceM = 0.2;
    const auto far = retrace(plan, identity, blank, Spread{2});
    ASSERT_TRUE(far.retraced());
    EXPECT_EQ(far.retraced()->draft.points[0].distance, Value{});
    EXPECT_EQ(far.retraced()->plan.points[0].distanceM, 0);
}

TEST(VizuPhotoRetrace, PointsWithoutADraftEntryTakeTheirOwnDepth) {
    VizuPlan plan = line(3);
    // P1 now exists in the plan alone. With no photo value to keep, its plan depth is taken as
    // entered and confirmed by the user.
    plan.photoPlan->points.erase(plan.photoPlan->points.begin() + 1);
    plan.points[1].depthM = 7.5;
    const auto r = retrace(plan, identity, blank, Spread{2});
    ASSERT_TRUE(r.retraced());
    EXPECT_EQ(r.retraced()->draft.points[1].depth,
              (Value{.v = 7.5, .origin = Origin::user, .confirmed = true}));
    // A depth this close to 0 counts as not given, so the entry stays blank instead of confirming
    // a depth nobody entered.
    plan.points[1].depthM = 0.05;
    const auto shallow = retrace(plan, identity, blank, Spread{2});
    EXPECT_EQ(shallow.retraced()->draft.points[1].depth, Value{});
}

TEST(VizuPhotoRetrace, DiverEditsInThePlanSurviveAsConfirmedValues) {
    VizuPlan plan = line(2);
    plan.points[1].depthM = 18; // the draft still holds the photo's 5
    const auto r = retrace(plan, identity, blank, Spread{2});
    ASSERT_TRUE(r.retraced());
    EXPECT_EQ(r.retraced()->draft.points[1].depth,
              (Value{.v = 18, .origin = Origin::user, .confirmed = true}));
}

TEST(VizuPhotoRetrace, BendsAreBlankPointsThatBlockTheCalculation) {
    VizuPlan plan = line(3);
    plan.points[1].kind = VizuPointKind::restriction;
    plan.points[1].speedMpm = 6;
    plan.points[1].inFactor = 1.4;
    plan.points[2].dpv = true;
    // With the original depths confirmed, the new bends are the one source of missing depths in
    // the blocker check at the end.
    for (auto& entry : plan.photoPlan->points) {
        entry.depth.confirmed = true;
    }
    const Mat scaled{0.5, 0, 0, 0.5, 100, -3}; // pixels are twice the drawing units
    // The points are moved through the same matrix, so their pixels are still 0, 10 and 20 along
    // the row and the tracer sees the same legs as with the identity.
    for (auto& p : plan.points) {
        p.x = *p.x * 0.5 + 100;
        p.y = *p.y * 0.5 - 3;
    }
    const auto r = retrace(plan, scaled, blank, Spread{3});
    ASSERT_TRUE(r.retraced());
    const auto& points = r.retraced()->plan.points;
    ASSERT_EQ(points.size(), 5u);
    // The result runs P0, bend, P1, bend, P2. A bend takes speed and in-factor from the point that
    // ends its leg, here P1, but not its kind, and its depth of 0 stands for unknown. P0 and P1
    // are at pixels 0 and 10, so the middle pixel is (5, 1), which maps to 5 × 0.5 + 100 = 102.5
    // and 1 × 0.5 - 3 = -2.5.
    const VizuPoint& beforeRestriction = points[1];
    EXPECT_EQ(beforeRestriction.kind, VizuPointKind::point);
    EXPECT_EQ(beforeRestriction.dpv, false);
    EXPECT_EQ(beforeRestriction.speedMpm, 6);
    EXPECT_EQ(beforeRestriction.inFactor, 1.4);
    EXPECT_EQ(beforeRestriction.depthM, 0);
    EXPECT_TRUE(beforeRestriction.name.empty());
    EXPECT_EQ(beforeRestriction.id.size(), 36u);
    // Pixel (10, 1) of the spread leg, mapped back into the drawing.
    EXPECT_EQ(beforeRestriction.x, 102.5);
    EXPECT_EQ(beforeRestriction.y, -2.5);
    EXPECT_EQ(beforeRestriction.distanceM, round1(std::hypot(2.5, 0.5)));
    EXPECT_EQ(points[3].dpv, true) << "the leg's end point rides";
    // Ids must differ, because draft entries and blockers refer to points by id.
    EXPECT_NE(points[1].id, points[3].id);

    // Without a dpv setting on any point the bends leave it unset, whereas the plan above gives
    // its first bend an explicit false.
    VizuPlan plain = line(3);
    const auto p = retrace(plain, identity, blank, Spread{3});
    EXPECT_EQ(p.retraced()->plan.points[1].dpv, std::nullopt);

    // A bend has no depth until the diver enters one, so the plan must not be calculated yet. Both
    // bends are expected as blockers, in route order.
    const auto problems = planBlockers(r.retraced()->plan);
    std::vector<std::string> missing;
    for (const auto& problem : problems) {
        if (problem.kind == Blocker::NO_DEPTH) {
            missing.push_back(*problem.pointId);
        }
    }
    EXPECT_EQ(missing, (std::vector<std::string>{points[1].id, points[3].id}));
}

TEST(VizuPhotoRetrace, RealTracerFindsTheBendOfTheDrawnLine) {
    Gray image = test::paper(200, 160);
    test::drawLine(image, 20, 30, 150, 30);
    test::drawLine(image, 150, 30, 150, 140);
    // The plan was drawn at 0.1 m a pixel with its entry at pixel (20, 30).
    const Mat mat{0.1, 0, 0, 0.1, -2, -3};
    VizuPlan plan;
    plan.points = {point("E", 0, 0, 3), point("T", 13, 11, 25)};
    plan.photoPlan = Draft{.mPerPx = 0.1,
                           .errRel = 0.05,
                           .points = {PointDraft{.pointId = "E", .depth = photo(3)},
                                      PointDraft{.pointId = "T", .depth = photo(25)}}};
    // No tracer is passed, so the default one reads the image itself.
    const auto r = retrace(plan, mat, image);
    ASSERT_TRUE(r.retraced()) << static_cast<int>(*r.problem());
    const auto& points = r.retraced()->plan.points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(r.retraced()->added, 1);
    // The corner at pixel (150, 30) is (13, 0) in the drawing; 0.15 allows one and a half pixels
    // of drift.
    EXPECT_NEAR(*points[1].x, 13, 0.15);
    EXPECT_NEAR(*points[1].y, 0, 0.15);
    // Along the drawn line it is 13 + 11 = 24 m, while the straight chord from E to T is about 17,
    // so this fails if the bend is not counted in the distance.
    EXPECT_NEAR(points[2].distanceM, 24, 0.3);
}

} // namespace ostrakel_tests::vizu_photo_retrace_test_cpp
