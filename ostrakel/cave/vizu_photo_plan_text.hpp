// The text table of plans made from a photo of a cave map.
#pragma once

#include "ostrakel/text/vizu_keyed_table.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuPhotoPlan::Text {

/// The keyed table "vizu-photo-plan-text", loaded once on first use; a missing resource
/// renders every key as itself.
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
template <class... A> std::string text(std::string_view key, const A&... args) {
    return table()(key, args...);
}
template <class... A>
std::string textIn(std::string_view language, std::string_view key, const A&... args) {
    return table().textIn(language, key, args...);
}

} // namespace ostrakel::VizuPhotoPlan::Text
