// A drawn cave plan as an atlas submission: profile, contents, consent and body.
#include "ostrakel/community/vizu_atlas_profile_submit.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::vizu_atlas_profile_submit_test_cpp {

namespace {

using namespace ostrakel;

// Follows a drawn plan on its way to an atlas submission: profileOf turns it into stations and
// legs, contentsOf sums it up, and submissionBody makes the JSON once the consent allows it. Both
// tests start from submitPlan, whose points are chosen to hit the limits on names and leg lengths.
// Refusals are told apart by the message of the thrown error, so the order of the consent checks
// is tested too.
VizuPoint submitPoint(std::string id, double distanceM, double depthM,
                      VizuPointKind kind = VizuPointKind::point) {
    VizuPoint p;
    p.id = std::move(id);
    p.distanceM = distanceM;
    p.depthM = depthM;
    p.kind = kind;
    return p;
}

// The distances 10, 25.04, 20 and 12365.6 give one ordinary step, one step backwards and one very
// long step. The names cover surrounding white space and a text of 50 characters, longer than a
// station name may be.
VizuPlan submitPlan() {
    VizuPlan plan;
    plan.points = {submitPoint("a", 10, 5, VizuPointKind::entry),
                   submitPoint("b", 25.04, 9, VizuPointKind::restriction),
                   submitPoint("c", 20, 12, VizuPointKind::sump), submitPoint("d", 12365.6, 14)};
    plan.points[1].name = "  Squeeze\n";
    plan.points[2].name = std::string(50, 'n');
    return plan;
}

TEST(VizuAtlasProfileSubmit, ProfileFromAPlan) {
    VizuPlan plan = submitPlan();
    // Just the first jump can become a leg: "zz" is no point of the plan, and the last one joins b
    // to itself.
    plan.manualJumps =
        std::vector<VizuJump>{VizuJump{.fromPointId = "a", .toPointId = "c", .lengthM = 7.777},
                              VizuJump{.fromPointId = "a", .toPointId = "zz"},
                              VizuJump{.fromPointId = "b", .toPointId = "b"}};
    const auto p = VizuAtlasSubmit::profileOf(plan, "plan-1", "  Cave  ", "site", "  Place ", 1.5,
                                              2.5, " Ada ");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, "plan-1");
    EXPECT_EQ(p->name, "Cave");
    EXPECT_EQ(p->author, "Ada");
    // Unlike the name and the author, the place name is passed on untrimmed.
    EXPECT_EQ(p->siteName, "  Place ");
    ASSERT_EQ(p->stations.size(), 4U);
    EXPECT_TRUE(p->stations[0].entrance);
    EXPECT_FALSE(p->stations[1].entrance);
    EXPECT_EQ(p->stations[1].name, "Squeeze");
    // Cut from 50 to 40 characters.
    EXPECT_EQ(p->stations[2].name, std::string(40, 'n'));
    // at() throws on an empty list, so a lost feature fails the test instead of reading past the
    // end.
    EXPECT_EQ(p->stations[1].features.at(0).kind, VizuFeatureKind::restriction);
    EXPECT_EQ(p->stations[2].features.at(0).kind, VizuFeatureKind::sump);
    EXPECT_TRUE(p->stations[3].features.empty());
    // Four points give three legs along the line, and the one valid jump is added after them.
    ASSERT_EQ(p->legs.size(), 4U);
    // 25.04 - 10 is 15.04, rounded to 15.0.
    EXPECT_DOUBLE_EQ(p->legs[0].lengthM, 15.0);
    EXPECT_DOUBLE_EQ(p->legs[1].lengthM, 0.0) << "the next point lies behind";
    // 12365.6 - 20 is 12345.6, which is held at the upper limit of 10000.
    EXPECT_DOUBLE_EQ(p->legs[2].lengthM, 10000.0);
    EXPECT_EQ(p->legs[3].kind, VizuLegKind::jump);
    // A length given by hand is kept as it is, without the rounding seen on the first leg.
    EXPECT_DOUBLE_EQ(p->legs[3].lengthM, 7.777);
    EXPECT_FALSE(p->provenance);

    VizuPlan drawn = submitPlan();
    // When both points have coordinates, the straight line between them replaces the difference in
    // distance: 3 across and 4 down give 5, not 15.
    drawn.points[0].x = 0;
    drawn.points[0].y = 0;
    drawn.points[1].x = 3;
    drawn.points[1].y = 4;
    EXPECT_DOUBLE_EQ(
        VizuAtlasSubmit::profileOf(drawn, "p", "n", {}, "", {}, {}, "")->legs[0].lengthM, 5.0);

    VizuPlan one;
    // A single point makes no leg, so there is no profile to submit.
    one.points = {submitPoint("a", 0, 5)};
    EXPECT_FALSE(VizuAtlasSubmit::profileOf(one, "p", "n", {}, "", {}, {}, ""));
}

TEST(VizuAtlasProfileSubmit, ContentsConsentAndBody) {
    const auto p =
        *VizuAtlasSubmit::profileOf(submitPlan(), "plan-1", "Cave", {}, "Place", {}, {}, "Ada");
    const auto c = VizuAtlasSubmit::contentsOf(p, false);
    EXPECT_EQ(c.points, 4);
    EXPECT_DOUBLE_EQ(c.maxDepthM, 14);
    // The sum uses the legs after limiting, so the step back adds nothing and the long one adds
    // 10000.
    EXPECT_DOUBLE_EQ(c.lengthM, 15.0 + 0.0 + 10000.0);
    EXPECT_FALSE(c.drawn);
    // A profile without stations counts as drawn, so callers need the point count as well to
    // recognise an empty one.
    const auto empty = VizuAtlasSubmit::contentsOf(VizuProfile{}, true);
    EXPECT_TRUE(empty.drawn && empty.hasPhoto);
    EXPECT_EQ(empty.points, 0);

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The licence must match exactly: the lower-case spelling below is refused.
    EXPECT_TRUE((VizuAtlasSubmit::Consent{true, false, "CC0-1.0"}.canSubmit(true, true)));
    EXPECT_FALSE((VizuAtlasSubmit::Consent{true, false, "cc-by-4.0"}.canSubmit(true, true)));
    EXPECT_FALSE((VizuAtlasSubmit::Consent{true, false, "CC0-1.0"}.canSubmit(false, true)));

    // The literal is split because a hex escape takes as many hex digits as follow: joined up,
    // "ab" would be read as part of \xD8.
    const VizuAtlasSubmit::Scrubbed photo{"\xFF\xD8"
                                          "ab",
                                          2, 2};
    // Returns the message of the refusal, or an empty string if the body was made without one.
    auto thrown = [&](const VizuAtlasSubmit::Consent& consent, bool withPhoto, bool withMeta) {
        try {
            (void)VizuAtlasSubmit::submissionBody(
                p, consent, "en", "sha", withPhoto ? std::optional(photo) : std::nullopt,
                withMeta ? std::optional(AnyJSON(AnyJSON::Object{})) : std::nullopt);
        } catch (const VizuAtlasSubmit::SubmitError& e) {
            return e.message();
        }
        return std::string();
    };
    // Several things are wrong here, and the general consent is reported first. A licence that is
    // not accepted gives the same message on the next line.
    EXPECT_EQ(thrown({false, true, "nope"}, true, true), "no consent");
    EXPECT_EQ(thrown({true, true, "MIT"}, false, false), "no consent");
    // A photo needs its description as well as its own consent; lacking either one gives the same
    // refusal.
    EXPECT_EQ(thrown({true, true, "CC-BY-4.0"}, true, false), "no photo consent");
    EXPECT_EQ(thrown({true, false, "CC-BY-4.0"}, true, true), "no photo consent");

    const AnyJSON body = VizuAtlasSubmit::submissionBody(
        p, {true, false, "CC-BY-4.0"}, "zh-Hant-TW-x", "d1", std::nullopt, std::nullopt);
    EXPECT_EQ(*body.find("licence"), AnyJSON("CC-BY-4.0"));
    EXPECT_EQ(*body.find("consent")->find("photo"), AnyJSON(false));
    // The language tag is cut to eight characters, which leaves the trailing hyphen.
    EXPECT_EQ(*body.find("consent")->find("lang"), AnyJSON("zh-Hant-"));
    EXPECT_EQ(*body.find("consent")->find("version"), AnyJSON("atlas-2026-10-draft-1"));
    EXPECT_EQ(*body.find("profile")->find("id"), AnyJSON("plan-1"));
    // Without a photo the key is absent, not null.
    EXPECT_EQ(body.find("photo"), nullptr);
    const AnyJSON withPhoto = VizuAtlasSubmit::submissionBody(
        p, {true, true, "CC0-1.0"}, "ru", "d1", photo, AnyJSON(AnyJSON::Object{{"view", "plan"}}));
    // The four bytes FF D8 61 62 encode as "/9hh" for the first three and "Yg==" for the last.
    EXPECT_EQ(*withPhoto.find("photo")->find("dataBase64"), AnyJSON("/9hhYg=="));
    EXPECT_EQ(VizuAtlasSubmit::sha256(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_profile_submit_test_cpp
