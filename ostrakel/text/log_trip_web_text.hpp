// The keyed text table of the trip screens.
#pragma once

#include "ostrakel/text/keyed_text.hpp"

#include <string>
#include <vector>

namespace ostrakel::LogTripWebText {

/// Resource "log-trip-web-text.json", read once; a missing or unreadable resource gives an empty
/// table, in which every key renders as itself.
const VizuKeyedTable& table();

/// The resource's "keys" list; empty when it is not a list of texts.
const std::vector<std::string>& keys();

/// The text of a key in the current interface language (then English, then Russian, then the
/// key itself), placeholders filled.
inline constexpr KeyedText<table> text{};
/// The same in the given language.
inline constexpr KeyedTextIn<table> textIn{};

} // namespace ostrakel::LogTripWebText
