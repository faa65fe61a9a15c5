// The value tests every atlas layer reader shares: JSON value kinds, dates, closed objects,
// string lists and coordinate-like texts.
#pragma once

#include "ostrakel/atlas/vizu_atlas_error.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// Tests on parsed JSON values. A null pointer stands for "no value" (a key the object lacks),
/// which is not the same as JSON null.
namespace AtlasJSON {

/// Most values a layer may hold: a node each, so memory stays a few times the text.
inline constexpr std::size_t maxValues = 4'000'000;
/// The parsed value of `text`, top-level fragments allowed, or none when the text is not JSON
/// (or nests deeper or holds more values than the readers accept). Never throws.
std::optional<nlohmann::json> parse(std::string_view text);
/// As `parse`, but a text of more values than the readers accept throws `VizuAtlasError`
/// "too-large", so that the diver hears why a file within the byte cap is refused.
std::optional<nlohmann::json> parseLayer(std::string_view text);
/// The member `key` of an object, or no value (also when `value` is not an object).
const nlohmann::json* member(const nlohmann::json* value, std::string_view key);

std::optional<std::string> str(const nlohmann::json* value);
/// As `str`, and none for the empty string.
std::optional<std::string> nonEmpty(const nlohmann::json* value);
bool isNull(const nlohmann::json* value);
bool isBool(const nlohmann::json* value);
/// The flag of a JSON boolean; none for everything else, 0 and 1 included.
std::optional<bool> boolean(const nlohmann::json* value);
/// A number (never a boolean) without fraction within the signed 64-bit range: 3 and 3.0 give
/// 3; 3.5, 1e19, true and "3" give none.
std::optional<std::int64_t> integer(const nlohmann::json* value);
/// The JSON string literal of `text`; other control characters as "\u00xx", everything else
/// (the solidus and non-ASCII included) unchanged.
std::string quote(std::string_view text);

} // namespace AtlasJSON

namespace JSText {
/// The 25 white-space code points as one bracketed pattern class.
inline constexpr std::string_view whitespaceClass =
    "[\\u0009-\\u000D\\u0020\\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000"
    "\\uFEFF]";
bool isWhitespace(char32_t c);
/// True when `pattern` covers the whole text. A text the pattern cannot decide within the
/// match step limit does not match.
bool whole(std::string_view pattern, std::string_view text);
/// `text` without white space at its start and end.
std::string trim(std::string_view text);
} // namespace JSText

namespace VizuAtlas {

bool validDay(std::int64_t year, std::int64_t month, std::int64_t day);
/// A string "YYYY-MM-DD" naming a real calendar day.
bool isDate(const nlohmann::json* value);
bool isDate(std::string_view text);
/// A string "YYYY-MM-DDTHH:MM:SS[.fraction]Z" naming a real moment.
bool isUtcDateTime(const nlohmann::json* value);
bool isUtcDateTime(std::string_view text);
/// A year, a year and month, or a full date; not tested against the calendar.
bool isPartialDate(std::string_view text);
/// Degrees, decimal degrees with four or more decimals, or minutes anywhere in the text. A text
/// too costly to decide counts as coordinate-like, so it is refused rather than shipped.
bool looksLikeCoordinate(std::string_view text);
/// A pair of decimal degrees, a hemisphere and a decimal degree, or degrees and minutes.
bool looksLikePosition(std::string_view text);
/// The number of Unicode scalars of valid UTF-8 text.
std::size_t scalarCount(std::string_view text);

/// An error with `code` and `message` (the code when the message is empty).
VizuAtlasError fail(std::string code, std::string message);
/// The text form of an object's "id" ("?" when there is none), for messages.
std::string label(const nlohmann::json* value);

/// The closed object check under `code`: an object, every required key present (null counts),
/// no key outside both lists. Throws the first fault as path + ": not an object", ": missing "
/// + key or ": unexpected " + key.
const nlohmann::json& closedIn(std::string_view code, const nlohmann::json* value,
                               std::initializer_list<std::string_view> required,
                               std::initializer_list<std::string_view> optional,
                               const std::string& path);
/// The catalogue's closed object check ("invalid-catalog").
const nlohmann::json& closed(const nlohmann::json* value,
                             std::initializer_list<std::string_view> required,
                             std::initializer_list<std::string_view> optional,
                             const std::string& path);
/// An array of distinct non-empty strings (at least one when `nonEmpty`); throws
/// "invalid-catalog" path + ": not a list of strings", ": empty" or ": repeated".
std::vector<std::string> strList(const nlohmann::json* value, const std::string& path,
                                 bool nonEmpty);
/// A non-empty string that does not look like a coordinate; throws `code` path + ": text" or
/// path + ": text looks like a coordinate".
void proseCheck(std::string_view code, const nlohmann::json* value, const std::string& path);
/// True when the whole text is a lower-case identifier "[a-z0-9][a-z0-9-]*".
bool isAtlasId(std::string_view text);
/// `text` without one leading U+FEFF.
std::string_view dropBom(std::string_view text);

} // namespace VizuAtlas

} // namespace ostrakel
