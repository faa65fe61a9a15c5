// A quick reader of the well-formed JSON the store writes, for the common case only: anything it
// is unsure of is left to the bounded library reader.
#pragma once

#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace ostrakel::detail {

/// The tree `parseJson(text, limits)` builds, value kinds included, when the text is plain
/// well-formed JSON within `limits`. Absent for anything else, and wherever the two readers
/// could differ (a repeated name, an integer too long for 64 bits, "-0", a float out of the
/// normal range, a byte-order mark): the caller then asks `parseJson`, which alone decides what
/// the text is and which error it gets. Never throws but `std::bad_alloc`.
std::optional<nlohmann::json> quickParseJson(std::string_view text, const JsonLimits& limits);

/// The store's reading of a text: the quick reader where it is sure, else `parseJson`, with
/// its value or its `JsonReadError`.
nlohmann::json parseStoredJson(std::string_view text, const JsonLimits& limits);

} // namespace ostrakel::detail
