// Joining grants, the level table and its names.
#include "ostrakel/cert/cert_grant.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_grant_test_cpp {

using namespace ostrakel;

namespace {

// An unknown key is recorded as a failure and yields a neutral grant, so the calling test goes on
// without dereferencing null. An ASSERT cannot be used here because the function returns a value.
CertGrant grantOf(std::string_view key) {
    const CertLevelDef* row = CertificationRules::level(key);
    EXPECT_NE(row, nullptr) << key;
    return row != nullptr ? row->grant : CertGrant{};
}

} // namespace

TEST(CertGrant, NeutralGrantIsTheIdentityExceptLeanOxygenAndStrayLimits) {
    for (const CertLevelDef& row : CertificationRules::levels()) {
        // A neutral grant must add nothing to any row of the table. This lets a join over several
        // cards start from an empty grant.
        EXPECT_EQ(CertGrant{}.unite(row.grant), row.grant) << row.key;
    }
    CertGrant odd;
    odd.o2 = 18;
    odd.decoLimitMin = 5; // without a limited allowance the limit means nothing
    const CertGrant joined = CertGrant{}.unite(odd);
    // 18 is raised to 21 by joining with the neutral grant, so a join does not keep an oxygen
    // limit leaner than that.
    EXPECT_EQ(joined.o2, 21);
    EXPECT_FALSE(joined.decoLimitMin);
}

TEST(CertGrant, JoinTable) {
    CertGrant limited10 = grantOf("tec40");
    CertGrant limited20 = limited10;
    limited20.decoLimitMin = 20;
    // A limited allowance whose limit is missing. Joined with 15 it must give 15, so a missing
    // limit does not count as unlimited.
    CertGrant limitedNone = limited10;
    limitedNone.decoLimitMin.reset();
    CertGrant limited15 = limited10;
    limited15.decoLimitMin = 15;
    struct Case {
        const char* name;
        CertGrant a;
        CertGrant b;
        DecoAllowance deco;
        std::optional<double> limit;
        std::int64_t o2;
        double depthM;
    };
    // Each field is joined by itself and the wider permission wins. For tec40 with decoProc,
    // oxygen rises from 50 to 100 and depth from 40 to 45, and the full allowance removes the
    // limit of 10 minutes. With nitrox the allowance stays limited, so the 10 is kept. Two limits
    // give the larger one, 20, not their sum.
    const Case cases[] = {
        {"tec40+decoProc", grantOf("tec40"), grantOf("decoProc"), DecoAllowance::full, {}, 100, 45},
        {"tec40+nitrox", grantOf("tec40"), grantOf("nitrox"), DecoAllowance::limited, 10, 50, 40},
        {"limits 10+20", limited10, limited20, DecoAllowance::limited, 20, 50, 40},
        {"limit absent+15", limitedNone, limited15, DecoAllowance::limited, 15, 50, 40},
    };
    for (const Case& c : cases) {
        const CertGrant g = c.a.unite(c.b);
        EXPECT_EQ(g.deco, c.deco) << c.name;
        EXPECT_EQ(g.decoLimitMin, c.limit) << c.name;
        EXPECT_EQ(g.o2, c.o2) << c.name;
        EXPECT_EQ(g.depthM, c.depthM) << c.name;
    }
    EXPECT_EQ(grantOf("tec40").unite(grantOf("decoProc")).decoGases, 2);

    const CertGrant ccr = grantOf("ccrNormoxic").unite(grantOf("ccrTrimix"));
    // Helium allowances are ordered, and the join takes the wider one, here hypoxic.
    EXPECT_EQ(ccr.ccrDiluent, HeliumAllowance::hypoxic);
    EXPECT_EQ(ccr.ccrDepthM, 100);
    const CertGrant he = grantOf("helitrox").unite(grantOf("trimix"));
    EXPECT_EQ(he.helium, HeliumAllowance::hypoxic);
    EXPECT_EQ(he.decoGases, 99);

    const CertGrant cave = grantOf("ccrVizu").unite(grantOf("dpvVizu"));
    EXPECT_EQ(cave.vizu, VizuLevel::full);
    EXPECT_EQ(cave.vizuStages, 1);
    // Flags add up: the joined grant has both.
    EXPECT_TRUE(cave.vizuCcr && cave.vizuDpv);
    // The left side is already a join, so grants can be added one after another. The higher level
    // replaces full, and the stage count rises from 1 to 99.
    const CertGrant tech = cave.unite(grantOf("techVizu"));
    EXPECT_EQ(tech.vizu, VizuLevel::technical);
    EXPECT_EQ(tech.vizuStages, 99);
}

TEST(CertGrant, LevelLookupIsExact) {
    // The checks below index into the table and read its two ends, so a wrong size stops the test
    // here. The name ids 1434 to 1464 also span exactly 31 numbers, one for each row.
    ASSERT_EQ(CertificationRules::levels().size(), 31u);
    // Addresses are compared: the lookup returns a pointer into the table itself, not to a copy.
    EXPECT_EQ(CertificationRules::level("ow"), &CertificationRules::levels()[1]);
    // A wrong case, an empty key and "none" all give null, so callers have to check the pointer
    // before using it.
    for (const char* key : {"OW", "", "none"}) {
        EXPECT_EQ(CertificationRules::level(key), nullptr) << key;
    }
    EXPECT_EQ(CertificationRules::levels().front().nameId, 1434);
    EXPECT_EQ(CertificationRules::levels().back().nameId, 1464);
    EXPECT_EQ(fromRawValue<VizuLevel>("technical"), VizuLevel::technical);
    // The levels are compared by rank, and technical must stand above full for a join to pick it.
    EXPECT_GT(rank(VizuLevel::technical), rank(VizuLevel::full));
    EXPECT_FALSE(fromRawValue<VizuLevel>("Technical"));
}

TEST(CertGrant, NamesCarryTheDeepestDepthInTheCurrentUnits) {
    tests::ScopedLanguage en("en");
    {
        // The unit setting is global. The inner block ends this scope before imperial units are
        // set below.
        tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_NE(CertificationRules::level("deep")->name().find("40 m"), std::string::npos);
        EXPECT_NE(CertificationRules::level("ccrAir")->name().find("40 m"), std::string::npos);
        // A level whose name states no depth gives its plain text unchanged.
        EXPECT_EQ(CertificationRules::level("nitrox")->name(), I18n::text(1439));
        EXPECT_EQ(CertificationRules::level("cavern")->name(), I18n::text(1457));
    }
    tests::ScopedUnits imperial(UnitSystem::imperial);
    // The name is composed at the time of the call, so the same row reads differently after the
    // units change. A name stored earlier would still show metres.
    const std::string deep = CertificationRules::level("deep")->name();
    EXPECT_EQ(deep.find("40 m"), std::string::npos) << deep;
    EXPECT_NE(deep.find("ft"), std::string::npos) << deep;
    EXPECT_EQ(CertificationRules::vizuName(VizuLevel::cavern), I18n::text(1516));
    EXPECT_EQ(CertificationRules::vizuName(VizuLevel::technical), I18n::text(1520));
}

} // namespace ostrakel_tests::cert_grant_test_cpp
