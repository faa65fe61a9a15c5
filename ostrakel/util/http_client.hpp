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

/// One request. Header names compare without regard to ASCII case.
struct HttpRequest {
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
    /// How long the whole exchange may last; the client's own bound when absent.
    std::optional<std::chrono::milliseconds> totalTimeout{};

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
    /// by `maxReplyBytes` as a body in memory is, and the reply's `body` stays empty. A reply
    /// with any other status comes back whole, as from `send`. The default hands the body over
    /// once the whole reply is in.
    virtual HttpReply download(const HttpRequest& request, HttpBodySink& sink);
};

} // namespace ostrakel
