// Reading server addresses, loopback hosts and path segments from outside text.
#include "ostrakel/util/http_url.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::http_url_test_cpp {

namespace {

using namespace ostrakel;

// Checks how outside text becomes an origin, a loopback verdict or one path segment.
// HttpUrl::parse accepts http and https alone and reports a query, user info or fragment as flags
// instead of refusing them. The host it yields keeps its IPv6 brackets, which is the form
// isLoopbackHost takes.
TEST(HttpUrl, ReadsOriginsOfHttpAndHttpsOnly) {
    const auto plain = HttpUrl::parse("http://Example.org/v1/x?y=1");
    ASSERT_TRUE(plain);
    // The host is lowercased and the absent port becomes 80, so origins compare equal however they
    // were written.
    EXPECT_EQ(plain->origin, (HttpUrl::Origin{"http", "example.org", 80}));
    EXPECT_TRUE(plain->hasQuery);
    EXPECT_EQ(HttpUrl::parse("https://example.org:8443")->origin.port, 8443);
    EXPECT_EQ(HttpUrl::parse("https://[::1]/")->origin.host, "[::1]");
    EXPECT_TRUE(HttpUrl::parse("https://u:p@example.org")->hasUserInfo);
    EXPECT_TRUE(HttpUrl::parse("https://example.org/#f")->hasFragment);
    for (const char* refused :
         {"ftp://example.org", "file:///etc/passwd", "example.org", "/v1/sync", "", "https://",
          "https://exa mple.org", "javascript:alert(1)"}) {
        EXPECT_FALSE(HttpUrl::parse(refused)) << refused;
    }
}

TEST(HttpUrl, LoopbackHosts) {
    for (const char* host :
         {"localhost", "127.0.0.1", "127.255.0.9", "[::1]", "[::ffff:127.0.0.1]"}) {
        EXPECT_TRUE(HttpUrl::isLoopbackHost(host)) << host;
    }
    // Names that merely begin with a loopback host must fail, as must a mapped IPv6 address whose
    // inner IPv4 is not 127.x.x.x.
    for (const char* host :
         {"example.org", "128.0.0.1", "10.0.0.1", "[::2]", "localhost.example.org",
          "127.0.0.1.example.org", "", "[::ffff:10.0.0.1]"}) {
        EXPECT_FALSE(HttpUrl::isLoopbackHost(host)) << host;
    }
}

TEST(HttpUrl, PathSegmentsCannotLeaveTheirPlace) {
    const struct {
        const char* text;
        // Dots need no escaping, so encoding would leave "." and ".." as steps in the path; they
        // yield nothing instead.
        std::optional<std::string> segment;
    } cases[] = {
        {"abc123", "abc123"},   {"A-b_c.d~e", "A-b_c.d~e"}, {"../me", "..%2Fme"}, {"a/b", "a%2Fb"},
        {"a?b#c", "a%3Fb%23c"}, {"a b%", "a%20b%25"},       {"\r\n", "%0D%0A"},   {"é", "%C3%A9"},
        {".", std::nullopt},    {"..", std::nullopt},       {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpUrl::pathSegment(c.text), c.segment) << c.text;
    }
}

} // namespace

} // namespace ostrakel_tests::http_url_test_cpp
