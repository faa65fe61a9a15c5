// Conversion of nlohmann values into AnyJSON shared by reading and by the sync coding.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <cstddef>

namespace ostrakel::detail {

/// Reading (`writing` false) throws `DecodingError`; writing also refuses invalid UTF-8 and
/// throws `EncodingError`, as writing the value out as text and reading it back would.
AnyJSON anyJsonFrom(const nlohmann::json& json, bool writing, std::size_t depth);

} // namespace ostrakel::detail
