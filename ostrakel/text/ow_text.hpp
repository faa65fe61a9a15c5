// The keyed text table of the open-water plan texts (bailout exits, no-stop gas lines, slate
// notes).
#pragma once

#include "ostrakel/text/keyed_text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::OwText {

/// Resource "ow-fix-text.json", read once; an unreadable resource gives an empty table, in which
/// every key renders as itself.
const VizuKeyedTable& table();
/// The resource's "keys" list, empty when it has none.
const std::vector<std::string>& keys();

/// The text of `key` in the current interface language, placeholders filled.
inline constexpr KeyedText<table> text{};
/// The same in the given language.
inline constexpr KeyedTextIn<table> textIn{};

} // namespace ostrakel::OwText
