// Choosing the scheme and the profile of an atlas place among its plans, and their lines.
#include "ostrakel/atlas/vizu_atlas_scheme_profile.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_scheme_profile_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuAtlasSchemeProfile;

VizuAtlasPlan plan(std::string id, std::string kind, bool profileOnly = false) {
    // The id is copied, not moved, because the title is built from it too. The plan has no file,
    // map or link yet, so each test adds the address it needs.
    return VizuAtlasPlan{.id = id,
                         .title = "T " + id,
                         .kind = std::move(kind),
                         .profileOnly = profileOnly,
                         .mode = "link-only",
                         .licence = "none-stated"};
}

VizuAtlasPlans layer(std::vector<VizuAtlasPlan> plans) {
    VizuAtlasPlansRecord record{.recordId = "r"};
    for (const auto& p : plans) {
        // Lists the plans under record "r" in the order given. This runs before the vector is
        // moved into the layer below, after which it could no longer be read.
        record.plans.push_back(VizuAtlasPlanEntry{.planId = p.id, .covers = "partial"});
    }
    return VizuAtlasPlans("1", "2025-01-01", {record}, std::move(plans));
}

TEST(VizuAtlasSchemeProfile, PicksInAppFirstAndDropsPlansWithoutAddress) {
    auto link = plan("link", "passage-plan");
    link.landingUrl = "https://maps.example.org/page";
    auto inApp = plan("file", "passage-plan");
    // A plan can be shown in the app through a bundled file or, as with "po" below, a catalog map.
    inApp.asset = VizuAtlasPlanAsset{.path = "assets/plans/f.png"};
    auto both = plan("both", "plan-and-profile");
    both.directUrl = "https://maps.example.org/d.pdf";
    both.landingUrl = "https://maps.example.org/l";
    auto blank = plan("blank", "profile");
    // An address of nothing but white space counts as none, so this plan can never be picked.
    blank.landingUrl = "  \n ";
    auto profileOnly = plan("po", "passage-plan", true);
    profileOnly.catalogMapId = "m1";

    // The link comes first in the list, so choosing "file" shows that in-app plans win over order.
    // Only the last part of the asset path is kept as the file name.
    const auto a = layer({link, inApp});
    const SchemeProfile first = of("r", "Place", &a, 0);
    ASSERT_TRUE(first.scheme);
    EXPECT_EQ(first.scheme->planId, "file");
    EXPECT_EQ(first.scheme->file, "f.png");
    EXPECT_FALSE(first.profile);

    // One plan of both kinds fills both places, and its direct address is preferred to its landing
    // page.
    const auto b = layer({both, blank});
    const SchemeProfile second = of("r", "Place", &b, 0);
    ASSERT_TRUE(second.scheme && second.profile);
    EXPECT_EQ(second.scheme->planId, "both");
    EXPECT_EQ(second.profile->planId, "both");
    EXPECT_EQ(second.scheme->url, "https://maps.example.org/d.pdf");

    const auto c = layer({blank, profileOnly});
    const SchemeProfile third = of("r", "Place", &c, 0);
    EXPECT_FALSE(third.scheme); // a profile-only plan is never the scheme
    ASSERT_TRUE(third.profile);
    EXPECT_EQ(third.profile->planId, "po");
    EXPECT_TRUE(third.profile->inApp());

    const auto d = layer({blank});
    EXPECT_TRUE(of("r", "Place", &d, 0).noInfo());
    // The standard lets different values share a hash, so this checks that these two results
    // differ, not that hashes are unique.
    EXPECT_NE(std::hash<SchemeProfile>{}(first), std::hash<SchemeProfile>{}(second));
}

TEST(VizuAtlasSchemeProfile, Lines) {
    // The language is shared by the whole program, so it is put back at the end. The checks
    // between use EXPECT, which carries on after a failure, so the last line is still reached.
    const std::string before = I18n::language();
    I18n::setLanguage("en");
    const SchemeProfile none = of("r", "Place", nullptr, 0);
    EXPECT_TRUE(none.noInfo());
    EXPECT_EQ(none.lines(), (std::vector<std::string>{VizuAtlasRoutes::text("SP_NO_INFO")}));

    // With no plans at all, a count of 2 is enough to end the "no info" state. It fills only the
    // scheme line; the profile still reads as missing.
    const SchemeProfile loaded = of("r", "Place", nullptr, 2);
    EXPECT_FALSE(loaded.noInfo());
    EXPECT_EQ(loaded.lines(), (std::vector<std::string>{VizuAtlasRoutes::text("SP_SCHEME_LOADED"),
                                                        VizuAtlasRoutes::text("SP_PROFILE_NONE")}));

    auto mapped = plan("m", "plan-and-profile");
    mapped.catalogMapId = "map-1";
    auto linked = plan("l", "profile");
    linked.directUrl = "https://maps.example.org/p.pdf";
    // The expected "T m" is the title given by plan(). A catalog map makes both lines say "in the
    // app", while the direct link further down reads "as a link".
    const auto plans = layer({mapped});
    const auto lines = of("r", "Place", &plans, 0).lines();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Scheme: T m (in the app)", "Profile: T m (in the app)"}));
    // Once one of the two is found, the missing one gets its own line instead of the single "no
    // info" text.
    const auto linkOnly = layer({linked});
    EXPECT_EQ(of("r", "Place", &linkOnly, 0).lines(),
              (std::vector<std::string>{"No scheme.", "Profile: T l (as a link)"}));
    I18n::setLanguage(before);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_scheme_profile_test_cpp
