// Logged dives by site: membership, counts, clusters of new places and sites made of them.
#include "ostrakel/divelog/my_dives.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/public_sites.hpp"

#include "tests/ostrakel/divelog/dive_site_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::my_dives_test_cpp {

using namespace ostrakel;
using ostrakel::tests::siteAt;

namespace {

// Multiplying by this turns a distance north into degrees, so 0.29 km is about 0.0026. Offsets
// along a meridian need no cosine of the latitude, which lets the cases sit close to the 0.3 km
// limit.
constexpr double kmLat = 1 / 111.19508; // degrees of latitude per kilometre on the sphere

// A larger day makes a newer entry, and entries that leave it out share one date. Tests tell
// otherwise equal entries apart by id.
DiveLogEntry at(std::optional<double> lat, std::optional<double> lon, std::string name = "",
                double day = 0) {
    DiveLogEntry e;
    e.latitude = lat;
    e.longitude = lon;
    e.site = std::move(name);
    e.date = Date{7.0e8 + day * 86400};
    return e;
}

} // namespace

TEST(MyDives, Membership) {
    const auto blueHole = siteAt("Blue Hole", 10, 20);
    struct Case {
        const char* name;
        DiveLogEntry entry;
        bool belongs;
    };
    // Name or position alone is enough. Names are compared without regard to case and outer
    // blanks, but a trailing line break still makes a different name. A position counts up to 0.3
    // km from the site.
    const std::vector<Case> cases{
        {"0.29 km away", at(10 + 0.29 * kmLat, 20), true},
        {"0.31 km away", at(10 + 0.31 * kmLat, 20), false},
        {"0.31 km away with the name in other case and blanks",
         at(10 + 0.31 * kmLat, 20, "  blue hole "), true},
        {"the name and a line break", at(std::nullopt, std::nullopt, "Blue Hole\n"), false},
        {"logged at exactly 0, 0 belongs only by name", at(0, 0, "blue hole"), true},
        {"a latitude of 95 is no position", at(95, 20), false},
        {"no name and no position", at(std::nullopt, std::nullopt), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyDives::belongs(c.entry, blueHole), c.belongs) << c.name;
    }
    EXPECT_FALSE(MyDives::belongs(at(std::nullopt, std::nullopt), siteAt("", 10, 20)));
    EXPECT_FALSE(MyDives::position(at(0, 0)));
    // One zero coordinate is still a position; the pair 0, 0 counts as none.
    EXPECT_TRUE(MyDives::position(at(0, 0.1)));
    EXPECT_FALSE(MyDives::position(at(10, std::nullopt)));
    // Newest first; equal dates keep log order.
    const std::vector<DiveLogEntry> log{at(10, 20, "", 1), at(10, 20, "", 3), at(50, 50),
                                        at(10, 20, "", 3)};
    // The dive at 50, 50 drops out. The rest have days 1, 3 and 3, so the order becomes log[1],
    // log[3], log[0].
    const auto here = MyDives::entries(blueHole, log);
    ASSERT_EQ(here.size(), 3u);
    EXPECT_EQ(here[0].id, log[1].id);
    EXPECT_EQ(here[1].id, log[3].id);
    EXPECT_EQ(here[2].id, log[0].id);
}

TEST(MyDives, CountsPerSite) {
    const std::vector<DiveSite> sites{siteAt("Blue Hole", 10, 20), siteAt("Empty", -30, 40),
                                      siteAt("Elsewhere", 10.5, 20)};
    const std::vector<DiveLogEntry> log{
        at(10, 20, "Blue Hole"),  // by name and position: once
        at(10 + 0.2 * kmLat, 20), // by position
        at(std::nullopt, std::nullopt, "blue hole"),
        at(10.0028, 20), // just beyond 0.3 km
        at(10.5, 20.001, "Somewhere"),
    };
    // Blue Hole gets the first three entries; 10.0028 lies 0.311 km away and misses. The last
    // entry is about 0.11 km from Elsewhere and counts there although it carries another name.
    const auto counts = MyDives::counts(sites, log);
    EXPECT_EQ(counts.at(sites[0].id), 3u);
    // A site without dives has no key, so a caller has to check before using at(), which throws
    // for a missing key.
    EXPECT_FALSE(counts.contains(sites[1].id));
    EXPECT_EQ(counts.at(sites[2].id), 1u);
    // The same as asking every pair.
    for (const auto& s : sites) {
        std::size_t expected = 0;
        for (const auto& e : log) {
            expected += MyDives::belongs(e, s) ? 1 : 0;
        }
        EXPECT_EQ(counts.contains(s.id) ? counts.at(s.id) : 0, expected) << s.name;
    }
}

TEST(MyDives, Clusters) {
    const std::vector<DiveSite> sites{siteAt("Known Reef", 0, 0)};
    auto first = at(40, 10, "Reef", 1);
    auto second = at(40 + 0.2 * kmLat, 10, "Reef", 2);
    // 0.25 km from the centre of the first two, 0.35 km from the first.
    auto third = at(40 + 0.35 * kmLat, 10, " North Reef ", 3);
    third.maxDepthM = 18.26;
    // The three reef dives stand newest first, so the id check below shows that the earliest is
    // found by date and not by its place in the log.
    const std::vector<DiveLogEntry> log{
        third,
        second,
        first,
        at(55, 5, "known reef", 4), // a known name: never clustered
        at(0.001, 0, "", 5),        // near a site
        at(std::nullopt, std::nullopt, "Reef"),
        at(-20, 100, "", 6),
    };
    // What remains is the reef group and the single dive at -20, 100. The entry named Reef without
    // a position joins neither, and 0.001 degrees is 0.11 km from Known Reef.
    const auto clusters = MyDives::clusters(log, sites);
    ASSERT_EQ(clusters.size(), 2u);
    const auto& reef = clusters[0];
    EXPECT_EQ(reef.count(), 3u);
    EXPECT_EQ(reef.name, "Reef");
    EXPECT_EQ(reef.entryIDs, (std::vector<Uuid>{third.id, second.id, first.id}));
    EXPECT_EQ(reef.maxDepthM, 18.3);
    EXPECT_EQ(reef.id, PublicSites::stableID("logspot:" + first.id.text()));
    // The centre moves as dives join: 0.1 km north of 40 after two, then (2 × 0.1 + 0.35) / 3 =
    // 0.183 km after three. The tolerance leaves room for the rounding of the centre.
    const double mean2 = 40 + 0.1 * kmLat;
    const double mean3 = (mean2 * 2 + 40 + 0.35 * kmLat) / 3;
    EXPECT_NEAR(reef.latitude, mean3, 1e-5);
    const auto& lone = clusters[1];
    EXPECT_EQ(lone.name, "");
    EXPECT_FALSE(lone.maxDepthM);
    // The id stays while the earliest entry stays.
    auto later = log;
    later.push_back(at(40, 10, "Reef", 9));
    EXPECT_EQ(MyDives::clusters(later, sites)[0].id, reef.id);
}

TEST(MyDives, ClusterNamesAndSites) {
    // All entries share one point, so they form a single cluster and index 0 exists. The position
    // in the list serves as the day.
    const auto named = [](std::vector<std::string> names) {
        std::vector<DiveLogEntry> log;
        for (std::size_t i = 0; i < names.size(); ++i) {
            log.push_back(at(40, 10, names[i], static_cast<double>(i)));
        }
        return MyDives::clusters(log, {})[0].name;
    };
    EXPECT_EQ(named({"Reef", "Reef", "North Reef"}), "Reef");
    EXPECT_EQ(named({"Coral Reef", "Reef"}), "Reef"); // equally frequent: the shorter
    EXPECT_EQ(named({"", "  "}), "");

    MyDives::Cluster cluster;
    cluster.latitude = 43.12346;
    cluster.longitude = 5.92;
    cluster.maxDepthM = 12;
    // A cluster without a name gives its coordinates as the site name, padded to five decimals, so
    // 5.92 reads 5.92000.
    const auto made = MyDives::site(cluster, "Var");
    EXPECT_EQ(made.name, "43.12346, 5.92000");
    EXPECT_EQ(made.source, SiteSource::log);
    EXPECT_EQ(made.region, "Var");
    EXPECT_EQ(made.maxDepthM, 12);
    cluster.name = "Reef";
    EXPECT_EQ(MyDives::site(cluster, "").name, "Reef");
    // A centre is rounded to five decimals.
    const auto rounded = MyDives::clusters(std::vector{at(43.123456, 5.92)}, {});
    EXPECT_EQ(rounded[0].latitude, 43.12346);
    // Ordered by count, then name.
    const std::vector<DiveLogEntry> spread{at(1, 1, "b", 1), at(2, 2, "a", 2), at(3, 3, "c", 3),
                                           at(3, 3, "c", 4)};
    // c leads with two dives. a and b tie at one, and the name puts them in the reverse of their
    // log order.
    const auto order = MyDives::clusters(spread, {});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].name, "c");
    EXPECT_EQ(order[1].name, "a");
    EXPECT_EQ(order[2].name, "b");
}

} // namespace ostrakel_tests::my_dives_test_cpp
