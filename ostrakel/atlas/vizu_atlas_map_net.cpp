// The web client of map downloads: one GET to a public address of a checked host, no
// redirect followed, no cookies, no cache.
#include "ostrakel/atlas/vizu_atlas_map_net.hpp"

#include "ostrakel/atlas/vizu_atlas_map_uri_internal.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

namespace ostrakel {

namespace {

// Makes one GET for a map file once the URL and its host have passed the checks. `get` has two
// parsers agree on the host, resolves it once, tests the resulting addresses with `isPublic` and
// pins the transport to that same list. The order resolve, check, pin has to stay: a second lookup
// after the check could give other addresses. Transport errors become `NetError` reasons, while
// the status and the redirect location go back to the caller.
bool publicV4(const std::array<std::uint8_t, 4>& x) {
    const unsigned a = x[0];
    const unsigned b = x[1];
    if (a == 0 || a == 10 || a == 127 || a >= 224) {
        return false;
    }
    if ((a == 100 && b >= 64 && b <= 127) || (a == 169 && b == 254) ||
        (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168)) {
        return false;
    }
    return true;
}

// Brings a host to one spelling for comparison: "Example.ORG." becomes "example.org". Only ASCII
// letters are changed, so the locale has no influence.
std::string bareLower(std::string_view host) {
    std::string out(host);
    while (!out.empty() && out.back() == '.') {
        out.pop_back();
    }
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The switch has no default; a code outside its cases reaches the last return and counts as
// offline.
VizuAtlasMap::Reason reasonOf(const NetworkError& error) {
    switch (error.code()) {
    case NetworkError::Code::secureConnectionFailed:
        return VizuAtlasMap::Reason::tls;
    case NetworkError::Code::replyTooLarge:
        return VizuAtlasMap::Reason::tooLarge;
    case NetworkError::Code::notConnectedToInternet:
    case NetworkError::Code::cannotFindHost:
    case NetworkError::Code::cannotConnectToHost:
    case NetworkError::Code::timedOut:
    case NetworkError::Code::networkConnectionLost:
        return VizuAtlasMap::Reason::offline;
    }
    return VizuAtlasMap::Reason::offline;
}

} // namespace

VizuAtlasMapNet::VizuAtlasMapNet(Resolve resolve, double timeoutSeconds,
                                 std::shared_ptr<HttpClient> transport)
    : resolve_(std::move(resolve)), timeoutSeconds_(timeoutSeconds),
      transport_(transport ? std::move(transport) : std::make_shared<CurlHttpClient>()) {}

std::vector<std::string> VizuAtlasMapNet::systemResolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // One socket type keeps the resolver from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), "443", &hints, &list) != 0 || list == nullptr) {
        return {};
    }
    std::vector<std::string> out;
    for (const addrinfo* each = list; each != nullptr; each = each->ai_next) {
        std::array<char, 1025> text{};
        // `NI_NUMERICHOST` gives the address as digits without a reverse lookup, the form
        // `isPublic` can parse.
        if (::getnameinfo(each->ai_addr, each->ai_addrlen, text.data(),
                          static_cast<socklen_t>(text.size()), nullptr, 0, NI_NUMERICHOST) == 0) {
            out.emplace_back(text.data());
        }
    }
    ::freeaddrinfo(list);
    return out;
}

// Tries IPv4 first, then IPv6. `inet_pton` takes only complete numeric addresses, so a host name
// or a short form such as "127.1" fails both and counts as not public.
bool VizuAtlasMapNet::isPublic(std::string_view address) {
    const std::string text(address);
    std::array<std::uint8_t, 4> v4{};
    if (::inet_pton(AF_INET, text.c_str(), v4.data()) == 1) {
        return publicV4(v4);
    }
    std::array<std::uint8_t, 16> x{};
    if (::inet_pton(AF_INET6, text.c_str(), x.data()) != 1) {
        return false;
    }
    const auto zeroUpTo = [&](std::size_t end) {
        for (std::size_t i = 0; i < end; ++i) {
            if (x[i] != 0) {
                return false;
            }
        }
        return true;
    };
    if (x[0] == 0xFF) {
        return false;
    }
    if (zeroUpTo(16) || (zeroUpTo(15) && x[15] == 1)) {
        return false;
    }
    if (zeroUpTo(10) && x[10] == 0xFF && x[11] == 0xFF) {
        return publicV4({x[12], x[13], x[14], x[15]});
    }
    if (x[0] == 0) {
        return true;
    }
    if (x[0] == 0xFC || x[0] == 0xFD) {
        return false;
    }
    if (x[0] == 0xFE && x[1] >= 0x80 && x[1] <= 0xBF) {
        return false;
    }
    return true;
}

VizuAtlasMap::Reply VizuAtlasMapNet::get(const std::string& url, const CancellationToken& cancel) {
    using VizuAtlasMap::NetError;
    using VizuAtlasMap::Reason;
    if (VizuAtlasMap::urlProblem(url)) {
        throw NetError(Reason::badUrl);
    }
    const auto uri = detail::parseMapUri(url);
    if (!uri || uri->host.empty()) {
        throw NetError(Reason::badUrl);
    }
    std::string host = uri->host;
    while (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    // Only plain host names, read the same by the transport: a name it read differently would
    // escape the pin and be resolved unchecked.
    const bool plainName = std::ranges::all_of(host, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    });
    const auto transportView = HttpUrl::parse(url);
    if (!plainName || !transportView || transportView->hasUserInfo ||
        bareLower(transportView->origin.host) != bareLower(host)) {
        throw NetError(Reason::badUrl);
    }
    const std::vector<std::string> addresses = resolve_(host);
    if (addresses.empty()) {
        throw NetError(Reason::offline);
    }
    // One non-public address refuses the whole host; the others are not tried in its place.
    for (const auto& address : addresses) {
        if (!isPublic(address)) {
            throw NetError(Reason::badUrl);
        }
    }
    // The resolver is not given the token, so a cancellation during the lookup is noticed here,
    // before a connection is made.
    cancel.throwIfCancelled();

    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.headers = {{"User-Agent", "Trevanor"}, {"Accept", "application/pdf,image/*"}};
    // A timeout of 30 seconds gives 30,000 ms here and 120,000 ms for the whole exchange.
    const auto timeoutMs = clampedInt64(timeoutSeconds_ * 1000.0, 1, 3'600'000, 30'000);
    request.timeout = std::chrono::milliseconds(timeoutMs);
    request.totalTimeout = std::chrono::milliseconds(4 * timeoutMs);
    request.exchange = HttpExchange::transfer; // a whole map sheet
    // The reply stays in memory; one byte past the cap is enough to know it is too long.
    request.maxReplyBytes = static_cast<std::size_t>(VizuAtlasMap::maxBytes);
    request.cancellation = cancel;
    // A redirect may name a host outside the pinned list, so its target is returned in `location`
    // and needs its own `get` with its own checks.
    request.followRedirects = false;
    request.pinnedAddresses = addresses;

    HttpReply reply;
    try {
        reply = transport_->send(request);
    } catch (const NetworkError& error) {
        throw NetError(reasonOf(error));
    }
    // The closure below has to be copyable for `out.body`; sharing the string lets its copies use
    // one buffer.
    auto body = std::make_shared<const std::string>(std::move(reply.body));
    VizuAtlasMap::Reply out;
    out.status = reply.status;
    out.location = std::move(reply.location);
    out.contentLength = reply.contentLength;
    out.contentType = std::move(reply.contentType);
    out.body = [body](std::int64_t limit) -> std::optional<std::string> {
        // A negative limit must be caught before the cast, which would turn it into a huge number.
        // A body over the limit gives nothing rather than a cut text: 10 bytes pass a limit of 10
        // but not of 9.
        if (limit < 0 || body->size() > static_cast<std::uint64_t>(limit)) {
            return std::nullopt;
        }
        return *body;
    };
    return out;
}

} // namespace ostrakel
