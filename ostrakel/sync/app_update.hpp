// The installed version, the latest published one, and how they compare.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class HttpClient;

namespace AppUpdate {

/// The installed version ("1.2").
std::string installedVersion();
/// The build number given when the build was configured; empty when none was.
std::string buildNumber();
/// The version, " · " and the build number ("local" when none): "1.2 · 57".
std::string buildLabel(std::string_view version, std::string_view build);

/// The release listing configured with the build; empty when the build has none.
std::string_view listingAddress();
/// The maker's releases page configured with the build; empty when the build has none.
std::string_view releasesPage();

/// How long the listing may take to answer, and the largest listing read.
inline constexpr int listingTimeoutMs = 15'000;
inline constexpr std::size_t maxListingBytes = 256u * 1024u;

/// The latest published version from the listing at `address` (a JSON object whose "results"
/// are objects with "kind" and "version"; the first of kind "mac-software" for the desktop
/// listing, "software" otherwise, else the first). None, without a request, when the address
/// is empty, not https (http only for loopback) or the build is isolated; none for any failure.
std::optional<std::string> latestVersion(HttpClient& http, std::string_view address, bool desktop,
                                         bool isolated);
/// The version of a listing reply body; none when it does not hold one.
std::optional<std::string> versionInListing(std::string_view body, bool desktop);

/// `a` is strictly newer than `b`: dot-separated whole numbers compared in turn (missing and
/// unreadable parts count as 0).
bool isNewer(std::string_view a, std::string_view b);
/// Catalogue text 923 with the latest version when it is newer, else 924; none without a
/// latest version.
std::optional<std::string> statusText(const std::optional<std::string>& latest,
                                      std::string_view installed);

} // namespace AppUpdate

} // namespace ostrakel
