// The libcurl client against the stand-in server: exchange, limits, redirects and TLS.
#include "ostrakel/util/curl_http_client.hpp"

#include "ostrakel/util/network_error.hpp"
#include "tests/fake_server/fake_account_server.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace ostrakel_tests::curl_http_client_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::FakeAccountServer;

NetworkError::Code failureOf(const HttpRequest& request) {
    try {
        (void)CurlHttpClient().send(request);
    } catch (const NetworkError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no network error";
    return NetworkError::Code::networkConnectionLost;
}

TEST(CurlHttpClient, SendsMethodHeadersAndBody) {
    FakeAccountServer server;
    server.script("PUT", "/echo", {207, "reply bytes", "text/plain"});
    HttpRequest request;
    request.method = "PUT";
    request.url = server.baseUrl() + "/echo?a=1,2";
    request.setHeader("X-Test", "yes");
    request.body = "body bytes";
    const HttpReply reply = CurlHttpClient().send(request);
    EXPECT_EQ(reply.status, 207);
    EXPECT_EQ(reply.body, "reply bytes");

    const auto seen = server.requests("PUT", "/echo");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/echo?a=1,2");
    EXPECT_EQ(seen[0].body, "body bytes");
    EXPECT_EQ(seen[0].header("X-Test"), "yes");
    // No form content type is made up for a body without one, and no user agent.
    EXPECT_FALSE(seen[0].header("Content-Type"));
    EXPECT_FALSE(seen[0].header("User-Agent"));
}

TEST(CurlHttpClient, DeleteAndPostCarryTheirBodies) {
    FakeAccountServer server;
    server.script("DELETE", "/x", {200, "{}"});
    server.script("POST", "/x", {200, "{}"});
    for (const char* method : {"DELETE", "POST"}) {
        HttpRequest request;
        request.method = method;
        request.url = server.baseUrl() + "/x";
        request.body = "{}";
        EXPECT_EQ(CurlHttpClient().send(request).status, 200) << method;
        EXPECT_EQ(server.requests(method, "/x")[0].body, "{}") << method;
    }
}

TEST(CurlHttpClient, RepliesAreReadUpToTheCap) {
    FakeAccountServer server;
    server.script("GET", "/big", {200, std::string(5000, 'x')}, 2);
    HttpRequest request;
    request.url = server.baseUrl() + "/big";
    request.maxReplyBytes = 4999;
    EXPECT_EQ(failureOf(request), NetworkError::Code::replyTooLarge);
    request.maxReplyBytes = 5000;
    EXPECT_EQ(CurlHttpClient().send(request).body.size(), 5000u);
}

TEST(CurlHttpClient, FollowsRedirectsOnlyWithinTheSameOrigin) {
    FakeAccountServer server;
    FakeAccountServer elsewhere;
    server.script("GET", "/old", {302, "", "text/plain", {{"Location", "/v1/sync/capabilities"}}});
    HttpRequest request;
    request.url = server.baseUrl() + "/old";
    request.setHeader("Authorization", "Bearer secret-token");
    const HttpReply same = CurlHttpClient().send(request);
    EXPECT_EQ(same.status, 401); // the stand-in refuses the made-up token
    const auto followed = server.requests("GET", "/v1/sync/capabilities");
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].header("Authorization"), "Bearer secret-token");

    // Another port is another origin: the redirect comes back unfollowed.
    server.script("GET", "/away",
                  {307,
                   "moved",
                   "text/plain",
                   {{"Location", elsewhere.baseUrl() + "/v1/sync/capabilities"}}});
    request.url = server.baseUrl() + "/away";
    const HttpReply away = CurlHttpClient().send(request);
    EXPECT_EQ(away.status, 307);
    EXPECT_EQ(away.body, "moved");
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST(CurlHttpClient, SeeOtherTurnsAPostIntoAGet) {
    FakeAccountServer server;
    server.script("POST", "/form", {303, "", "text/plain", {{"Location", "/done"}}});
    server.script("GET", "/done", {200, "ok"});
    HttpRequest request;
    request.method = "POST";
    request.url = server.baseUrl() + "/form";
    request.body = "x";
    EXPECT_EQ(CurlHttpClient().send(request).body, "ok");
    EXPECT_EQ(server.requests("GET", "/done")[0].body, "");
}

TEST(CurlHttpClient, RefusesAServerWhoseCertificateIsNotTrusted) {
    FakeAccountServer server({.tls = true});
    HttpRequest request;
    request.url = server.baseUrl() + "/v1/sync/capabilities";
    EXPECT_EQ(failureOf(request), NetworkError::Code::secureConnectionFailed);
    EXPECT_TRUE(server.requests().empty());
}

TEST(CurlHttpClient, TransportFailuresHaveTheirCodes) {
    HttpRequest refused;
    refused.url = "http://127.0.0.1:1/";
    EXPECT_EQ(failureOf(refused), NetworkError::Code::cannotConnectToHost);

    FakeAccountServer server;
    // The bound below is half the server's silence: a loaded machine stays far under it, a
    // client that waits for the reply does not.
    server.script("GET", "/slow",
                  {200, "late", "text/plain", {}, std::chrono::milliseconds(10000)});
    HttpRequest slow;
    slow.url = server.baseUrl() + "/slow";
    slow.timeout = std::chrono::milliseconds(200);
    EXPECT_EQ(failureOf(slow), NetworkError::Code::timedOut);
}

TEST(HttpRequest, EveryExchangeEndsWithinTheLimitOfItsKind) {
    using std::chrono::milliseconds;
    const struct Case {
        const char* name;
        HttpExchange exchange;
        std::optional<milliseconds> total;
        milliseconds limit;
    } cases[] = {
        {"a call with no bound of its own", HttpExchange::call, std::nullopt, milliseconds(60'000)},
        {"a call asking for less", HttpExchange::call, milliseconds(5'000), milliseconds(5'000)},
        {"a call asking for more", HttpExchange::call, milliseconds(3'600'000),
         milliseconds(60'000)},
        {"a call asking for nothing", HttpExchange::call, milliseconds(0), milliseconds(1)},
        {"a transfer", HttpExchange::transfer, std::nullopt, milliseconds(900'000)},
        {"a transfer asking for more", HttpExchange::transfer, milliseconds(7'200'000),
         milliseconds(900'000)},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.exchange = c.exchange;
        request.totalTimeout = c.total;
        EXPECT_EQ(request.totalLimit(), c.limit) << c.name;
    }
    // A stall bound longer than the limit does not stretch it.
    HttpRequest patient;
    patient.timeout = milliseconds(600'000);
    EXPECT_EQ(patient.totalLimit(), HttpRequest::callLimit);
}

/// A server that answers every connection with a status line and then one byte of body every
/// `pause`, never finishing: it never stalls long enough for the stall bound to end it.
class DribblingServer {
public:
    explicit DribblingServer(std::chrono::milliseconds pause) : pause_(pause) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0) {
            throw std::runtime_error("no loopback socket");
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~DribblingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char request[4096];
        (void)::recv(client, request, sizeof request, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        while (!stop_ && ::send(client, "x", 1, MSG_NOSIGNAL) == 1) {
            std::this_thread::sleep_for(pause_);
        }
        ::close(client);
    }

    std::chrono::milliseconds pause_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(CurlHttpClient, AServerThatDribblesItsReplyIsCutAtTheTotalLimit) {
    DribblingServer server(std::chrono::milliseconds(100));
    HttpRequest request;
    request.url = server.url();
    request.timeout = std::chrono::milliseconds(1000); // never reached: a byte comes each 0.1 s
    request.totalTimeout = std::chrono::milliseconds(1500);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf(request), NetworkError::Code::timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(CurlHttpClient, CancellationEndsAWaitingRequest) {
    FakeAccountServer server;
    // The server keeps silent until it is let go: a client that waited for the reply would
    // return only after the release below.
    server.hold("GET", "/slow", std::chrono::minutes(2));
    std::stop_source stop;
    HttpRequest request;
    request.url = server.baseUrl() + "/slow";
    request.cancellation = CancellationToken(stop.get_token());
    std::thread canceller([&] {
        // Cancels once the request is on the wire.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (server.held() == 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        stop.request_stop();
    });
    EXPECT_THROW((void)CurlHttpClient().send(request), CancellationError);
    canceller.join();
    EXPECT_EQ(server.held(), 1u);
    server.release();
}

TEST(CurlHttpClient, TheWorkersTokenEndsARequestWithoutOneOfItsOwn) {
    FakeAccountServer server;
    server.hold("GET", "/slow", std::chrono::minutes(2));
    std::stop_source stop;
    HttpRequest request;
    request.url = server.baseUrl() + "/slow";
    std::thread canceller([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (server.held() == 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        stop.request_stop();
    });
    {
        const CancellationToken::Scope scope(CancellationToken(stop.get_token()));
        EXPECT_THROW((void)CurlHttpClient().send(request), CancellationError);
    }
    canceller.join();
    EXPECT_EQ(server.held(), 1u);
    server.release();
}

TEST(CurlHttpClient, HeadersThatWouldSplitTheRequestAreRefused) {
    FakeAccountServer server;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"X", "a\r\nInjected: 1"},
                                                          {"X", "a\nb"},
                                                          {"X\r\nY", "a"},
                                                          {"X:Y", "a"},
                                                          {"X", std::string("a\0b", 3)}}) {
        HttpRequest request;
        request.url = server.baseUrl() + "/";
        request.headers.push_back({name, value});
        EXPECT_THROW((void)CurlHttpClient().send(request), Error);
    }
    EXPECT_TRUE(server.requests().empty());
}

/// Collects what it is given, and may refuse to take more.
class CollectingSink final : public HttpBodySink {
public:
    void write(std::string_view bytes) override {
        if (refuseAfter && bytes.size() + got.size() > *refuseAfter) {
            throw std::runtime_error("disk full");
        }
        got.append(bytes);
        ++pieces;
    }
    std::string got;
    int pieces = 0;
    std::optional<std::size_t> refuseAfter;
};

TEST(CurlHttpClient, DownloadsStreamOnlyASuccessfulBodyIntoTheSink) {
    FakeAccountServer server;
    const std::string photo(300'000, 'p');
    server.script("GET", "/file", {200, photo, "image/png"});
    server.script("GET", "/gone", {404, R"({"detail":"not_found"})"});
    HttpRequest request;
    request.url = server.baseUrl() + "/file";
    CollectingSink sink;
    const HttpReply ok = CurlHttpClient().download(request, sink);
    EXPECT_EQ(ok.status, 200);
    EXPECT_TRUE(ok.body.empty());
    EXPECT_EQ(ok.contentType, "image/png");
    EXPECT_EQ(sink.got, photo);
    EXPECT_GT(sink.pieces, 1); // it arrived piece by piece, never whole in memory

    // An error reply comes back whole for its detail; the sink sees nothing.
    request.url = server.baseUrl() + "/gone";
    CollectingSink untouched;
    const HttpReply gone = CurlHttpClient().download(request, untouched);
    EXPECT_EQ(gone.status, 404);
    EXPECT_EQ(gone.body, R"({"detail":"not_found"})");
    EXPECT_EQ(gone.contentType, "application/json");
    EXPECT_TRUE(untouched.got.empty());
}

TEST(CurlHttpClient, DownloadsStopAtTheCapOrWhenTheSinkFails) {
    FakeAccountServer server;
    server.script("GET", "/file", {200, std::string(200'000, 'x')}, 3);
    HttpRequest request;
    request.url = server.baseUrl() + "/file";
    request.maxReplyBytes = 199'999;
    CollectingSink capped;
    try {
        (void)CurlHttpClient().download(request, capped);
        ADD_FAILURE() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.code(), NetworkError::Code::replyTooLarge);
    }
    EXPECT_LE(capped.got.size(), 199'999u);

    request.maxReplyBytes = 200'000;
    CollectingSink full;
    EXPECT_EQ(CurlHttpClient().download(request, full).status, 200);
    EXPECT_EQ(full.got.size(), 200'000u);

    // The sink's own failure reaches the caller as it is.
    CollectingSink refusing;
    refusing.refuseAfter = 1000;
    EXPECT_THROW((void)CurlHttpClient().download(request, refusing), std::runtime_error);
}

} // namespace

} // namespace ostrakel_tests::curl_http_client_test_cpp
