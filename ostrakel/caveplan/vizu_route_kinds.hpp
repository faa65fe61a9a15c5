// The route-kind text table of the cave subsystems and the extra cave text table.
#pragma once

#include "ostrakel/caveplan/vizu_route_kind.hpp"
#include "ostrakel/text/keyed_text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct VizuPlan;

/// The keyed table "vizu-route-kind-text": route kinds, exits, through-trip and link texts.
/// Loaded once on first use; a missing resource renders every key as itself.
namespace VizuRouteKinds {
/// The table's resource, by which a warning keeps its key.
inline constexpr std::string_view tableName = "vizu-route-kind-text";
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
/// The text of `key` in the current interface language, "{n}" filled from `args`.
inline constexpr KeyedText<table> text{};
/// The kind's name and the one line that explains it.
std::string name(VizuRouteKind kind);
std::string hint(VizuRouteKind kind);
/// The kinds the plan may choose: only out and back with an atlas route, else all three.
std::vector<VizuRouteKind> choices(const VizuPlan& plan);
} // namespace VizuRouteKinds

/// The keyed table "vizu-extra-text": cave words that belong to no narrower table (entry
/// caches, retired turn rules, what-if and time words).
namespace VizuExtraText {
inline constexpr std::string_view tableName = "vizu-extra-text";
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
inline constexpr KeyedText<table> text{};
inline constexpr KeyedTextIn<table> textIn{};
} // namespace VizuExtraText

/// The keyed table "vizu-inventory-text": the cave inventory and checklist words.
namespace VizuInventoryText {
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
inline constexpr KeyedText<table> text{};
} // namespace VizuInventoryText

} // namespace ostrakel
