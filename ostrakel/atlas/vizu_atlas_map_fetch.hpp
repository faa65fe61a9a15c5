// Which map addresses may be fetched, and the bounded download of one map file.
#pragma once

#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace ostrakel::VizuAtlasMap {

inline constexpr std::int64_t maxBytes = 40'000'000;
inline constexpr int maxPages = 200;
inline constexpr int renderSide = 2048;
inline constexpr std::int64_t maxPixels = 120'000'000;
inline constexpr int minSide = 512;
inline constexpr int maxRedirects = 3;

/// Why a map file is not available.
enum class Reason {
    offline,
    notFound,
    forbidden,
    server,
    tooLarge,
    wrongType,
    redirect,
    tls,
    badUrl,
    noFileLink,
};

/// One reply of the web client. `body` reads the body: the bytes, or nothing when the body is
/// longer than the limit; it may throw.
struct Reply {
    int status = 0;
    std::optional<std::string> location{};
    std::int64_t contentLength = -1; ///< negative when unknown
    std::optional<std::string> contentType{};
    std::function<std::optional<std::string>(std::int64_t limit)> body{};
};

/// Sends one GET and never follows a redirect itself. Safe to call from any thread.
class Http {
public:
    virtual ~Http() = default;
    /// Throws `NetError` for the failures it names, `CancellationError` once `cancel` is
    /// cancelled, anything else for other failures.
    virtual Reply get(const std::string& url, const CancellationToken& cancel) = 0;
};

/// The failure an `Http` names.
class NetError : public Error {
public:
    explicit NetError(Reason reason);
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

struct FetchedOk {
    std::string bytes;
    std::string kind; ///< "pdf", "png", "jpeg", "gif" or "webp"
    std::string sha256;
    std::string finalUrl;
    std::int64_t fetchedAt = 0;

    bool operator==(const FetchedOk&) const = default;
};

struct FetchedFail {
    Reason reason = Reason::offline;
    std::optional<int> status{};

    bool operator==(const FetchedFail&) const = default;
};

using Fetched = std::variant<FetchedOk, FetchedFail>;

/// The lower-cased file extension of an address's path; nothing without one.
std::optional<std::string> extOf(std::string_view url);

/// The first of the direct and landing address that names a PDF or image file, unchanged.
std::optional<std::string> fileUrl(const std::optional<std::string>& direct,
                                   const std::optional<std::string>& landing);

/// The page of a "PDF p. 12" anchor, 1 to 200; 1 without one.
int pageFromAnchor(const std::optional<std::string>& anchor);

/// `badUrl` unless the address is https on port 443 to a named host (no user, no literal
/// address, no local name); the addresses the host resolves to are the web client's check.
std::optional<Reason> urlProblem(std::string_view url);

/// The last two labels of a host, lower-cased, without trailing dots.
std::string registrable(std::string_view host);

/// Whether a redirect from `from` to `to` may be followed.
bool redirectOk(std::string_view from, std::string_view to);

/// `location` resolved against `base`; nothing when it does not parse.
std::optional<std::string> resolve(std::string_view base, std::string_view location);

/// The file kind by its leading bytes; the server's type and the name play no part.
std::optional<std::string> sniff(std::string_view bytes);

std::string sha256(std::string_view bytes);

/// Downloads one file: at most `maxRedirects` redirects within one registrable domain, at most
/// `maxBytes`, a known file kind. Every failure is a `FetchedFail`; only a cancelled `cancel`
/// throws (`CancellationError`).
Fetched fetch(const std::string& url, Http& http, const std::function<std::int64_t()>& now,
              const CancellationToken& cancel = {});

} // namespace ostrakel::VizuAtlasMap

template <> struct ostrakel::RawEnum<ostrakel::VizuAtlasMap::Reason> {
    using R = ostrakel::VizuAtlasMap::Reason;
    static constexpr std::array<std::pair<R, std::string_view>, 10> cases{{
        {R::offline, "offline"},
        {R::notFound, "notFound"},
        {R::forbidden, "forbidden"},
        {R::server, "server"},
        {R::tooLarge, "tooLarge"},
        {R::wrongType, "wrongType"},
        {R::redirect, "redirect"},
        {R::tls, "tls"},
        {R::badUrl, "badUrl"},
        {R::noFileLink, "noFileLink"},
    }};
    static constexpr bool enumerable = true;
};
