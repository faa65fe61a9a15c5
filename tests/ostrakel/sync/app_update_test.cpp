// The update check: version order, the listing reply, and what is never asked.
#include "ostrakel/sync/app_update.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_account_server.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ostrakel_tests::app_update_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::FakeAccountServer;

// isNewer asks whether the first version is later than the second. Parts compare as numbers, so
// 1.10 comes after 1.9, which a comparison of texts would turn round.
TEST(AppUpdate, VersionsCompareByNumber) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    // Missing parts count as zero, so "2.0" and "2" are equal. An empty part is skipped: "1..3"
    // reads as 1.3, which is newer than 1.2 but not than 1.3. A sign is read as part of the
    // number, while "3-beta" does not count as 3 and a number too large to hold does not win over
    // 1.
    const Case cases[] = {
        {"1.10", "1.9", true},   {"1.9", "1.10", false},
        {"2.0", "2", false},     {"2", "2.0", false},
        {"1.2.1", "1.2", true},  {"1.2.x", "1.2", false},
        {"1.2", "1.2.x", false}, {"1..3", "1.2", true},
        {"1..3", "1.3", false},  {"0", "-1", true},
        {"-1", "0", false},      {"1.2", "1.2", false},
        {"3-beta", "0", false},  {"+4", "3", true},
        {"1.2", "", true},       {"99999999999999999999", "1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppUpdate::isNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
    }
}

// The status has three outcomes: nothing when no latest version is known, text 923 naming a newer
// version, and text 924 when the installed one is current. In the label an empty version becomes
// "dev" and an empty build "local".
TEST(AppUpdate, StatusLineAndBuildLabel) {
    // The language is set first so that the texts do not depend on what was chosen before.
    I18n::setLanguage("en");
    EXPECT_EQ(AppUpdate::statusText(std::nullopt, "1.2"), std::nullopt);
    EXPECT_EQ(AppUpdate::statusText(std::string("1.3"), "1.2"), I18n::text(923, "1.3"));
    EXPECT_EQ(AppUpdate::statusText(std::string("1.2"), "1.2"), I18n::text(924));
    EXPECT_EQ(AppUpdate::buildLabel("2.1", "57"), "2.1 · 57");
    EXPECT_EQ(AppUpdate::buildLabel("2.0", ""), "2.0 · local");
    EXPECT_EQ(AppUpdate::buildLabel("", ""), "dev · local");
}

TEST(AppUpdate, ListingReplies) {
    struct Case {
        const char* body;
        bool desktop;
        std::optional<std::string> version;
    };
    // With `desktop` set, the "mac-software" entry wins even when it comes second, so the same
    // body gives 1.5 for the desktop and 1.4 otherwise. The kind is a preference, not a condition:
    // a lone entry of another kind is still used. A version that is not text, or a body of the
    // wrong shape, gives nothing instead of throwing.
    const Case cases[] = {
        {R"({"results":[]})", true, std::nullopt},
        {R"({"results":[{"kind":"software","version":"1.4"},
                        {"kind":"mac-software","version":"1.5"}]})",
         true, "1.5"},
        {R"({"results":[{"kind":"software","version":"1.4"},
                        {"kind":"mac-software","version":"1.5"}]})",
         false, "1.4"},
        {R"({"results":[{"kind":"other","version":"1.6"}]})", true, "1.6"},
        {R"({"results":[{"kind":"mac-software","version":7}]})", true, std::nullopt},
        {R"({"results":[1]})", true, std::nullopt},
        {R"({"results":{}})", true, std::nullopt},
        {R"([])", true, std::nullopt},
        {"not json", true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppUpdate::versionInListing(c.body, c.desktop), c.version) << c.body;
    }
}

// The third argument of latestVersion asks for the desktop listing, the fourth marks the isolated
// build.
TEST(AppUpdate, AsksTheListingOnlyWhenConfiguredTrustedAndNotIsolated) {
    FakeAccountServer server;
    FakeAccountServer::Reply reply;
    reply.body = R"({"results":[{"kind":"mac-software","version":"9.1"}]})";
    server.script("GET", "/releases.json", reply, 10);
    CurlHttpClient http;
    const auto address = server.baseUrl() + "/releases.json";

    EXPECT_EQ(AppUpdate::latestVersion(http, address, true, false), std::string("9.1"));
    auto asked = server.requests("GET", "/releases.json");
    ASSERT_EQ(asked.size(), 1u);
    // The desktop query adds the entity parameter to the configured address; the call without it
    // must request the address exactly as given.
    EXPECT_NE(asked[0].target.find("entity=desktopSoftware"), std::string::npos);
    // The listing holds just a "mac-software" entry, and the non-desktop call still accepts it.
    EXPECT_EQ(AppUpdate::latestVersion(http, address, false, false), std::string("9.1"));
    asked = server.requests("GET", "/releases.json");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].target, "/releases.json");

    // Clearing here lets the final check prove that none of the refused calls reached this server.
    server.clearRequests();
    // Off without an address, in the isolated build, and for an address that is not https.
    EXPECT_EQ(AppUpdate::latestVersion(http, "", true, false), std::nullopt);
    EXPECT_EQ(AppUpdate::latestVersion(http, address, true, true), std::nullopt);
    // Plain http was accepted above for the loopback server; for any other host it is refused. The
    // ftp address below is refused although its host is loopback.
    EXPECT_EQ(AppUpdate::latestVersion(http, "http://example.org/releases.json", true, false),
              std::nullopt);
    EXPECT_EQ(AppUpdate::latestVersion(http, "ftp://127.0.0.1/releases.json", true, false),
              std::nullopt);
    EXPECT_TRUE(server.requests().empty());
}

TEST(AppUpdate, OversizedOrFailedRepliesGiveNothing) {
    FakeAccountServer server;
    FakeAccountServer::Reply big;
    // The listing is well formed and names a version, and the padding alone is as long as the
    // limit, so a result here would mean that the size was not checked.
    big.body = R"({"results":[{"kind":"mac-software","version":"9.1","pad":")" +
               std::string(AppUpdate::maxListingBytes, 'x') + R"("}]})";
    server.script("GET", "/big.json", big);
    FakeAccountServer::Reply broken;
    broken.status = 500;
    broken.body = "down";
    server.script("GET", "/broken.json", broken);
    CurlHttpClient http;
    EXPECT_EQ(AppUpdate::latestVersion(http, server.baseUrl() + "/big.json", true, false),
              std::nullopt);
    EXPECT_EQ(AppUpdate::latestVersion(http, server.baseUrl() + "/broken.json", true, false),
              std::nullopt);
    // A failed connection ends like a failed reply, with no version and no exception, so callers
    // need to handle just one kind of absence.
    EXPECT_EQ(AppUpdate::latestVersion(http, "http://127.0.0.1:1/none.json", true, false),
              std::nullopt);
}

} // namespace

} // namespace ostrakel_tests::app_update_test_cpp
