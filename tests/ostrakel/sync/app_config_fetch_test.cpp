// The server's application configuration: addresses, the tolerant reading and the fetch.
#include "ostrakel/sync/app_config_fetch.hpp"

#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_account_server.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::app_config_fetch_test_cpp {

namespace {

using namespace ostrakel;
using CertCheckSwitch::ServerMode;
using ostrakel::tests::FakeAccountServer;

// The result is optional: a usable server address gets the path appended, anything else gives
// nothing. Plain http is accepted for the loopback address but refused for x.example, and an
// address carrying a user name or a query is refused even with https.
TEST(AppConfigFetch, Addresses) {
    EXPECT_EQ(AppConfigFetch::requestURL("https://x.example"), "https://x.example/v1/app/config");
    EXPECT_EQ(AppConfigFetch::requestURL("http://127.0.0.1:8080"),
              "http://127.0.0.1:8080/v1/app/config");
    for (const char* server : {"", "not an address", "ftp://x.example", "http://x.example",
                               "https://user@x.example", "https://x.example?q=1"}) {
        EXPECT_FALSE(AppConfigFetch::requestURL(server)) << server;
    }
}

// Two outcomes must stay apart: a body that is no JSON object gives nothing, while an object with
// missing or unusable values gives a Config whose fields are unset.
TEST(AppConfigFetch, Parse) {
    struct Case {
        const char* body;
        std::optional<AppConfigFetch::Config> config;
    };
    // " Beta-Off " shows that surrounding spaces and letter case are ignored. For the quota,
    // 2000.9 loses its fraction and becomes 2000, -3 is passed through as it is, and both the text
    // "2000" and the out-of-range 1e300 leave the field unset.
    const Case cases[] = {
        {R"({"certCheck":"on"})", AppConfigFetch::Config{ServerMode::on}},
        {R"({"certCheck":"off","other":1})", AppConfigFetch::Config{ServerMode::off}},
        {R"({"certCheck":" Beta-Off "})", AppConfigFetch::Config{ServerMode::beta_off}},
        {R"({"certCheck":"later"})", AppConfigFetch::Config{}},
        {R"({"certCheck":true})", AppConfigFetch::Config{}},
        {R"({})", AppConfigFetch::Config{}},
        {R"(["on"])", std::nullopt},
        {"not json", std::nullopt},
        {R"({"photoQuotaMb":2000})", AppConfigFetch::Config{std::nullopt, 2000}},
        {R"({"photoQuotaMb":2000.9})", AppConfigFetch::Config{std::nullopt, 2000}},
        {R"({"photoQuotaMb":-3})", AppConfigFetch::Config{std::nullopt, -3}},
        {R"({"photoQuotaMb":"2000"})", AppConfigFetch::Config{}},
        {R"({"photoQuotaMb":1e300})", AppConfigFetch::Config{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppConfigFetch::parse(c.body), c.config) << c.body;
    }
    // A hundred thousand unclosed brackets must end in an ordinary refusal, not in a stack
    // overflow from parsing level by level.
    EXPECT_FALSE(AppConfigFetch::parse(std::string(100'000, '[')));
}

// The last argument of fetch marks the isolated build. With it set, the result is empty and no
// request may leave, although the same server answered a moment before.
TEST(AppConfigFetch, FetchesOverLoopback) {
    FakeAccountServer server;
    FakeAccountServer::Reply reply;
    reply.body = R"({"certCheck":"off"})";
    server.script("GET", "/v1/app/config", reply);
    CurlHttpClient http;
    EXPECT_EQ(AppConfigFetch::fetch(http, server.baseUrl(), false),
              AppConfigFetch::Config{ServerMode::off});
    const auto asked = server.requests("GET", "/v1/app/config");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].header("user-agent"), std::optional<std::string>("Trevanor/1.2"));

    // Forgetting the first request lets the emptiness check below speak for the isolated call
    // alone.
    server.clearRequests();
    EXPECT_FALSE(AppConfigFetch::fetch(http, server.baseUrl(), true)) << "isolated build";
    EXPECT_TRUE(server.requests().empty());
}

TEST(AppConfigFetch, RefusesOversizedAndFailedReplies) {
    FakeAccountServer server;
    FakeAccountServer::Reply big;
    // The body is valid JSON with a usable switch, and the padding alone fills the limit, so only
    // its size can be the reason for refusal.
    big.body =
        R"({"certCheck":"off","pad":")" + std::string(AppConfigFetch::maxReplyBytes, 'x') + R"("})";
    server.script("GET", "/v1/app/config", big);
    CurlHttpClient http;
    EXPECT_FALSE(AppConfigFetch::fetch(http, server.baseUrl(), false));

    FakeAccountServer::Reply broken;
    broken.status = 503;
    // The body would parse well, which leaves the 503 status as the sole reason to give nothing.
    broken.body = R"({"certCheck":"off"})";
    server.script("GET", "/v1/app/config", broken);
    EXPECT_FALSE(AppConfigFetch::fetch(http, server.baseUrl(), false));
    // A connection that cannot be made is reported as an empty result too, not as an exception.
    EXPECT_FALSE(AppConfigFetch::fetch(http, "http://127.0.0.1:1", false));
}

} // namespace

} // namespace ostrakel_tests::app_config_fetch_test_cpp
