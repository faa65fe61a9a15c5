// Checks of plans made from community cave cards.
#include "ostrakel/community/vizu_card_plan_checks.hpp"

#include "ostrakel/cave/nav/vizu_rule_presets.hpp"

namespace ostrakel::VizuCards {

namespace {

/// Levels rank in the order they are declared, from cavern to rebreather cave.
int cardLevelRank(VizuRuleLevel level) {
    switch (level) {
    case VizuRuleLevel::cavern:
        return 0;
    case VizuRuleLevel::intro:
        return 1;
    case VizuRuleLevel::fullVizu:
        return 2;
    case VizuRuleLevel::techVizu:
        return 3;
    case VizuRuleLevel::ccrVizu:
        return 4;
    }
    return 0;
}

} // namespace

bool isFromCard(const std::optional<VizuNav>& nav) {
    return nav && nav->profileId.starts_with("card:");
}

std::optional<bool> meetsCertification(const VizuCard& card, std::string_view certVizuName,
                                       bool ccr) {
    if (!card.requiredLevel) {
        return std::nullopt;
    }
    const auto level = VizuRules::levelFromCert(certVizuName, ccr);
    if (!level) {
        return std::nullopt;
    }
    return cardLevelRank(*level) >= cardLevelRank(*card.requiredLevel);
}

} // namespace ostrakel::VizuCards
