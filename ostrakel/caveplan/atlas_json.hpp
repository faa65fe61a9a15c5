// The atlas JSON helpers: bounded parsing, compact text, whole numbers and lists.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

namespace AtlasJ {

/// Largest atlas JSON text read, deepest nesting and most values accepted; beyond any of them
/// it is not JSON. The values bound the two trees a reply becomes to a few times its text.
inline constexpr std::size_t maxBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t maxDepth = 64;
inline constexpr std::size_t maxValues = 2'000'000;

/// One JSON value, or nothing when the text is not JSON, too large or too deep.
std::optional<AnyJSON> parse(std::string_view text);
/// Compact, sorted keys; "null" when the value cannot be written.
std::string text(const AnyJSON& value);
/// A finite whole number below 9e15 in magnitude; nothing for anything else (digit texts
/// included).
std::optional<std::int64_t> integer(const AnyJSON* value);
/// The text elements of an array, in order; empty for anything else.
std::vector<std::string> strList(const AnyJSON* value);
/// The value as an object, or an empty object.
AnyJSON::Object object(const std::optional<AnyJSON>& value);

} // namespace AtlasJ

} // namespace ostrakel
