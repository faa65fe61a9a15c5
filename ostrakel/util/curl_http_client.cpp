// HTTP through libcurl: certificates always checked against the system's store.
#include "ostrakel/util/curl_http_client.hpp"

#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/network_error.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>

namespace ostrakel {

namespace {

constexpr int maxRedirects = 5;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const CancellationToken* cancellation = nullptr;
    /// Takes the body of a reply with status 200 instead of `body`.
    HttpBodySink* sink = nullptr;
    std::size_t streamed = 0;
    std::exception_ptr sinkError;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    long status = 0;
    if (transfer->sink != nullptr &&
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
        status == 200) {
        if (bytes > transfer->limit - transfer->streamed) {
            transfer->tooLarge = true;
            return 0;
        }
        // Nothing may unwind through curl's C frames: the error is kept and thrown after.
        try {
            transfer->sink->write(std::string_view(data, bytes));
        } catch (...) {
            transfer->sinkError = std::current_exception();
            return 0;
        }
        transfer->streamed += bytes;
        return bytes;
    }
    if (bytes > transfer->limit - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    return transfer->cancellation->isCancelled() ? 1 : 0;
}

bool isUnsafeHeaderText(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

NetworkError::Code codeOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return NetworkError::Code::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return NetworkError::Code::cannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return NetworkError::Code::timedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return NetworkError::Code::secureConnectionFailed;
    case CURLE_FILESIZE_EXCEEDED:
        return NetworkError::Code::replyTooLarge;
    default:
        return NetworkError::Code::networkConnectionLost;
    }
}

void setOrThrow(CURLcode code) {
    if (code != CURLE_OK) {
        throw Error(std::string("HTTP client set-up failed: ") + curl_easy_strerror(code));
    }
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/// Where a request goes, for error texts: never its path, query, headers or body.
std::string originText(const std::string& url) {
    if (const auto parsed = HttpUrl::parse(url)) {
        return parsed->origin.scheme + "://" + parsed->origin.host + ":" +
               std::to_string(parsed->origin.port);
    }
    return "the server";
}

struct Attempt {
    std::string method;
    std::string url;
    std::optional<std::string> body;
};

HttpReply perform(const HttpRequest& request, const Attempt& attempt, std::string* redirectTarget,
                  HttpBodySink* sink, std::chrono::steady_clock::time_point deadline) {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        throw Error("HTTP client set-up failed");
    }
    CURL* h = easy.get();
    Transfer transfer;
    transfer.easy = h;
    transfer.limit = request.maxReplyBytes;
    // A request without a token of its own ends with the work it runs for: a worker stopped
    // on quit is not held up for a server that never answers.
    const CancellationToken& cancellation =
        request.cancellation.canBeCancelled() ? request.cancellation : CancellationToken::current();
    transfer.cancellation = &cancellation;
    transfer.sink = sink;
    char errorText[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, ListDeleter> headers;
    const auto append = [&](const std::string& line) {
        curl_slist* next = curl_slist_append(headers.get(), line.c_str());
        if (next == nullptr) {
            throw Error("HTTP client set-up failed");
        }
        (void)headers.release();
        headers.reset(next);
    };
    for (const auto& header : request.headers) {
        // An empty value would make curl drop the header; "name;" sends it empty.
        append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    }
    // No "100-continue" round trip, and no form content type invented for a bare body.
    append("Expect:");
    if (attempt.body && !request.header("Content-Type")) {
        append("Content-Type:");
    }

    const long timeoutMs = std::max<long>(1, static_cast<long>(request.timeout.count()));
    const long stallSeconds = std::max<long>(1, (timeoutMs + 999) / 1000);
    setOrThrow(curl_easy_setopt(h, CURLOPT_URL, attempt.url.c_str()));
    setOrThrow(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
    setOrThrow(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L));
    setOrThrow(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    setOrThrow(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    setOrThrow(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    setOrThrow(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs));
    setOrThrow(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
    setOrThrow(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds));
    // A server that keeps trickling data still ends the exchange at the limit of its kind.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        throw NetworkError(NetworkError::Code::timedOut,
                           originText(attempt.url) + ": the exchange took too long");
    }
    setOrThrow(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count())));
    std::unique_ptr<curl_slist, ListDeleter> pins;
    if (!request.pinnedAddresses.empty()) {
        const auto target = HttpUrl::parse(attempt.url);
        if (!target) {
            throw Error("HTTP client set-up failed: no host to pin");
        }
        std::string host = target->origin.host;
        if (host.starts_with('[') && host.ends_with(']')) {
            host = host.substr(1, host.size() - 2);
        }
        std::string line = host + ":" + std::to_string(target->origin.port) + ":";
        for (std::size_t i = 0; i < request.pinnedAddresses.size(); ++i) {
            const auto& address = request.pinnedAddresses[i];
            if (address.find_first_of(",\r\n") != std::string::npos) {
                throw Error("HTTP client set-up failed: not a numeric address");
            }
            line += (i == 0 ? "" : ",");
            line += address.find(':') != std::string::npos ? "[" + address + "]" : address;
        }
        const auto pin = [&pins](const std::string& entry) {
            curl_slist* next = curl_slist_append(pins.get(), entry.c_str());
            if (next == nullptr) {
                throw Error("HTTP client set-up failed");
            }
            (void)pins.release();
            pins.reset(next);
        };
        pin(line);
        // A name written with its root dot is the same host; pin that spelling too.
        if (host.ends_with('.')) {
            std::string bare = host;
            while (!bare.empty() && bare.back() == '.') {
                bare.pop_back();
            }
            pin(bare + line.substr(host.size()));
        }
        setOrThrow(curl_easy_setopt(h, CURLOPT_RESOLVE, pins.get()));
        // A cached connection made before the pin must not carry this request.
        setOrThrow(curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L));
    }
    setOrThrow(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(request.maxReplyBytes)));
    setOrThrow(curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""));
    setOrThrow(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()));
    setOrThrow(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onData));
    setOrThrow(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer));
    setOrThrow(curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    setOrThrow(curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress));
    setOrThrow(curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer));
    setOrThrow(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText));
    if (attempt.method == "GET" && !attempt.body) {
        setOrThrow(curl_easy_setopt(h, CURLOPT_HTTPGET, 1L));
    } else {
        if (attempt.body || attempt.method == "POST" || attempt.method == "PUT") {
            const std::string& body = attempt.body ? *attempt.body : std::string();
            setOrThrow(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                                        static_cast<curl_off_t>(body.size())));
            setOrThrow(curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str()));
        }
        setOrThrow(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, attempt.method.c_str()));
    }

    const CURLcode result = curl_easy_perform(h);
    if (transfer.sinkError) {
        std::rethrow_exception(transfer.sinkError);
    }
    if (result != CURLE_OK) {
        if (result == CURLE_ABORTED_BY_CALLBACK && cancellation.isCancelled()) {
            throw CancellationError();
        }
        const auto code = transfer.tooLarge ? NetworkError::Code::replyTooLarge : codeOf(result);
        std::string description = originText(attempt.url) + ": ";
        description += errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        throw NetworkError(code, description);
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (redirectTarget != nullptr && isRedirect(status)) {
        char* target = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target != nullptr) {
            *redirectTarget = target;
        }
    }
    HttpReply reply{static_cast<int>(status), std::move(transfer.body)};
    curl_header* location = nullptr;
    if (curl_easy_header(h, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK &&
        location != nullptr && location->value != nullptr) {
        reply.location = location->value;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        reply.contentLength = length;
    }
    char* contentType = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
        contentType != nullptr) {
        reply.contentType = contentType;
    }
    curl_header* retryAfter = nullptr;
    if (curl_easy_header(h, "Retry-After", 0, CURLH_HEADER, -1, &retryAfter) == CURLHE_OK &&
        retryAfter != nullptr && retryAfter->value != nullptr) {
        reply.retryAfter = retryAfter->value;
    }
    curl_header* previous = nullptr;
    while (curl_header* header = curl_easy_nextheader(h, CURLH_HEADER, -1, previous)) {
        if (header->name != nullptr && header->value != nullptr) {
            if (curl_strequal(header->name, "Set-Cookie") != 0) {
                reply.setCookies.emplace_back(header->value);
            }
            reply.headers.push_back(HttpHeader{header->name, header->value});
        }
        previous = header;
    }
    return reply;
}

} // namespace

CurlHttpClient::CurlHttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpReply CurlHttpClient::send(const HttpRequest& request) {
    return exchange(request, nullptr);
}

HttpReply CurlHttpClient::download(const HttpRequest& request, HttpBodySink& sink) {
    return exchange(request, &sink);
}

HttpReply CurlHttpClient::exchange(const HttpRequest& request, HttpBodySink* sink) {
    for (const auto& header : request.headers) {
        if (isUnsafeHeaderText(header.name) || isUnsafeHeaderText(header.value) ||
            header.name.empty() || header.name.find(':') != std::string::npos) {
            throw Error("an HTTP header holds a line break, a colon in its name or a NUL");
        }
    }
    const auto start = HttpUrl::parse(request.url);
    if (!start) {
        throw NetworkError(NetworkError::Code::cannotFindHost, "not an http or https address");
    }
    Attempt attempt{request.method, request.url, request.body};
    const auto deadline =
        std::chrono::steady_clock::now() +
        request.totalLimit(sink != nullptr ? HttpExchange::transfer : request.exchange);
    for (int hop = 0;; ++hop) {
        std::string target;
        const bool follow = request.followRedirects && hop < maxRedirects;
        HttpReply reply = perform(request, attempt, follow ? &target : nullptr, sink, deadline);
        if (target.empty()) {
            return reply;
        }
        const auto next = HttpUrl::parse(target);
        if (!next || next->origin != start->origin || next->hasUserInfo) {
            return reply; // another host never sees this request's headers
        }
        if (reply.status == 303 ||
            ((reply.status == 301 || reply.status == 302) && attempt.method == "POST")) {
            attempt.method = "GET";
            attempt.body.reset();
        }
        attempt.url = std::move(target);
    }
}

} // namespace ostrakel
