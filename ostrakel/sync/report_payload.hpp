// The problem report sent to the account server, with personal data removed.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::ReportPayload {

inline constexpr std::string_view schema = "trevanor-report-payload/1";

/// The members of an encoded plan copied into the payload, in this order. "previous" (the
/// previous dive, as the plan codec names it) is carried because it changes the calculation
/// being reported and holds no personal data.
inline constexpr std::array<std::string_view, 6> planInputKeys = {"settings", "levels", "cylinders",
                                                                  "env",      "vizu",   "previous"};

/// Object keys removed wherever they occur, compared after lower-casing the key.
inline constexpr std::array<std::string_view, 24> sensitiveKeys = {"name",
                                                                   "email",
                                                                   "e-mail",
                                                                   "phone",
                                                                   "note",
                                                                   "notes",
                                                                   "password",
                                                                   "token",
                                                                   "secret",
                                                                   "key",
                                                                   "apikey",
                                                                   "api_key",
                                                                   "author",
                                                                   "authorname",
                                                                   "author_name",
                                                                   "undersuitname",
                                                                   "undersuit_name",
                                                                   "emergencycontact",
                                                                   "emergency_contact",
                                                                   "fullname",
                                                                   "full_name",
                                                                   "birthdate",
                                                                   "birth_date",
                                                                   "medical"};

bool isSensitiveKey(std::string_view key);

/// Members that say where the diver is or dives (a cave entrance's position fix and any
/// coordinate); no report carries them.
inline constexpr std::array<std::string_view, 7> locationKeys = {
    "fix", "latitude", "longitude", "lat", "lon", "lng", "coordinates"};

bool isLocationKey(std::string_view key);

/// The value without any object member whose whole key, lower-cased, is a sensitive or a
/// location key, at
/// any depth; arrays keep their order and length; texts are not inspected. Anything nested
/// deeper than `kMaxJsonNesting` is dropped (null) rather than sent unchecked.
AnyJSON scrub(const AnyJSON& value);

/// For an encoded plan object: its `planInputKeys` members that it has, each scrubbed;
/// nothing when there is no plan or it is not an object.
std::optional<AnyJSON> planInputs(const std::optional<AnyJSON>& plan);

/// For a settings object: {"model", "gf", "water", "units", "rmv"}, each null when the
/// settings lack it. "model" is the text, or the "type" of a model object; "rmv" only a finite
/// number. Values are scrubbed like the rest of the payload. Nothing when the settings are not
/// an object.
std::optional<AnyJSON> settingsLine(const std::optional<AnyJSON>& settings);

/// The payload object: schema, versions (40 characters at most), platform (32), the plan's
/// inputs and scrubbed result, and the settings summary; absent parts are "" or null.
/// `plan` and `result` are the plan and result records as their codecs encode them.
AnyJSON build(const std::optional<std::string>& appVersion,
              const std::optional<std::string>& engineVersion,
              const std::optional<std::string>& platform, const std::optional<AnyJSON>& plan,
              const std::optional<AnyJSON>& result, const std::optional<AnyJSON>& settings);

/// The request body: the user's texts and the versions unchanged, and "payload" only when
/// one is given.
AnyJSON reportBody(const std::string& text, const std::string& expected, const std::string& got,
                   const std::string& platform, const std::string& appVersion,
                   const std::string& engineVersion, const std::optional<AnyJSON>& payload);

/// Pretty-printed JSON, two spaces per level, the keys of every object in the sorted order of
/// `JsonKeyLess`, whole numbers below 9e15 without a fraction. "" when the value holds a
/// non-finite number, a text that is not valid UTF-8 or nesting deeper than `kMaxJsonNesting`.
std::string serialize(const AnyJSON& value);

} // namespace ostrakel::ReportPayload
