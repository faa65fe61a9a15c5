// Plans made from community cave cards: their origin and the certification check.
#include "ostrakel/community/vizu_card_plan_checks.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_card_plan_checks_test_cpp {

namespace {

using namespace ostrakel;

// Checks two answers about a plan made from a cave card: whether a certificate meets the card's
// required level, and whether the plan came from a card. The first has three outcomes, with an
// empty result for a card without a level or a certificate that says nothing.
TEST(VizuCardPlanChecks, CertificationAgainstTheRequiredLevel) {
    VizuCard card;
    // This passes on an empty optional and would fail on one holding false, so it tells "no
    // answer" from "not met".
    EXPECT_FALSE(VizuCards::meetsCertification(card, "technical", false)) << "no level asked";
    card.requiredLevel = VizuRuleLevel::fullVizu;
    const struct {
        const char* cert;
        bool ccr;
        std::optional<bool> meets;
    } cases[] = {
        {"cavern", false, false},         {"intro", false, false},
        {"apprentice", false, false},     {"full", false, true},
        {"technical", false, true},       {"none", false, std::nullopt},
        {"unknown", false, std::nullopt}, {"cavern", true, true},
        {"none", true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuCards::meetsCertification(card, c.cert, c.ccr), c.meets)
            << c.cert << (c.ccr ? " ccr" : "");
    }
    card.requiredLevel = VizuRuleLevel::ccrVizu;
    EXPECT_EQ(VizuCards::meetsCertification(card, "technical", false), false);
}

TEST(VizuCardPlanChecks, OriginOfThePlan) {
    EXPECT_FALSE(VizuCards::isFromCard(std::nullopt));
    VizuNav nav;
    nav.profileId = "card:abc";
    EXPECT_TRUE(VizuCards::isFromCard(nav));
    // The prefix match is case-sensitive and anchored at the start of the id.
    nav.profileId = "Card:abc";
    EXPECT_FALSE(VizuCards::isFromCard(nav));
    nav.profileId = "profile-card:abc";
    EXPECT_FALSE(VizuCards::isFromCard(nav));
}

} // namespace

} // namespace ostrakel_tests::vizu_card_plan_checks_test_cpp
