// Which map addresses may be fetched, and the bounded download of one map file.
#include "ostrakel/atlas/vizu_atlas_map_fetch.hpp"

#include "ostrakel/atlas/vizu_atlas_map_uri_internal.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/sha256.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace ostrakel::VizuAtlasMap {

namespace {

// Decides which map addresses may be requested and downloads one file under those rules. The
// download checks its first address, then loops: a redirect target is resolved against the current
// address and must pass the redirect check before it is requested, while a successful body is
// limited in size, recognised by its leading bytes and hashed. Failures come back as values, but a
// cancellation is thrown. Host rules work on the lower-cased host without trailing dots, and
// nothing is kept between calls.
constexpr std::array<std::string_view, 5> imageExt{"png", "jpg", "jpeg", "gif", "webp"};

// Changes A to Z alone, so the result does not depend on the locale and the bytes of UTF-8 text
// stay as they are.
std::string asciiLower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// A host may be written with a final dot; without this step "localhost." would not equal
// "localhost" in the name checks.
std::string bareHost(std::string_view host) {
    std::string out = asciiLower(host);
    while (!out.empty() && out.back() == '.') {
        out.pop_back();
    }
    return out;
}

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Called for statuses that are neither a success nor a redirect to follow, so 304 and 400 also end
// up as notFound.
Reason reasonOfStatus(int status) {
    if (status == 401 || status == 403 || status == 451) {
        return Reason::forbidden;
    }
    return status >= 500 ? Reason::server : Reason::notFound;
}

} // namespace

NetError::NetError(Reason reason)
    : Error("map download failed: " + std::string(rawValue(reason))), reason_(reason) {}

std::optional<std::string> extOf(std::string_view url) {
    const auto uri = detail::parseMapUri(url);
    if (!uri) {
        return std::nullopt;
    }
    const auto dot = uri->path.rfind('.');
    // The last dot must lie in the last path segment with something after it: "/v1.2/map" and
    // "/map." give nothing, "/map.PDF" gives "pdf".
    if (dot == std::string::npos || uri->path.find('/', dot) != std::string::npos ||
        dot + 1 == uri->path.size()) {
        return std::nullopt;
    }
    return asciiLower(std::string_view(uri->path).substr(dot + 1));
}

std::optional<std::string> fileUrl(const std::optional<std::string>& direct,
                                   const std::optional<std::string>& landing) {
    for (const auto* candidate : {&direct, &landing}) {
        if (!*candidate) {
            continue;
        }
        // A direct address with another extension, such as "html", is passed over, so the landing
        // address still gets its turn.
        const auto ext = extOf(**candidate);
        if (ext && (*ext == "pdf" || std::ranges::find(imageExt, *ext) != imageExt.end())) {
            return **candidate;
        }
    }
    return std::nullopt;
}

int pageFromAnchor(const std::optional<std::string>& anchor) {
    std::optional<Patterns::Match> match;
    try {
        match =
            Patterns::firstMatch(R"((?i)\bPDF\s*(?:page|p\.?)\s*(\d{1,3}))", anchor.value_or(""));
    } catch (const PatternTimeoutError&) {
        return 1;
    }
    if (!match || match->groups.size() < 2) {
        return 1;
    }
    const std::string& digits = match->groups[1];
    int page = 0;
    const auto* end = digits.data() + digits.size();
    if (std::from_chars(digits.data(), end, page).ptr != end) {
        return 1; // digits of another script match the pattern but do not read
    }
    // "PDF page 12" gives 12, "PDF p. 350" is cut to 200 and "PDF p. 0" is raised to 1.
    return std::clamp(page, 1, maxPages);
}

std::optional<Reason> urlProblem(std::string_view url) {
    const auto uri = detail::parseMapUri(url);
    if (!uri || !uri->scheme || asciiLower(*uri->scheme) != "https" || uri->userInfo) {
        return Reason::badUrl;
    }
    // A missing or empty port stands for the default of https and passes; a written one must be
    // 443.
    if (uri->port && !uri->port->empty() && detail::mapUriPort(*uri) != 443) {
        return Reason::badUrl;
    }
    if (!uri->hasAuthority || uri->host.empty()) {
        return Reason::badUrl;
    }
    const std::string host = bareHost(uri->host);
    // A colon or an opening bracket marks an IPv6 literal, which is not a named host.
    if (host.empty() || host.find(':') != std::string::npos || host.starts_with('[')) {
        return Reason::badUrl;
    }
    // Digits and dots alone are a numeric IPv4 address, also in short forms such as "127.1".
    if (std::ranges::all_of(host, [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) {
        return Reason::badUrl;
    }
    if (host == "localhost") {
        return Reason::badUrl;
    }
    for (const std::string_view local : {".localhost", ".local", ".internal", ".lan"}) {
        if (host.ends_with(local)) {
            return Reason::badUrl;
        }
    }
    // A single label such as "printer" is a local name.
    if (host.find('.') == std::string::npos) {
        return Reason::badUrl;
    }
    return std::nullopt;
}

std::string registrable(std::string_view host) {
    const std::string bare = bareHost(host);
    // The labels are views into `bare`, which must therefore outlive them; the result is built as
    // a new string. "A.b.C." gives "b.c", and empty labels from doubled dots are skipped.
    std::vector<std::string_view> labels;
    std::string_view rest = bare;
    while (!rest.empty()) {
        const auto dot = rest.find('.');
        const auto label = rest.substr(0, dot);
        if (!label.empty()) {
            labels.push_back(label);
        }
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    if (labels.empty()) {
        return {};
    }
    if (labels.size() == 1) {
        return std::string(labels.front());
    }
    return std::string(labels[labels.size() - 2]) + "." + std::string(labels.back());
}

bool redirectOk(std::string_view from, std::string_view to) {
    // The target must meet every rule for a first address, so a redirect cannot lead to plain http
    // or a local name even within the same domain.
    if (urlProblem(to)) {
        return false;
    }
    const auto a = detail::parseMapUri(from);
    const auto b = detail::parseMapUri(to);
    if (!a || !b || a->host.empty() || b->host.empty()) {
        return false;
    }
    return registrable(a->host) == registrable(b->host);
}

std::optional<std::string> resolve(std::string_view base, std::string_view location) {
    const auto reference = detail::parseMapUri(location);
    if (!reference) {
        return std::nullopt;
    }
    // An absolute address does not need the base, which may then even fail to parse; resolving it
    // against itself sends it through the same step as a relative one.
    if (reference->scheme) {
        return detail::resolveMapUri(*reference, *reference).text();
    }
    const auto parsedBase = detail::parseMapUri(base);
    if (!parsedBase || !parsedBase->scheme) {
        return std::nullopt;
    }
    return detail::resolveMapUri(*parsedBase, *reference).text();
}

std::optional<std::string> sniff(std::string_view bytes) {
    // Twelve bytes reach the end of the longest signature, "WEBP" at offsets 8 to 11. A short file
    // gives a shorter head, so the length is tested before single bytes are read.
    const auto head = bytes.substr(0, 12);
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    if (head.size() >= 5 && head.starts_with("%PDF-")) {
        return "pdf";
    }
    if (head.size() >= 8 && at(0) == 0x89 && head.substr(1, 3) == "PNG") {
        return "png";
    }
    if (head.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) {
        return "jpeg";
    }
    if (head.size() >= 6 && head.starts_with("GIF8")) {
        return "gif";
    }
    if (head.size() == 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") {
        return "webp";
    }
    return std::nullopt;
}

std::string sha256(std::string_view bytes) {
    return sha256Hex(bytes);
}

Fetched fetch(const std::string& url, Http& http, const std::function<std::int64_t()>& now,
              const CancellationToken& cancel) {
    if (urlProblem(url)) {
        return FetchedFail{Reason::badUrl, std::nullopt};
    }
    std::string current = url;
    int redirects = 0;
    for (;;) {
        // Checked before each request, so a cancel between two redirects stops the chain.
        cancel.throwIfCancelled();
        Reply reply;
        try {
            reply = http.get(current, cancel);
        } catch (const CancellationError&) {
            // Must come before the catch-all, which would report the cancel as offline.
            throw;
        } catch (const NetError& error) {
            return FetchedFail{error.reason(), std::nullopt};
        } catch (...) {
            return FetchedFail{Reason::offline, std::nullopt};
        }
        const int status = reply.status;
        if (status >= 200 && status <= 299) {
            // Refuses a declared oversize before the body is read. An unknown length is negative
            // and passes, so the limit is also given to the body reader and checked on the bytes
            // received.
            if (reply.contentLength > maxBytes) {
                return FetchedFail{Reason::tooLarge, status};
            }
            if (!reply.body) {
                return FetchedFail{Reason::server, status};
            }
            std::optional<std::string> bytes;
            try {
                bytes = reply.body(maxBytes);
            } catch (const CancellationError&) {
                throw;
            } catch (...) {
                return FetchedFail{Reason::offline, std::nullopt};
            }
            if (!bytes || static_cast<std::int64_t>(bytes->size()) > maxBytes) {
                return FetchedFail{Reason::tooLarge, status};
            }
            auto kind = sniff(*bytes);
            if (!kind) {
                return FetchedFail{Reason::wrongType, status};
            }
            // The digest must be taken before the bytes are moved into the result, since they
            // cannot be relied on afterwards.
            std::string digest = sha256(*bytes);
            return FetchedOk{std::move(*bytes), std::move(*kind), std::move(digest), current,
                             now()};
        }
        if (isRedirectStatus(status)) {
            if (!reply.location) {
                return FetchedFail{Reason::redirect, status};
            }
            const auto next = resolve(current, *reply.location);
            // Each step is compared with the address before it, and as the domain must be equal
            // each time, it stays the same over the whole chain. With a limit of 3, the fourth
            // redirect fails.
            if (!next || redirects >= maxRedirects || !redirectOk(current, *next)) {
                return FetchedFail{Reason::redirect, status};
            }
            ++redirects;
            current = *next;
            continue;
        }
        return FetchedFail{reasonOfStatus(status), status};
    }
}

} // namespace ostrakel::VizuAtlasMap
