// The canonical JSON text of an AnyJSON value: fixed number, string and key forms, byte-exact.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <string>
#include <string_view>

namespace ostrakel::SyncCoding {

/// The canonical text: no white space; numbers by `canonicalNumber`, string values by `quoted`;
/// object members ordered by `JsonKeyLess`, keys written with only backslash and quote escaped
/// (control characters in keys stay raw). Throws `EncodingError` for a non-finite number,
/// invalid UTF-8 or nesting deeper than `kMaxJsonNesting`.
std::string canonical(const AnyJSON& value);

/// Whole numbers below 9e15 in magnitude as integer digits ("-42", "0" for both zeros); other
/// magnitudes from 0.001 to below 1e7 as the shortest positional decimal ("0.5"); everything
/// else as mantissa "E" exponent ("1.0E-4", "1.2345678900000001E7"). Throws `EncodingError`
/// for a non-finite number.
std::string canonicalNumber(double value);

/// The text as a canonical JSON string literal, quotes included: the short escapes \b \t \n \f
/// \r \" \\, "\u00xx" (lower-case) for other control characters, everything else unescaped.
/// Throws `EncodingError` for invalid UTF-8.
std::string quoted(std::string_view text);

/// SHA-256 of the UTF-8 canonical text, 64 lower-case hexadecimal digits. Never throws: a value
/// that `canonical` refuses hashes as the digest of zero bytes, like `hash`.
std::string canonicalHash(const AnyJSON& value);

} // namespace ostrakel::SyncCoding
