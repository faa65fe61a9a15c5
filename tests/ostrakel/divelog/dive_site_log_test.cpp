// Sites grown from the dive log, and a site applied to a plan.
#include "ostrakel/divelog/dive_site_log.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel::tests::dive_site_log_test_cpp {
namespace {

// Turns logged dives into dive sites and lays a site over a plan. DiveSites::fromLog groups dives
// by position and passes over places already stored, fromLogCounted also reports the dives that
// gave no site, and DiveSites::applied copies the chosen parts of a site into a plan. The dives
// built here differ by whole or partial days, so a log can be given in either time order.
DiveLogEntry dive(double day, std::string site, std::optional<double> latitude,
                  std::optional<double> longitude, double depth) {
    DiveLogEntry e;
    e.date = Date{7e8 + day * 86400};
    e.site = std::move(site);
    e.latitude = latitude;
    e.longitude = longitude;
    e.maxDepthM = depth;
    return e;
}

TEST(SitesFromLog, OneSitePerPlaceDeepenedByLaterDives) {
    const auto older = dive(1, " Canyon\t", 28.5, 34.5, 18.26);
    const auto newer = dive(2, "Canyon", 28.5, 34.5, 24.04);
    // The deeper dive is the newer one in the first log and the older one in the second, so the
    // site must take the greatest depth and not that of the latest dive. 24.04 m is then rounded
    // to 24.0, and the blanks around the name are trimmed.
    for (const auto& log :
         {std::vector{newer, older}, std::vector{dive(1, "Canyon", 28.5, 34.5, 24.04),
                                                 dive(2, "Canyon", 28.5, 34.5, 18.26)}}) {
        const auto sites = DiveSites::fromLog(log, {});
        ASSERT_EQ(sites.size(), 1u);
        EXPECT_EQ(sites[0].name, "Canyon");
        EXPECT_EQ(sites[0].maxDepthM, 24.0);
        EXPECT_EQ(sites[0].source, SiteSource::log);
    }

    DiveSite stored;
    stored.latitude = 10;
    stored.longitude = 10;
    // Only the third dive gives a site. A position of 0, 0 or half a position does not count, and
    // 0.00027 degrees of latitude is about 30 m, near enough to be the stored site. The blank name
    // is replaced by the coordinates, and a depth of 0 is taken as unknown.
    const auto sites = DiveSites::fromLog(
        {dive(1, "Zero", 0, 0, 10), dive(2, "Half", 28.5, std::nullopt, 10),
         dive(3, "  ", 12.5, -1.25, 0), dive(4, "Near stored", 10.00027, 10, 30)},
        {stored});
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].name, "12.50000, -1.25000");
    EXPECT_FALSE(sites[0].maxDepthM);
}

TEST(SitesFromLog, CountsTheDivesThatGaveNoSite) {
    DiveSite stored;
    stored.name = "Stored";
    stored.latitude = 10;
    stored.longitude = 10;
    struct Case {
        const char* what;
        std::vector<DiveLogEntry> log;
        std::size_t sites;
        std::int64_t unplaced;
        std::int64_t listed;
    };
    // Unplaced counts dives without a usable position and listed counts dives, not sites, at a
    // stored place. In the last case the third dive shares the new site's name but stays unplaced,
    // since a name cannot stand in for a position.
    const Case cases[] = {
        {"a named dive with no position",
         {dive(1, "House reef", std::nullopt, std::nullopt, 12)},
         0,
         1,
         0},
        {"positions a site cannot take",
         {dive(1, "Zero", 0, 0, 10), dive(2, "Half", 28.5, std::nullopt, 10),
          dive(3, "Off the globe", 91, 10, 10)},
         0,
         3,
         0},
        {"at a stored site, twice",
         {dive(1, "Stored", 10, 10, 9), dive(2, "", 10.00027, 10, 9)},
         0,
         0,
         2},
        // A dive repeating a new site of the same import is part of that site, not left out.
        {"a new site dived twice, one more without a place",
         {dive(1, "Canyon", 28.5, 34.5, 18), dive(2, "Canyon", 28.5, 34.5, 24),
          dive(3, "Canyon", std::nullopt, std::nullopt, 20)},
         1,
         1,
         0},
    };
    for (const auto& c : cases) {
        const auto got = DiveSites::fromLogCounted(c.log, {stored});
        EXPECT_EQ(got.sites.size(), c.sites) << c.what;
        EXPECT_EQ(got.unplaced, c.unplaced) << c.what;
        EXPECT_EQ(got.listed, c.listed) << c.what;
        EXPECT_EQ(got.sites.size(), DiveSites::fromLog(c.log, {stored}).size()) << c.what;
    }
}

TEST(SiteApplied, NameWaterAltitudeAndDeepestLevel) {
    const PlanInput plan = PlanInput::sampleRec();
    // Without levels the deepest would stay 0 and the checks below would say nothing about the
    // site's depth.
    ASSERT_FALSE(plan.levels.empty());
    struct Case {
        const char* what;
        std::optional<double> depth;
        double expected;
    };
    // The site's depth is held between 1 and 200 m and rounded to tenths, so 21.26 becomes 21.3.
    const Case depths[] = {{"deep", 250, 200}, {"shallow", 0.44, 1}, {"tenths", 21.26, 21.3}};
    for (const auto& c : depths) {
        DiveSite site;
        site.maxDepthM = c.depth;
        // The flags choose name, then water with altitude, then depth.
        const auto out = DiveSites::applied(site, plan, {false, false, true});
        double deepest = 0;
        for (const auto& level : out.levels) {
            deepest = std::max(deepest, level.depthM);
        }
        EXPECT_DOUBLE_EQ(deepest, c.expected) << c.what;
        EXPECT_EQ(out.name, plan.name) << c.what;
    }
    DiveSite noDepth;
    // An unknown depth changes nothing even when the depth is asked for.
    EXPECT_EQ(DiveSites::applied(noDepth, plan, {false, false, true}), plan);

    DiveSite lake;
    lake.name = "";
    lake.latitude = 46.5;
    lake.longitude = 8.25;
    lake.water = WaterType::fresh;
    lake.altitudeM = 6500;
    const auto named = DiveSites::applied(lake, plan, {true, true, false});
    EXPECT_EQ(named.name, "46.50000, 8.25000");
    EXPECT_EQ(named.env.water(), WaterType::fresh);
    // Altitude is capped, 6500 m becoming 5000; below, -20 m is raised to 0.
    EXPECT_EQ(named.env.altitudeM(), 5000);
    EXPECT_EQ(named.id, plan.id);

    // A water text that was not understood outranks the water field, which still says fresh, so
    // the plan keeps its own water and density while the altitude is applied all the same.
    lake.unknownRaw["water"] = "brackish";
    lake.altitudeM = -20;
    const auto kept = DiveSites::applied(lake, plan, {false, true, false});
    EXPECT_EQ(kept.env.water(), plan.env.water());
    EXPECT_EQ(kept.env.waterDensity(), plan.env.waterDensity());
    EXPECT_EQ(kept.env.altitudeM(), 0);
}

} // namespace
} // namespace ostrakel::tests::dive_site_log_test_cpp
