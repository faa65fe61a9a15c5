// The route-kind text table of the cave subsystems and the extra cave text table.
#pragma once

#include "ostrakel/text/vizu_keyed_table.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The keyed table "vizu-route-kind-text": route kinds, exits, through-trip and link texts.
/// Loaded once on first use; a missing resource renders every key as itself.
namespace VizuRouteKinds {
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
/// The text of `key` in the current interface language, "{n}" filled from `args`.
template <class... A> std::string text(std::string_view key, const A&... args) {
    return table()(key, args...);
}
} // namespace VizuRouteKinds

/// The keyed table "vizu-extra-text": cave words that belong to no narrower table (entry
/// caches, retired turn rules, what-if and time words).
namespace VizuExtraText {
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
template <class... A> std::string text(std::string_view key, const A&... args) {
    return table()(key, args...);
}
template <class... A>
std::string textIn(std::string_view language, std::string_view key, const A&... args) {
    return table().textIn(language, key, args...);
}
} // namespace VizuExtraText

} // namespace ostrakel
