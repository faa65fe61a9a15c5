// The latitude band of the nearest-site index gives the answer of measuring every site.
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/places/nearest_sites.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace ostrakel_tests::nearest_sites_test_cpp {

using namespace ostrakel;

namespace {

DiveSite siteAt(std::string name, double lat, double lon) {
    DiveSite s;
    s.name = std::move(name);
    s.latitude = lat;
    s.longitude = lon;
    return s;
}

/// Index of the site `nearestSite` picks by measuring every one; -1 for none.
long measuredEveryOne(const std::vector<DiveSite>& sites, double lat, double lon, double km) {
    // A log entry is needed just to reach its nearestSite method, the slow reference that the
    // index is compared with.
    DiveLogEntry entry;
    entry.latitude = lat;
    entry.longitude = lon;
    const auto site = entry.nearestSite(sites, km);
    if (!site) {
        return -1;
    }
    for (std::size_t i = 0; i < sites.size(); ++i) {
        // The position in the list is recovered from the id, so ids must be unique for the
        // comparison to mean anything.
        if (sites[i].id == site->id) {
            return static_cast<long>(i);
        }
    }
    // A site that is not in the list gets its own number. indexed cannot return -2, so the
    // comparison fails instead of passing as "none".
    return -2;
}

long indexed(const std::vector<DiveSite>& sites, double lat, double lon, double km) {
    const NearestSites near(sites);
    const auto* site = near.nearest(lat, lon, km);
    // nearest returns a pointer into the caller's list, and the subtraction turns it into a
    // position. The list must therefore stay alive and unchanged while the index is in use.
    return site == nullptr ? -1 : static_cast<long>(site - sites.data());
}

TEST(NearestSites, SameAnswerAsMeasuringEverySite) {
    // Crowded, near the poles and the date line, off the sphere, and not numbers.
    std::mt19937 random(53);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<DiveSite> sites;
    // Sites spread 0.025 degrees each way, so around 89.995 some pass the pole and around 179.999
    // some pass the date line.
    const double centres[][2] = {
        {36.5, -4.5}, {89.995, 10}, {-89.99, 170}, {0.001, 179.999}, {0.001, -179.999}};
    for (const auto& c : centres) {
        for (int i = 0; i < 200; ++i) {
            sites.push_back(siteAt("s", c[0] + (unit(random) - 0.5) * 0.05,
                                   c[1] + (unit(random) - 0.5) * 0.05));
        }
    }
    sites.push_back(siteAt("off the sphere", 95, 10));
    sites.push_back(siteAt("no latitude", std::numeric_limits<double>::quiet_NaN(), -4.5));
    sites.push_back(sites.front()); // a twin: the earlier one wins the tie
    // With the copied id, a wrong choice of the twin would be looked up as position 0 and go
    // unnoticed.
    sites.back().id = Uuid::random();
    for (const auto& c : centres) {
        for (int i = 0; i < 200; ++i) {
            // Queries spread wider than the sites, 0.04 degrees, so some fall at the edge of the
            // crowd or outside it. The clamp keeps them on the globe.
            const double lat = std::clamp(c[0] + (unit(random) - 0.5) * 0.08, -90.0, 90.0);
            const double lon = std::clamp(c[1] + (unit(random) - 0.5) * 0.08, -180.0, 180.0);
            for (const double km : {0.0, 0.3, 1.5, 4.0}) {
                EXPECT_EQ(indexed(sites, lat, lon, km), measuredEveryOne(sites, lat, lon, km))
                    << lat << ", " << lon << " within " << km;
            }
        }
    }
    // A radius of zero still includes a site at exactly that point, and of the two twins there the
    // earlier one is returned.
    EXPECT_EQ(indexed(sites, sites.front().latitude, sites.front().longitude, 0), 0);
}

TEST(NearestSites, EdgesOfTheRadiusAndOfThePosition) {
    // This is the number of degrees of latitude in one kilometre, about 0.00899.
    const double kmLat = 1 / 111.19508;
    const std::vector<DiveSite> sites{siteAt("far", 10 + 1.6 * kmLat, 20),
                                      siteAt("near", 10 + 1.2 * kmLat, 20)};
    const NearestSites near(sites);
    ASSERT_NE(near.nearest(10, 20, 1.5), nullptr);
    // Of 1.6 and 1.2 km just the second is within 1.5, and it comes later in the list.
    EXPECT_EQ(near.nearest(10, 20, 1.5)->name, "near");
    EXPECT_EQ(near.nearest(10, 20, 1.1), nullptr);
    // A position that is off the globe or not finite finds nothing, even with valid sites in the
    // index.
    EXPECT_EQ(near.nearest(95, 20, 1.5), nullptr);
    EXPECT_EQ(near.nearest(10, std::numeric_limits<double>::infinity(), 1.5), nullptr);
    EXPECT_EQ(NearestSites({}).nearest(10, 20, 1.5), nullptr);
}

} // namespace

} // namespace ostrakel_tests::nearest_sites_test_cpp
