// Joining the diver's cards into capabilities, the per-unit ratings and the gas limits.
#include "ostrakel/cert/cert_capabilities.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_capabilities_test_cpp {

using namespace ostrakel;

namespace {

// Joins several cards into one set of capabilities and queries the result. Cards are built from a
// text or an override and passed to CertificationRules::capabilities with this fixed time, so that
// expiry does not depend on the clock. The tests follow which cards count, how rebreather ratings
// apply to named units, what gas limits follow, and how a restriction on one card gives way to
// another card without it.
const Date now = Date::fromSecondsSince1970(1'800'000'000);

DiverCertification card(std::string level, CertificationAgency agency = CertificationAgency::padi) {
    DiverCertification c;
    c.agency = agency;
    c.level = std::move(level);
    return c;
}

// Names the level by its key, so the result does not depend on how a card text is read.
DiverCertification byOverride(std::string key) {
    DiverCertification c;
    c.levelOverride = std::move(key);
    return c;
}

DiverCertification expired(DiverCertification c) {
    // One day of 86400 s before now. The epochs differ in name only here, since the shift is
    // applied to a stored value and not converted.
    c.expirationDate = Date{now.secondsSince2001 - 86400};
    return c;
}

CertificationCapabilities caps(const std::vector<DiverCertification>& cards, bool switchOn = true) {
    return CertificationRules::capabilities(cards, now, switchOn);
}

} // namespace

TEST(CertCapabilities, NoCards) {
    const auto c = caps({});
    EXPECT_EQ(c.grant, CertGrant{});
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(c.hasCards());
    // No value means there are no limits to apply, which differs from a limit of zero.
    EXPECT_FALSE(c.gasLimits(false, std::nullopt));
    EXPECT_FALSE(c.gasLimits(true, std::nullopt));
}

TEST(CertCapabilities, ExpiredCardsFollowTheSwitch) {
    const std::vector cards{card("Open Water"), expired(card("Advanced Open Water"))};
    // With the switch on, the lapsed card is left out of the grant and the count but listed in
    // expired, so depth stays at the 18 m of Open Water. With it off, the card counts like any
    // other: 30 m, two cards, an empty list.
    const auto on = caps(cards, true);
    EXPECT_EQ(on.grant.depthM, 18);
    EXPECT_EQ(on.cardCount, 1);
    ASSERT_EQ(on.expired.size(), 1u);
    EXPECT_EQ(on.expired.front().level, "Advanced Open Water");
    const auto off = caps(cards, false);
    EXPECT_EQ(off.grant.depthM, 30);
    EXPECT_EQ(off.cardCount, 2);
    EXPECT_TRUE(off.expired.empty());

    DiverCertification accepted = expired(card("Advanced Open Water"));
    // Acceptance on the card itself outweighs the expiry although the switch is on.
    accepted.expiredAccepted = true;
    EXPECT_EQ(caps({accepted}).grant.depthM, 30);

    DiverCertification today = card("Advanced Open Water");
    // A card that expires at this very moment still counts.
    today.expirationDate = now;
    EXPECT_EQ(caps({today}).cardCount, 1);
}

TEST(CertCapabilities, IgnoredAndUnrecognisedCards) {
    DiverCertification ignored = expired(card("Trimix"));
    // "none" is applied before expiry: the card is neither counted nor listed as expired, and the
    // result equals an empty one.
    ignored.levelOverride = "none";
    const auto c = caps({ignored});
    EXPECT_EQ(c, CertificationCapabilities{});

    const auto unknown = caps({card("Zqx")});
    // An unreadable card is still counted and its reading kept, so it can be shown to the diver,
    // but alone it does not make the capabilities active.
    EXPECT_EQ(unknown.cardCount, 1);
    EXPECT_EQ(unknown.unrecognized.size(), 1u);
    EXPECT_EQ(unknown.readings.size(), 1u);
    EXPECT_FALSE(unknown.active());
}

TEST(CertCapabilities, RatingsByUnit) {
    DiverCertification jj = byOverride("ccrNormoxic");
    // The override sets the level while the unit is still taken from the text. This rating
    // therefore holds for "jj" only, and the one without a unit holds for every unit: "jj" gets
    // the deeper of 60 and 40 m, "revo" just 40 m.
    jj.level = "JJ";
    DiverCertification any = byOverride("ccrAir");
    const auto c = caps({jj, any});
    EXPECT_EQ(c.ratings("jj").size(), 2u);
    EXPECT_EQ(c.ccrDepth("jj"), 60);
    EXPECT_EQ(c.ccrDepth("revo"), 40);
    EXPECT_EQ(c.ccrDiluent("revo"), HeliumAllowance::none);
    EXPECT_EQ(c.ccrUnits(), std::vector<std::string>{"jj"});
    EXPECT_EQ(c.grant.ccrDepthM, 60);
    // A fraction here, but a percentage in the rating's own field below.
    EXPECT_DOUBLE_EQ(c.ccrMinDiluentO2(std::nullopt), 0.18);
    EXPECT_EQ(c.ccr.front().minDilO2Pct, 18);
    EXPECT_TRUE(c.ccrDeco("revo"));
}

TEST(CertCapabilities, GasLimits) {
    struct Case {
        const char* name;
        std::string key;
        bool ccr;
        CertGasLimits expected;
    };
    // The "ow" rows differ only in the circuit: on a rebreather the third value rises from 0.21 to
    // 1.0 and the fourth changes from 0 to none, while the depth stays at 18 m.
    const Case cases[] = {
        {"tec40 oc", "tec40", false, {40.0, false, 0.5, 1, false}},
        {"trimix oc", "trimix", false, {100.0, true, 1.0, std::nullopt, false}},
        {"ow oc", "ow", false, {18.0, false, 0.21, 0, false}},
        {"ow on a rebreather", "ow", true, {18.0, false, 1.0, std::nullopt, false}},
        {"ccrTrimix", "ccrTrimix", true, {100.0, true, 1.0, std::nullopt, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(caps({byOverride(c.key)}).gasLimits(c.ccr, std::nullopt), c.expected) << c.name;
    }
}

TEST(CertCapabilities, CardByCardLimits) {
    const DiverCertification capped = card("Helitrox", CertificationAgency::tdi);
    EXPECT_EQ(caps({capped}).heliumMaxPct(), 35);
    EXPECT_EQ(caps({capped}).heliumMinO2Pct(), 21);
    // A cap belongs to its card. Once another card allows helium without a cap, the joined result
    // has none; the stage-drop bar and the cave depth cap below give way in the same manner.
    EXPECT_FALSE(caps({capped, byOverride("trimix")}).heliumMaxPct());

    const DiverCertification tdiFull = card("Full Cave Diver", CertificationAgency::tdi);
    EXPECT_TRUE(caps({tdiFull}).vizuStageDropBarred());
    EXPECT_FALSE(caps({tdiFull, byOverride("techVizu")}).vizuStageDropBarred());
    EXPECT_EQ(caps({tdiFull}).vizuDepthCap(false), 40.0);
    EXPECT_FALSE(caps({tdiFull, byOverride("fullVizu")}).vizuDepthCap(false));

    const DiverCertification caveCcr = card("Full Cave CCR", CertificationAgency::tdi);
    EXPECT_EQ(caps({caveCcr}).vizuDepthCap(true), 45.0);
    EXPECT_EQ(caps({caveCcr}).vizuCcrMinSac(), 30.0);
}

} // namespace ostrakel_tests::cert_capabilities_test_cpp
