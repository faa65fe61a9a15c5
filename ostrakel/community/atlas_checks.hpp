// The rules a contribution is judged by before it is sent, on its JSON form and a context of
// what is known about the cave, its files and the date.
#pragma once

#include "ostrakel/community/atlas_check.hpp"
#include "ostrakel/util/any_json.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::AtlasChecks {

inline constexpr std::array<std::string_view, 5> kinds{"text", "photo", "map", "third-party-plan",
                                                       "correction"};
inline constexpr std::array<std::string_view, 2> bases{"observation", "third-party"};
inline constexpr std::array<std::string_view, 5> licences{"CC0-1.0", "CC-BY-4.0", "CC-BY-SA-4.0",
                                                          "permission-granted", "link-only"};
inline constexpr std::array<std::string_view, 3> openLicences{"CC0-1.0", "CC-BY-4.0",
                                                              "CC-BY-SA-4.0"};
inline constexpr std::array<std::string_view, 3> methods{"survey", "gauge", "estimate"};
inline constexpr std::array<std::string_view, 3> numericFields{"depthM", "lengthM", "connectsTo"};
inline constexpr std::array<std::string_view, 9> topics{"history",    "geology",    "hydrology",
                                                        "protection", "location",   "identity",
                                                        "biology",    "conditions", "access"};
inline constexpr std::array<std::string_view, 4> material{
    "contradicts_accepted", "depth_exceeds_known", "unknown_connection", "stale_base"};
inline constexpr std::array<std::string_view, 3> reviewRoles{"reviewer", "qualified_reviewer",
                                                             "admin"};
inline constexpr std::array<std::string_view, 1> rightsBlocked{"vizu-orda"};
inline constexpr std::int64_t maxAttachments = 10;
inline constexpr std::int64_t maxBody = 20000;
inline constexpr std::int64_t maxTitle = 200;
inline constexpr std::int64_t maxPublicName = 80;
inline constexpr double maxDepthM = 400;
inline constexpr double maxLengthM = 50000;
inline constexpr double ft = 0.3048;

/// The largest size of each accepted attachment type, in bytes.
const std::map<std::string, double, std::less<>>& mimeLimits();
/// The 28 codes with their severities.
const std::map<std::string, std::string, std::less<>>& severity();

/// Every finding, once per code and ref, sorted by code and then by ref. Members missing or of
/// the wrong kind in either object count as absent; never throws, also for texts the patterns
/// cannot search in time (they count as not matching).
std::vector<AtlasCheck> run(const AnyJSON::Object& contribution, const AnyJSON::Object& context);

// The value functions the rules and the reviewer's test use.
std::string pyStr(const AnyJSON* value);
/// Unicode scalars.
std::int64_t pyLen(std::string_view text);
bool truthy(const AnyJSON* value);
std::optional<std::string> validDate(const AnyJSON* value);
/// Decimal digits of any script read as ASCII, then the whole text as a number.
std::optional<double> digits(std::string_view text);
bool hasCoordinates(std::string_view text);
std::optional<double> toMetres(const AnyJSON* value, const AnyJSON* unit);
/// Without Unicode white space and line breaks at either end.
std::string_view trimmed(std::string_view text);
/// Compatibility-decomposed, marks removed, lower-cased, word runs joined by single spaces.
std::string fold(std::string_view text);

} // namespace ostrakel::AtlasChecks
