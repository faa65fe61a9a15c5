// Backdrop calibration, frame changes, stored file names and sizes, and the calibration JSON.
#include "ostrakel/cave/photo/vizu_backdrop.hpp"
#include "ostrakel/drawing/vizu_backdrop_files.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace ostrakel_tests::vizu_backdrop_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuBackdrop;
namespace F = ostrakel::VizuBackdropFiles;

// Checks the two ways of calibrating a backdrop from a pair of picks, the change between world and
// drawing frames, and the names, sizes and JSON of the stored backdrop files. A calibration is
// compared by the points it maps, through this helper, which allows 1e-9 per coordinate because
// rotation goes through rounded sines and cosines. The file tests compare exact strings and
// integers instead, so a change in number format or key order shows up. Decoding is tested against
// encoding and against hand-written text.
void expectNear(XY got, XY want, const char* what) {
    EXPECT_NEAR(got.first, want.first, 1e-9) << what;
    EXPECT_NEAR(got.second, want.second, 1e-9) << what;
}

TEST(VizuBackdrop, PlanCalibrationIsASimilarityThroughBothPicks) {
    // The picture picks lie 10 apart along x and the map picks 20 apart along y, so the scale is
    // 20 / 10 = 2 on both axes and the turn is 90 degrees.
    const auto a = plan({0, 0}, {10, 0}, {5, 5}, {5, 25});
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->sx, 2);
    EXPECT_DOUBLE_EQ(a->sy, 2);
    EXPECT_DOUBLE_EQ(a->rotDeg, 90);
    expectNear(a->map(0, 0), {5, 5}, "first pick");
    expectNear(a->map(10, 0), {5, 25}, "second pick");
    const Mat m = a->toMat();
    expectNear(m.map(10, 0), a->map(10, 0), "matrix form");
    // The picks both lie on y = 0, where a wrong y column in the matrix would not show. This point
    // lies off that line and does use it.
    expectNear(m.map(3, -7), a->map(3, -7), "matrix form elsewhere");
    // The fields are the two scales, the rotation and the offset. (10, 0) is scaled to (20, 0),
    // turned to (0, 20) and then shifted by (5, 5) to (5, 25).
    expectNear(Affine{2, 2, 90, 5, 5}.map(10, 0), {5, 25}, "direct");
    // Picks off the origin: both still land.
    const auto b = plan({12, 40}, {100, -3}, {-50, 7}, {80, 90});
    ASSERT_TRUE(b);
    expectNear(b->map(12, 40), {-50, 7}, "off-origin first");
    expectNear(b->map(100, -3), {80, 90}, "off-origin second");
}

TEST(VizuBackdrop, SectionCalibrationScalesAxesApart) {
    // Each axis gets its own scale: 200 / 100 = 2 across and 10 / 50 = 0.2 down. There is no
    // rotation, and the offset is zero because both first picks are at the origin.
    const auto a = section({0, 0}, {100, 50}, {0, 0}, {200, 10});
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (Affine{2, 0.2, 0, 0, 0}));
}

TEST(VizuBackdrop, DegeneratePicksGiveNoTransform) {
    const double nan = std::nan("");
    // The last two flags say which calibration must still succeed. A plan needs two distinct
    // points on each side, while a section also needs the picture picks to differ in height, as it
    // divides by that difference.
    struct Case {
        const char* name;
        XY p1, p2, q1, q2;
        bool plan, section;
    };
    const Case cases[] = {
        {"same height", {0, 5}, {10, 5}, {0, 0}, {3, 4}, true, false},
        {"same picture point", {1, 1}, {1, 1}, {0, 0}, {3, 4}, false, false},
        {"same map point", {0, 0}, {3, 4}, {2, 2}, {2, 2}, false, false},
        {"not a number", {0, 0}, {nan, 4}, {0, 0}, {3, 4}, false, false},
    };
    // The messages carry the case name because the same two lines run for all the cases.
    for (const auto& c : cases) {
        EXPECT_EQ(plan(c.p1, c.p2, c.q1, c.q2).has_value(), c.plan) << c.name;
        EXPECT_EQ(section(c.p1, c.p2, c.q1, c.q2).has_value(), c.section) << c.name;
    }
}

TEST(VizuBackdrop, FrameChangesRoundTrip) {
    const VizuHit::Frame frame{2, 60, -2, 500};
    // The entries shear and scale unevenly, so swapped or dropped terms change the mapped points.
    const Mat world{1, 0.5, -0.25, 3, 7, -9};
    const Mat drawing = toDrawing(world, frame);
    const auto back = toWorld(drawing, frame);
    ASSERT_TRUE(back);
    // The origin shows the offset alone, and (13, -4) brings in the linear part as well.
    for (const auto& [x, y] : {XY{0, 0}, XY{13, -4}}) {
        const XY w = world.map(x, y);
        // The expected point comes from the frame's own x and y, so the combined matrix must agree
        // with mapping to world first and then applying the frame.
        expectNear(drawing.map(x, y), {frame.x(w.first), frame.y(w.second)}, "drawing");
        expectNear(back->map(x, y), w, "world");
    }
    // Going back has to undo the frame's scaling, so a zero factor gives no result. The next check
    // holds the same for a factor of 1e-13, which is treated as zero although division would still
    // work.
    EXPECT_FALSE(toWorld(drawing, VizuHit::Frame{0, 0, 1, 0}));
    EXPECT_FALSE(toWorld(drawing, VizuHit::Frame{1, 0, 1e-13, 0}));
}

TEST(VizuBackdropFiles, NamesPerPlanAndView) {
    // The id is given in capitals on purpose: file names are built from its lower-case form.
    const char* id = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
    EXPECT_EQ(F::imageName(id, true), "vizu-1b4e28ba-2fa1-11d2-883f-0016d3cca427-section.jpg");
    EXPECT_EQ(F::metaName(id, false), "vizu-1b4e28ba-2fa1-11d2-883f-0016d3cca427-plan.json");
    // Dots, slashes and spaces are dropped, so an id cannot add a path step to the name. When
    // nothing is left, "x" stands in for the id, the same as for an empty one.
    EXPECT_EQ(F::imageName("../ /.", false), "vizu-x-plan.jpg");
    EXPECT_EQ(F::imageName("", false), "vizu-x-plan.jpg");
    // Letters beyond ASCII are kept, while the underscore and the slash disappear without a
    // replacement.
    EXPECT_EQ(F::prefix("Höhle_1/2"), "vizu-höhle12-");
    const char* lower = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
    const char* other = "2b4e28ba-2fa1-11d2-883f-0016d3cca427";
    for (bool section : {false, true}) {
        // The name was made from the lower-case id and is matched against the upper-case one, so
        // ownership must not depend on case. The other id differs in its first character only.
        EXPECT_TRUE(F::belongsTo(F::imageName(lower, section), id));
        EXPECT_TRUE(F::belongsTo(F::metaName(lower, section), id));
        EXPECT_FALSE(F::belongsTo(F::imageName(other, section), id));
        EXPECT_FALSE(F::belongsTo(F::metaName(other, section), id));
    }
}

TEST(VizuBackdropFiles, TargetSize) {
    using P = std::pair<int, int>;
    // The longer side is brought down to 2048 and the other follows: 3000 * 2048 / 4000 = 1536.
    EXPECT_EQ(F::targetSize(4000, 3000), (P{2048, 1536}));
    EXPECT_EQ(F::targetSize(2048, 100), (P{2048, 100}));
    // The short side would come to 10 * 2048 / 100000 = 0.2, so it is held at 1 to keep a drawable
    // image.
    EXPECT_EQ(F::targetSize(100000, 10), (P{2048, 1}));
    // A size with an empty side is returned as it is, even though 5000 is over the limit.
    EXPECT_EQ(F::targetSize(0, 5000), (P{0, 5000}));
    EXPECT_EQ(F::targetSize(10, 20), (P{10, 20}));
}

TEST(VizuBackdropFiles, EncodeWritesSortedKeys) {
    const F::Meta bare = F::Meta::of({1, 2, 3, 4, 5.5, -6}, std::nullopt);
    // Whole numbers are written with ".0", and a missing `pts` leaves out its key instead of
    // writing null.
    EXPECT_EQ(F::encode(bare), R"({"a":1.0,"b":2.0,"c":3.0,"d":4.0,"e":5.5,"f":-6.0})");
    // The gaps in the list are optional values that are not set; their keys must be absent from
    // the text below.
    F::Pts pts{1, 2, 3, 4, 10.5, std::nullopt, -2, "P1", std::nullopt};
    const F::Meta full = F::Meta::of({1, 0, 0, 1, 0, 0}, pts);
    EXPECT_EQ(F::encode(full), R"({"a":1.0,"b":0.0,"c":0.0,"d":1.0,"e":0.0,"f":0.0,"pts":)"
                               R"({"p1x":1.0,"p1y":2.0,"p2x":3.0,"p2y":4.0,"pointA":"P1",)"
                               R"("realDistanceM":10.5,"realDyM":-2.0}})");
    EXPECT_EQ(F::decode(F::encode(full)), full);
    EXPECT_EQ(F::decode(F::encode(bare)), bare);
}

TEST(VizuBackdropFiles, EncodeRefusesNumbersThatAreNotFinite) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    F::Meta meta = F::Meta::of({1, 0, 0, 1, nan, 0}, std::nullopt);
    // JSON has no form for NaN or infinity, so one such number empties the whole object rather
    // than leaving a partial matrix.
    EXPECT_EQ(F::encode(meta), "{}");
    // The bad entry is repaired first, so the next refusal can come from `pts` alone.
    meta.e = 0;
    meta.pts = F::Pts{0, 0, 1, inf};
    EXPECT_EQ(F::encode(meta), "{}");
    // Here the four coordinates are finite and the optional distance is not, which is refused as
    // well.
    meta.pts = F::Pts{0, 0, 1, 1, nan};
    EXPECT_EQ(F::encode(meta), "{}");
    // The empty object does not decode, so a refused calibration cannot come back as a valid one.
    EXPECT_FALSE(F::decode(F::encode(meta)));
}

TEST(VizuBackdropFiles, DecodeRefusesWhatIsNotACalibration) {
    const char* matrix = R"("a":1,"b":0,"c":0,"d":1,"e":0,"f":0)";
    // `extra` is pasted right after the last matrix entry, so it must be empty or start with its
    // own comma.
    const auto with = [&](const std::string& extra) {
        return std::string("{") + matrix + extra + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // All six matrix entries must be finite numbers, and `pts`, when it is an object, needs its
    // four coordinates. A null `pts` counts as absent, but a null matrix entry is refused. Unknown
    // keys are skipped, yet 5000 nested lists under one still fail the text.
    const Case cases[] = {
        {"empty object", "{}", false},
        {"not json", "{\"a\":", false},
        {"array", "[1,2]", false},
        {"entry is a string", R"({"a":1,"b":0,"c":0,"d":1,"e":"0","f":0})", false},
        {"entry missing", R"({"a":1,"b":0,"c":0,"d":1,"e":0})", false},
        {"entry null", R"({"a":1,"b":0,"c":0,"d":1,"e":0,"f":null})", false},
        {"entry overflows", R"({"a":1e999,"b":0,"c":0,"d":1,"e":0,"f":0})", false},
        {"plain", with(""), true},
        {"unknown keys ignored", with(R"(,"zoom":[1,{"x":2}])"), true},
        {"pts null", with(R"(,"pts":null)"), true},
        {"pts not an object", with(R"(,"pts":5)"), false},
        {"pts missing p2y", with(R"(,"pts":{"p1x":0,"p1y":0,"p2x":1})"), false},
        {"pts optional of wrong kind",
         with(R"(,"pts":{"p1x":0,"p1y":0,"p2x":1,"p2y":1,)"
              R"("pointA":7})"),
         false},
        {"pts complete", with(R"(,"pts":{"p1x":0,"p1y":0,"p2x":1,"p2y":1,"realDxM":3})"), true},
        {"deep nesting",
         with(std::string(",\"z\":") + std::string(5000, '[') + std::string(5000, ']')), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::decode(c.text).has_value(), c.ok) << c.name;
    }
    const auto read = F::decode(with(R"(,"pts":{"p1x":0,"p1y":0,"p2x":1,"p2y":1,"realDxM":3})"));
    // Both levels are asserted before use, since reading through an empty optional is undefined.
    ASSERT_TRUE(read && read->pts);
    EXPECT_EQ(read->pts->realDxM, 3);
    EXPECT_FALSE(read->pts->pointA);
}

} // namespace

} // namespace ostrakel_tests::vizu_backdrop_test_cpp
