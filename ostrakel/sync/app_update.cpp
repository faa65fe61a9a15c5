// The installed version, the latest published one, and how they compare.
#include "ostrakel/sync/app_update.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/http_url.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace ostrakel::AppUpdate {

std::string installedVersion() {
    return std::string(BuildInfo::version);
}

std::string buildNumber() {
    return TREVANOR_BUILD_NUMBER;
}

std::string buildLabel(std::string_view version, std::string_view build) {
    return std::string(version.empty() ? "dev" : version) + " · " +
           std::string(build.empty() ? "local" : build);
}

std::string_view listingAddress() {
    return TREVANOR_RELEASE_LISTING;
}

std::string_view releasesPage() {
    return TREVANOR_RELEASES_PAGE;
}

namespace {

// Plain http is accepted only for a loopback host, and an address carrying user information is
// refused whatever its scheme.
bool trustedAddress(std::string_view address) {
    const auto parsed = HttpUrl::parse(address);
    if (!parsed || parsed->hasUserInfo) {
        return false;
    }
    return parsed->origin.scheme == "https" || HttpUrl::isLoopbackHost(parsed->origin.host);
}

// Splits at the dots and turns each part into a number. Empty parts are skipped, not counted as 0,
// so "1..4" gives 1, 4. A part that is no whole number counts as 0, so "1.2-beta" gives 1, 0.
std::vector<std::int64_t> components(std::string_view version) {
    std::vector<std::int64_t> out;
    std::size_t start = 0;
    // The bound includes the end itself: after "1." the start equals the size, the last part is
    // empty and the loop ends.
    while (start <= version.size()) {
        const auto dot = version.find('.', start);
        const auto end = dot == std::string_view::npos ? version.size() : dot;
        std::string_view part = version.substr(start, end - start);
        if (!part.empty()) {
            // from_chars does not accept a leading plus sign, so it is taken off first.
            if (part.front() == '+') {
                part.remove_prefix(1);
            }
            std::int64_t value = 0;
            const auto* first = part.data();
            const auto* last = part.data() + part.size();
            // from_chars alone would read the 2 of "2-beta" and stop there, so the whole part is
            // checked for digits after an optional minus. A value beyond 64 bits also becomes 0,
            // through ec.
            const bool digitsOnly =
                !part.empty() && (part.front() != '-' || part.size() > 1) &&
                std::all_of(part.begin() + (part.front() == '-' ? 1 : 0), part.end(),
                            [](char c) { return c >= '0' && c <= '9'; });
            const auto [ptr, ec] = std::from_chars(first, last, value);
            out.push_back(digitsOnly && ec == std::errc() && ptr == last ? value : 0);
        }
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return out;
}

} // namespace

std::optional<std::string> versionInListing(std::string_view body, bool desktop) {
    // With exceptions switched off, a malformed body comes back as a discarded value, which the
    // next test catches.
    const auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::nullopt;
    }
    const auto results = doc.find("results");
    if (results == doc.end() || !results->is_array() || results->empty()) {
        return std::nullopt;
    }
    // One entry that is no object refuses the whole listing. This also lets the search below call
    // find on each entry without a type check.
    for (const auto& item : *results) {
        if (!item.is_object()) {
            return std::nullopt;
        }
    }
    const std::string wanted = desktop ? "mac-software" : "software";
    // The first entry is the fallback when none has the wanted kind; among several that match, the
    // first wins.
    const nlohmann::json* chosen = &results->front();
    for (const auto& item : *results) {
        const auto kind = item.find("kind");
        if (kind != item.end() && kind->is_string() && kind->get<std::string>() == wanted) {
            chosen = &item;
            break;
        }
    }
    const auto version = chosen->find("version");
    if (version == chosen->end() || !version->is_string()) {
        return std::nullopt;
    }
    return version->get<std::string>();
}

std::optional<std::string> latestVersion(HttpClient& http, std::string_view address, bool desktop,
                                         bool isolated) {
    if (isolated || address.empty() || !trustedAddress(address)) {
        return std::nullopt;
    }
    HttpRequest request;
    request.url = std::string(address);
    if (desktop) {
        // The parse result can be dereferenced because trustedAddress has already parsed the same
        // address. An address that has a query is extended with "&", one without starts it with
        // "?".
        request.url += HttpUrl::parse(address)->hasQuery ? "&" : "?";
        request.url += "entity=desktopSoftware";
    }
    request.timeout = std::chrono::milliseconds(listingTimeoutMs);
    request.maxReplyBytes = maxListingBytes;
    try {
        const auto reply = http.send(request);
        return versionInListing(reply.body, desktop);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Compares numerically from the left, and the first difference decides, so "1.10" is newer than
// "1.9". The shorter version is filled up with zeros: "1.2" and "1.2.0" are equal, and neither is
// newer.
bool isNewer(std::string_view a, std::string_view b) {
    const auto left = components(a);
    const auto right = components(b);
    const auto count = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto x = i < left.size() ? left[i] : 0;
        const auto y = i < right.size() ? right[i] : 0;
        if (x != y) {
            return x > y;
        }
    }
    return false;
}

std::optional<std::string> statusText(const std::optional<std::string>& latest,
                                      std::string_view installed) {
    if (!latest) {
        return std::nullopt;
    }
    // An installed version ahead of the published one gets the same text as an equal one; only an
    // unknown latest version gives no text.
    if (isNewer(*latest, installed)) {
        return I18n::text(TextId{923}, *latest);
    }
    return I18n::text(TextId{924});
}

} // namespace ostrakel::AppUpdate
