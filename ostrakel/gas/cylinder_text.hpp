// The cylinder text table, material and gas wording, and dry-suit undersuit kinds.
#pragma once

#include "ostrakel/physics/cylinder_body.hpp"
#include "ostrakel/text/keyed_text.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

namespace Cylinders {

/// Every cylinder, buoyancy and weighting text, from the resource "cylinders-text"; loaded
/// once on first use. A missing or unreadable resource gives an empty table.
const VizuKeyedTable& table();

/// The text of `key` in the current interface language, "{n}" filled from `args`; a key no
/// language holds renders as itself.
inline constexpr KeyedText<table> text{};
/// The same in a given language.
inline constexpr KeyedTextIn<table> textIn{};
/// The key list the table declares.
const std::vector<std::string>& textKeys();

/// "Air" exactly becomes the text "AIR"; any other name comes back unchanged.
std::string gasShown(std::string_view gasName);
/// The text "STEEL" or "ALU".
std::string materialText(CylinderMaterial material);

} // namespace Cylinders

namespace Undersuit {

inline constexpr std::array<std::string_view, 5> kinds = {"thin", "medium", "warm", "veryWarm",
                                                          "custom"};

/// The text key of a kind; "UNDER_CUSTOM" for "custom" and for any text outside `kinds`.
std::string_view key(std::string_view kind);
/// Nothing for an absent or unknown kind; the kind's text; for "custom" the trimmed name, or
/// nothing when that is absent or blank.
std::optional<std::string> label(const std::optional<std::string>& kind,
                                 const std::optional<std::string>& name);

} // namespace Undersuit

} // namespace ostrakel
