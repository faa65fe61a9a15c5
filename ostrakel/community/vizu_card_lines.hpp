// Ready-made display lines of a community cave card in the current language and unit system.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_card_summary.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::VizuCards {

/// The licence and attribution page of OpenStreetMap, linked beside the attribution.
inline constexpr std::string_view osmCopyrightUrl = "https://www.openstreetmap.org/copyright";

std::string statusName(VizuCardStatus status);
std::string entryName(VizuEntryType type);
std::string kindName(VizuCardPointKind kind);
std::string sourceTypeName(VizuSourceType type);
/// With the halocline's depth when the water is halocline and the depth is known.
std::string waterName(const VizuCard& card);
/// The status name, and the verifier for a verified card whose verifier is not blank.
std::string statusLine(const VizuCard& card);
std::string confirmedLine(const VizuCard& card);
/// (label, value) in display order; rows without a value are left out.
std::vector<std::pair<std::string, std::string>> factRows(const VizuCard& card);
/// By distance, equal distances in card order.
std::vector<std::string> pointLines(const VizuCard& card);
std::vector<std::string> sumpLines(const VizuCard& card);
std::string sourceLine(const VizuCardSource& source);
/// The OpenStreetMap credit when the place came from there or the card carries an attribution.
std::optional<std::string> attributionLine(const VizuCard& card);
std::optional<std::string> attributionLine(const VizuCardSummary& summary);
/// None without named or anonymous contributors.
std::optional<std::string> contributorsLine(const VizuCard& card);

} // namespace ostrakel::VizuCards
