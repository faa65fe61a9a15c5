// Confirming values read from a map photo, and the texts of a profile made from one.
#include "ostrakel/cave/photo/vizu_photo_confirm.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/text/i18n.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_photo_confirm_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;

namespace {

// Confirms depths and distances read from a photo, first on a draft and then through a whole plan,
// and checks the texts that tell where a profile came from. The confirm functions return a changed
// copy, and input they refuse gives back an equal one. Point A has a depth but no distance and B
// has both, which covers present and missing values. As each call builds the draft afresh,
// comparing with a new one shows that nothing else changed.
Draft twoPoints() {
    Draft d;
    d.mPerPx = 0.1;
    d.points = {PointDraft{"A", Value{12.34, 0.7}, Value{}},
                PointDraft{"B", Value{20.0, 1.0}, Value{35.0, 2.0}}};
    return d;
}

} // namespace

TEST(VizuPhotoConfirm, DepthAndDistanceConfirmationsKeepOrReplace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No typed value means the reading is accepted as it stands: 12.34 is not rounded, its error
    // and photo origin stay, and just the confirmed flag is set.
    const Draft kept = confirmDepth(twoPoints(), "A", std::nullopt);
    EXPECT_EQ(kept.points[0].depth, (Value{12.34, 0.7, Origin::photo, true}));
    EXPECT_EQ(kept.points[1], twoPoints().points[1]);

    // A typed value is rounded to a tenth, loses the error and becomes the user's. 300.01 is
    // refused although it would round to 300.0, so the limit applies before rounding.
    struct Case {
        const char* name;
        double typed;
        std::optional<double> stored; ///< nothing: unchanged
    } depths[] = {{"12.34", 12.34, 12.3}, {"halves up", 12.25, 12.3}, {"300", 300, 300},
                  {"300.01", 300.01, {}}, {"negative", -1, {}},       {"nan", nan, {}}};
    for (const auto& c : depths) {
        const Draft out = confirmDepth(twoPoints(), "A", c.typed);
        if (c.stored) {
            EXPECT_EQ(out.points[0].depth, (Value{*c.stored, std::nullopt, Origin::user, true}))
                << c.name;
        } else {
            EXPECT_EQ(out, twoPoints()) << c.name;
        }
    }
    // Distances have their own limit, 50000 m inclusive, far above the 300 m for depths.
    EXPECT_EQ(confirmDistance(twoPoints(), "B", 50000).points[1].distance.v, 50000);
    EXPECT_EQ(confirmDistance(twoPoints(), "B", 50000.1), twoPoints());
    // A missing value is never confirmed into existence.
    EXPECT_EQ(confirmDistance(twoPoints(), "A", std::nullopt), twoPoints());
    EXPECT_EQ(confirmDepth(twoPoints(), "nobody", 5), twoPoints());

    // With a repeated id, both entries are confirmed, not just the first one found.
    Draft twice = twoPoints();
    twice.points[1].pointId = "A";
    const Draft both = confirmDepth(twice, "A", std::nullopt);
    EXPECT_TRUE(both.points[0].depth.confirmed);
    EXPECT_TRUE(both.points[1].depth.confirmed);
}

TEST(VizuPhotoConfirm, ConfirmPointTakesOverThePlanEdits) {
    VizuPlan plan;
    VizuPoint a;
    a.id = "A";
    a.depthM = 14;
    a.kind = VizuPointKind::entry;
    VizuPoint b;
    b.id = "B";
    // 20.03 rounds to the 20.0 held in the draft, so this small difference must not count as an
    // edit.
    b.depthM = 20.03;
    b.distanceM = 35;
    b.kind = VizuPointKind::target;
    plan.points = {a, b};
    Draft draft = twoPoints();
    // The draft starts equal to the plan's 14 m, so the later change to 18.07 is the one
    // difference for A.
    draft.points[0].depth = Value{14.0, 0.5};
    plan.photoPlan = draft;

    plan.points[0].depthM = 18.07; // the diver changed it in the plan
    const VizuPlan edited = confirmPoint(plan, "A");
    // 18.07 rounds to 18.1 and differs from 14.0, so the plan's figure replaces the reading and
    // its error is dropped.
    EXPECT_EQ(edited.photoPlan->points[0].depth, (Value{18.1, std::nullopt, Origin::user, true}));
    EXPECT_EQ(edited.photoPlan->points[0].distance, Value{}); // had none, stays absent
    // Confirming writes to the draft alone; the plan's point keeps its unrounded 18.07.
    EXPECT_EQ(edited.points, plan.points);

    const VizuPlan same = confirmPoint(plan, "B");
    // B was not edited, so its readings keep their errors and photo origin and are only marked
    // confirmed.
    EXPECT_EQ(same.photoPlan->points[1].depth, (Value{20.0, 1.0, Origin::photo, true}));
    EXPECT_EQ(same.photoPlan->points[1].distance, (Value{35.0, 2.0, Origin::photo, true}));

    // An unknown id, or a plan without a draft, comes back unchanged.
    EXPECT_EQ(confirmPoint(plan, "C"), plan);
    VizuPlan bare = plan;
    bare.photoPlan.reset();
    EXPECT_EQ(confirmPoint(bare, "A"), bare);
}

TEST(VizuPhotoConfirm, ProvenanceTexts) {
    // The error is shown as a whole number with halves going up: 2.4 gives 2 and 2.5 gives 3. Only
    // digits are searched for, as no language is set here.
    const std::string two = provenanceLabel({"photo", 2.4, std::nullopt});
    const std::string three = provenanceLabel({"photo", 2.5, std::nullopt});
    EXPECT_NE(three.find('3'), std::string::npos);
    EXPECT_NE(two.find('2'), std::string::npos);
    // The key itself would appear in the label if its text were not found.
    EXPECT_EQ(three.find("PROV_LABEL"), std::string::npos);
    const std::string none = provenanceLabel({"photo", std::nullopt, std::nullopt});
    // An infinite error cannot be printed, so it reads the same as a missing one, which shows 0.
    EXPECT_EQ(provenanceLabel({"photo", std::numeric_limits<double>::infinity(), std::nullopt}),
              none);
    EXPECT_NE(none.find('0'), std::string::npos);
    {
        // The error in the diver's units: 3 m read "±3 m" to an imperial diver.
        const tests::ScopedLanguage english("en");
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        // 3 m is 9.84 ft, shown as 10.
        EXPECT_EQ(provenanceLabel({"photo", 3.0, std::nullopt}), "From a map photo, ±10 ft");
        const tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(provenanceLabel({"photo", 3.0, std::nullopt}), "From a map photo, ±3 m");
    }

    VizuProfile profile;
    EXPECT_FALSE(shareNote(profile));
    // A default provenance is enough for a note; what counts is that one is present.
    profile.provenance = VizuProvenance{};
    ASSERT_TRUE(shareNote(profile));
    EXPECT_NE(*shareNote(profile), "SHARE_NOTE");
}

} // namespace ostrakel_tests::vizu_photo_confirm_test_cpp
