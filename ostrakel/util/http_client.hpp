// The HTTP exchange the network clients of the core library go through.
#pragma once

#include "ostrakel/util/cancellation.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct HttpHeader {
    std::string name;
    std::string value;

    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

/// What an exchange carries, which bounds how long it may last as a whole.
enum class HttpExchange {
    /// A request and a reply of a few kilobytes (JSON calls, searches, tiles).
    call,
    /// A file sent or fetched whole: a photo, a scan, a map sheet, an export.
    transfer,
};

/// One request. Header names compare without regard to ASCII case.
struct HttpRequest {
    /// The longest any call may last, start to end, whatever the server sends meanwhile.
    static constexpr std::chrono::milliseconds callLimit{60'000};
    /// The longest a file transfer may last; a transfer that stops moving for `timeout` ends
    /// sooner.
    static constexpr std::chrono::milliseconds transferLimit{15 * 60'000};

    std::string method = "GET";
    /// An absolute "http" or "https" address.
    std::string url;
    std::vector<HttpHeader> headers;
    std::optional<std::string> body;
    /// How long connecting, or any pause in the exchange, may last.
    std::chrono::milliseconds timeout{30'000};
    /// Replies longer than this fail with `NetworkError::Code::replyTooLarge`.
    std::size_t maxReplyBytes = 64u * 1024u * 1024u;
    CancellationToken cancellation{};
    /// False: a redirect comes back as the reply it is, whatever its target.
    bool followRedirects = true;
    /// When not empty, the only addresses the host of `url` is reached at (numeric texts), so
    /// that a host checked before the request cannot resolve elsewhere for it.
    std::vector<std::string> pinnedAddresses{};
    /// How long the whole exchange may last; the limit of its kind when absent, and never
    /// longer than that.
    std::optional<std::chrono::milliseconds> totalTimeout{};
    HttpExchange exchange = HttpExchange::call;

    /// How long the whole exchange may last, redirects included: `totalTimeout` within the
    /// limit of the kind. Every client ends an exchange that is not over by then, however
    /// slowly data keeps coming.
    std::chrono::milliseconds totalLimit() const { return totalLimit(exchange); }
    /// The same for an exchange of the kind `as`.
    std::chrono::milliseconds totalLimit(HttpExchange as) const;

    /// The value of the first header named `name`, or nothing.
    std::optional<std::string> header(std::string_view name) const;
    /// Replaces every header named `name` by one holding `value`, in the place of the first.
    void setHeader(std::string_view name, std::string value);
    void removeHeader(std::string_view name);
};

/// A whole reply: its status and its body, decompressed.
struct HttpReply {
    int status = 0;
    std::string body;
    /// The reply's "Content-Type" header, when it has one.
    std::optional<std::string> contentType{};
    /// The reply's "Retry-After" header, when it has one.
    std::optional<std::string> retryAfter{};
    /// The reply's "Location" header as sent, when it has one.
    std::optional<std::string> location{};
    /// The length the reply announced; negative when it announced none.
    std::int64_t contentLength = -1;
    /// The values of the reply's "Set-Cookie" headers, in order (of the last response when
    /// redirects were followed).
    std::vector<std::string> setCookies{};
    /// Every header of the reply as sent, in order (of the last response when redirects were
    /// followed).
    std::vector<HttpHeader> headers{};
};

/// Takes the body of a reply with status 200 piece by piece as it arrives.
class HttpBodySink {
public:
    virtual ~HttpBodySink() = default;
    /// An exception thrown here ends the exchange and reaches the caller of `download`.
    virtual void write(std::string_view bytes) = 0;
};

/// Sends requests. Implementations are safe to call from several threads at once.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// Sends `request` and waits for the whole reply. Throws `NetworkError` when no whole
    /// reply came back, `CancellationError` once the request's token is cancelled, and
    /// `Error` for a header holding a line break or a NUL (it would split the request).
    virtual HttpReply send(const HttpRequest& request) = 0;

    /// As `send`, but the body of a reply with status 200 goes to `sink` as it arrives, bounded
    /// by `maxReplyBytes` as a body in memory is, and the reply's `body` stays empty. The
    /// exchange counts as a transfer whatever its `exchange` says. A reply
    /// with any other status comes back whole, as from `send`. The default hands the body over
    /// once the whole reply is in.
    virtual HttpReply download(const HttpRequest& request, HttpBodySink& sink);
};

} // namespace ostrakel
