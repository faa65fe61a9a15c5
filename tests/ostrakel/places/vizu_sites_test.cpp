// Which own sites count as caves.
#include "ostrakel/places/vizu_sites.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_sites_test_cpp {

using namespace ostrakel;

TEST(VizuSites, ByTypeThenCaveWordWhereNobodyChoseOne) {
    struct Case {
        const char* name;
        SiteType type;
        SiteSource source;
        bool vizu;
    };
    const Case cases[] = {
        {"House reef", SiteType::reef, SiteSource::user, false},
        {"Anything", SiteType::vizu, SiteSource::user, true},
        {"Anything", SiteType::cavern, SiteSource::osm, true},
        // The diver's own choice stands whatever the name says.
        {"Blue Hole", SiteType::reef, SiteSource::user, false},
        {"Cenote Angelita", SiteType::lake, SiteSource::user, false},
        {"Пещера Орда", SiteType::other, SiteSource::user, false},
        {"Cave-less wreck", SiteType::wreck, SiteSource::user, false},
        // A reef from elsewhere is the type a record without one reads as.
        {"BLUE HOLE Dahab", SiteType::reef, SiteSource::log, true},
        {"Пещера Орда", SiteType::reef, SiteSource::file, true},
        {"Höhle am See", SiteType::reef, SiteSource::osm, true},
        {"Cenote Dos Ojos", SiteType::reef, SiteSource::wikidata, true},
        {"Wreck of the Zenobia", SiteType::reef, SiteSource::log, false},
        {"Cenote lake", SiteType::lake, SiteSource::file, false},
    };
    for (const Case& c : cases) {
        DiveSite site;
        site.name = c.name;
        site.type = c.type;
        site.source = c.source;
        EXPECT_EQ(VizuSites::isVizu(site), c.vizu) << c.name << " " << static_cast<int>(c.source);
    }
}

} // namespace ostrakel_tests::vizu_sites_test_cpp
