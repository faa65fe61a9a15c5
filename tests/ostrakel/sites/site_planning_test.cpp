// Quick plans for a dive site: when a site is technical, its planning depth, the plan built
// from the samples and the card's gas summary.
#include "ostrakel/sites/site_planning.hpp"

#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::site_planning_test_cpp {
namespace {

TEST(SitePlanning, TechnicalSitesAndPlanningDepth) {
    struct Case {
        const char* what;
        std::optional<double> depth;
        SiteDifficulty difficulty;
        SiteType type;
        bool technical;
    };
    // The depth limit is exclusive: 40 m is not technical and 40.1 m is. The type or the grade can
    // decide alone, so an unknown depth or a shallow 12 m does not rule a site out.
    const Case cases[] = {
        {"40 m", 40.0, SiteDifficulty::advanced, SiteType::wall, false},
        {"40.1 m", 40.1, SiteDifficulty::advanced, SiteType::wall, true},
        {"a cave of unknown depth", std::nullopt, SiteDifficulty::intermediate, SiteType::vizu,
         true},
        {"graded technical", 12.0, SiteDifficulty::technical, SiteType::reef, true},
        {"unknown depth", std::nullopt, SiteDifficulty::beginner, SiteType::reef, false},
    };
    for (const auto& c : cases) {
        DiveSite site;
        site.maxDepthM = c.depth;
        site.difficulty = c.difficulty;
        site.type = c.type;
        EXPECT_EQ(SitePlanning::isTechnical(site), c.technical) << c.what;
    }
    DiveSite site;
    // A depth of 0 counts as unknown, so the second argument is used, and without one there is no
    // depth at all. A real depth of 55 wins over the 32 offered.
    site.maxDepthM = 0;
    EXPECT_EQ(SitePlanning::depth(site, 32.0), 32.0);
    EXPECT_EQ(SitePlanning::depth(site, std::nullopt), std::nullopt);
    site.maxDepthM = 55;
    EXPECT_EQ(SitePlanning::depth(site, 32.0), 55.0);
}

TEST(SitePlanning, PlanFromTheSamples) {
    DiveSite site;
    // Parsed from capitals, while the plan has to store the id in lower case.
    site.id = *Uuid::parse("ABCDEF01-2345-4678-89AB-CDEF01234567");
    site.altitudeM = 450;
    site.water = WaterType::fresh;
    const auto oc = SitePlanning::plan(site, false, 45, 20);
    // The site has no name yet, so the plan keeps the name of the sample it was built from.
    EXPECT_EQ(oc.name, PlanInput::sampleTech().name);
    EXPECT_EQ(oc.siteId, "abcdef01-2345-4678-89ab-cdef01234567");
    EXPECT_EQ(oc.env.water(), WaterType::fresh);
    EXPECT_EQ(oc.env.altitudeM(), 450);
    EXPECT_FALSE(oc.env.waterDensity());
    ASSERT_EQ(oc.levels.size(), 1u);
    EXPECT_DOUBLE_EQ(oc.levels[0].depthM, 45);
    // The level's duration includes the way down, so the 20 minutes remain at depth. With a
    // descent rate of 15 m/min this would be 20 + 45 / 15 = 23 minutes.
    EXPECT_DOUBLE_EQ(oc.levels[0].durationMin, 20 + 45 / oc.settings.descentRate);
    EXPECT_EQ(oc.settings.model, DecoModel::buhlmannGF(30, 70));
    EXPECT_FALSE(oc.cylinders.empty());

    site.name = "Canyon";
    // At depth 0 there is no way to travel, so the duration stays at exactly 20.
    const auto surface = SitePlanning::plan(site, true, 0, 20);
    EXPECT_EQ(surface.name, "Canyon");
    ASSERT_EQ(surface.levels.size(), 1u);
    EXPECT_DOUBLE_EQ(surface.levels[0].durationMin, 20);
    // Nothing to propose at the surface: the sample's first cylinder, marked proposed.
    EXPECT_EQ(surface.cylinders.size(), 1u);
    EXPECT_EQ(surface.settings.gasSetProposed, true);
    EXPECT_FALSE(surface.settings.gasSetAccepted);

    // A negative depth lies above the surface, so the 3 m are travelled at the ascent rate, and
    // their length is added, not subtracted.
    const auto above = SitePlanning::plan(site, false, -3, 20);
    EXPECT_DOUBLE_EQ(above.levels[0].durationMin, 20 + 3 / above.settings.ascentRate);
}

TEST(SitePlanning, SummaryNamesDepthGasesAndDiluent) {
    // The language is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    const auto before = I18n::language();
    I18n::setLanguage("en");
    DiveSite site;
    const auto text = SitePlanning::summary(site, 60);
    EXPECT_TRUE(text.starts_with("For 60 m: open circuit ")) << text;
    EXPECT_NE(text.find("; rebreather diluent "), std::string::npos) << text;
    // The search starts at the word "diluent", because the open circuit part before it may join
    // several gases with a plus while the diluent must be a single gas.
    EXPECT_EQ(text.find(" + ", text.find("diluent")), std::string::npos) << text;
    I18n::setLanguage(before);
}

} // namespace
} // namespace ostrakel::tests::site_planning_test_cpp
