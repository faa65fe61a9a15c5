// What a plan made from a community cave card is checked for: where it came from, and whether
// the diver's certification reaches the card's required level.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"

#include <optional>
#include <string_view>

namespace ostrakel::VizuCards {

/// A navigation record planned on a card's cave ("card:" profiles).
bool isFromCard(const std::optional<VizuNav>& nav);

/// Nothing when the card requires no level or the certification names none; else whether the
/// certification's level ranks at or above the required one.
std::optional<bool> meetsCertification(const VizuCard& card, std::string_view certVizuName,
                                       bool ccr);

} // namespace ostrakel::VizuCards
