// The demo cave of the cave profile samples.
#include "ostrakel/cave/demo/vizu_profile_demo.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::vizu_profile_demo_test_cpp {

namespace {

using namespace ostrakel;

// Checks the built-in demo cave as one consistent set: the site, the profile and the plan must
// carry the same site id, stations and legs must have the expected values, and the plan must be
// routed to the end of the branch. A sample plan is first turned into a cave plan and then passed
// to the demo builder. Stations are looked up by id through a helper that gives null for an
// unknown one; its pointers lead into the profile, so the demo must outlive them.
const VizuStation* demoStation(const VizuProfile& p, std::string_view id) {
    const auto it = std::find_if(p.stations.begin(), p.stations.end(),
                                 [id](const VizuStation& s) { return s.id == id; });
    return it == p.stations.end() ? nullptr : &*it;
}

TEST(VizuProfileDemo, CaveSiteAndRoutedPlan) {
    const auto demo = VizuProfileUI::demo(VizuEdit::enable(PlanInput::sampleTech()));
    EXPECT_EQ(demo.site.name, "Cenote Prueba");
    EXPECT_DOUBLE_EQ(demo.site.latitude, 20.5);
    EXPECT_DOUBLE_EQ(demo.site.longitude, -87.3);
    const std::string siteId = demo.site.id.lowercaseText();
    EXPECT_EQ(demo.profile.siteId, siteId);
    EXPECT_EQ(demo.plan.siteId, siteId);

    const auto* entrance = demoStation(demo.profile, "0");
    const auto* t1 = demoStation(demo.profile, "1");
    const auto* two = demoStation(demo.profile, "2");
    const auto* end = demoStation(demo.profile, "4");
    // The checks below dereference these pointers, so a missing station has to end the test here.
    ASSERT_TRUE(entrance && t1 && two && end);
    EXPECT_TRUE(entrance->entrance);
    EXPECT_EQ(entrance->depthM, 6);
    EXPECT_EQ(t1->name, "T1");
    ASSERT_EQ(t1->features.size(), 1U);
    EXPECT_EQ(t1->features[0].kind, VizuFeatureKind::restriction);
    EXPECT_EQ(two->depthM, 18);
    EXPECT_EQ(end->depthM, 15);
    const auto flowLeg = std::find_if(demo.profile.legs.begin(), demo.profile.legs.end(),
                                      [](const VizuLeg& l) { return l.to == "4"; });
    ASSERT_NE(flowLeg, demo.profile.legs.end());
    EXPECT_EQ(flowLeg->line, "A");
    ASSERT_EQ(flowLeg->features.size(), 1U);
    EXPECT_EQ(flowLeg->features[0].flow, VizuFlowDir::toFrom);
    EXPECT_EQ(flowLeg->features[0].strength, VizuFlowStrength::medium);

    // The plan goes all the way to the end of the branch.
    ASSERT_TRUE(demo.plan.vizu);
    ASSERT_FALSE(demo.plan.vizu->points.empty());
    // The depth is that of station 4; a route ending at station 2 would show 18.
    EXPECT_EQ(demo.plan.vizu->points.back().depthM, 15);

    // Fresh site ids each time, so two demos never collide.
    EXPECT_NE(VizuProfileUI::demo(demo.plan).site.id, demo.site.id);
}

} // namespace

} // namespace ostrakel_tests::vizu_profile_demo_test_cpp
