// The Garmin Connect client against a stand-in of the Garmin services on loopback.
#include "ostrakel/divelog/garmin_connect_client.hpp"
#include "ostrakel/divelog/garmin_error.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/network_error.hpp"

#include "tests/fake_server/fake_garmin_server.hpp"
#include "tests/support/memory_secret_store.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

namespace ostrakel_tests::garmin_connect_client_test_cpp {

using namespace ostrakel;
using ostrakel::tests::FakeGarminServer;

namespace {

// Drives a GarminConnectClient through real HTTP requests to a FakeGarminServer: sign-in, token
// renewal, activity paging, FIT downloads and storage of the session. A Rig holds the server, a
// folder, a secret store and a client. Scripted replies for a path are used up in order before the
// server's normal answers, and the recorded requests show what the client sent. Rig::signIn clears
// that record, so counts taken after it leave out the login. The clock stands still at this value,
// in seconds, so a token's expiry can be set at a known distance from it.
constexpr double now = 1'700'000'000.0;

// Members are destroyed in reverse order, so the client goes first, while the server and the
// folder it works with still exist. The secret store is shared by the clients that make() builds.
struct Rig {
    FakeGarminServer server;
    tests::TempDir dir;
    std::shared_ptr<tests::MemorySecretStore> secrets =
        std::make_shared<tests::MemorySecretStore>();
    std::unique_ptr<GarminConnectClient> client;

    Rig() {
        server.setAccount("ann@example.org", "pw", std::nullopt, "Ann Diver");
        client = make();
    }
    // Builds a further client over the same folder and secret store, which lets a test see what a
    // new client finds of an earlier one's session. One base address serves for all four services.
    std::unique_ptr<GarminConnectClient> make(bool isolated = false) {
        const auto base = server.baseUrl();
        return std::make_unique<GarminConnectClient>(
            dir.path() / "garmin.json", std::make_shared<CurlHttpClient>(), secrets,
            GarminConnectClient::Options{.services = {base, base, base, base},
                                         .isolated = isolated,
                                         .now = [] { return now; }});
    }
    void signIn() {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // a session and with the requests still recorded.
        ASSERT_EQ(client->login("ann@example.org", "pw", std::nullopt).kind,
                  GarminConnectClient::LoginResult::Kind::signedIn);
        server.clearRequests();
    }
};

// Runs f and returns the GarminError it throws. If f returns normally, ADD_FAILURE marks the test
// as failed, so the parse() value returned after it cannot make a test that expects parse() pass.
// Exceptions of other types go through to the caller.
template <class F> GarminError garminError(F&& f) {
    try {
        f();
    } catch (const GarminError& e) {
        return e;
    }
    ADD_FAILURE() << "no GarminError";
    return GarminError::parse();
}

// A FIT file with one definition and no records.
std::string fitBytes() {
    // The length is given because the text holds zero bytes, at which the constructor for a plain
    // C string would stop.
    const std::string records("\x40\x00\x00\x14\x00\x00", 6);
    // The header is 14 bytes: its own size at 0, the size of the records from 4 on, low byte
    // first, and the signature at 8. One byte is enough for the 6 bytes of records. With two zero
    // bytes in the place of the checksum the file has 14 + 6 + 2 = 22 bytes.
    std::string fit(14, '\0');
    fit[0] = 14;
    fit[4] = static_cast<char>(records.size());
    fit.replace(8, 4, ".FIT");
    return fit + records + std::string(2, '\0');
}

// A ZIP archive of stored entries.
std::string zip(const std::vector<std::pair<std::string, std::string>>& files) {
    // Local headers and data go straight to out, while the central directory grows beside it and
    // is appended at the end, since ZIP wants it after the entries.
    std::string out, central;
    // Appends the low n bytes of v, lowest first, whatever the byte order of the machine:
    // 0x04034b50 in 4 bytes becomes 50 4b 03 04.
    auto le = [](std::string& s, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    for (const auto& [name, data] : files) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // Taken before the local header is appended, as the central record has to point at that
        // header's first byte.
        const auto offset = static_cast<std::uint32_t>(out.size());
        // The two kinds of header share their middle fields. The central one has one more version
        // field in front and, before the name, further fields that end with the offset.
        auto header = [&](std::string& s, bool isCentral) {
            le(s, isCentral ? 0x02014b50 : 0x04034b50, 4);
            if (isCentral) {
                le(s, 20, 2);
            }
            le(s, 20, 2);
            le(s, 0, 2);
            le(s, 0, 2);
            le(s, 0, 4);
            le(s, crc, 4);
            // The packed and the unpacked size are the same for a stored entry, hence the same
            // number twice.
            le(s, static_cast<std::uint32_t>(data.size()), 4);
            le(s, static_cast<std::uint32_t>(data.size()), 4);
            le(s, static_cast<std::uint32_t>(name.size()), 2);
            le(s, 0, 2);
            if (isCentral) {
                le(s, 0, 2);
                le(s, 0, 2);
                le(s, 0, 2);
                le(s, 0, 4);
                le(s, offset, 4);
            }
            s += name;
        };
        header(out, false);
        out += data;
        header(central, true);
    }
    // Has to be read before central is appended; afterwards out.size() would give the end of the
    // directory and not its start.
    const auto centralAt = static_cast<std::uint32_t>(out.size());
    out += central;
    le(out, 0x06054b50, 4);
    le(out, 0, 4);
    le(out, static_cast<std::uint32_t>(files.size()), 2);
    le(out, static_cast<std::uint32_t>(files.size()), 2);
    le(out, static_cast<std::uint32_t>(central.size()), 4);
    le(out, centralAt, 4);
    le(out, 0, 2);
    return out;
}

// Makes n entries with distinct ids from 1000 on. An id, a diving type and a start time are enough
// for fetchDives to keep an entry.
nlohmann::json activities(int n) {
    auto list = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        list.push_back({{"activityId", 1000 + i},
                        {"activityType", {{"typeKey", "single_gas_diving"}}},
                        {"beginTimestamp", 1.7e12 + i}});
    }
    return list;
}

} // namespace

TEST(GarminConnectClient, SignInWithCodeKeepsSessionAndSavesSecretly) {
    Rig rig;
    // Sets the account again, now with a code, so that a correct password alone ends in
    // mfaRequired.
    rig.server.setAccount("ann@example.org", "pw", "123456", "Ann Diver");
    const auto first = rig.client->login("ann@example.org", "pw", std::nullopt);
    EXPECT_EQ(first, (GarminConnectClient::LoginResult{
                         GarminConnectClient::LoginResult::Kind::mfaRequired, "email"}));
    EXPECT_FALSE(rig.client->isSignedIn());
    // The password is empty here: the second step works from what the client kept of the first.
    const auto second = rig.client->login("ann@example.org", "", "123456");
    EXPECT_EQ(second.value, "Ann Diver");
    const auto verify = rig.server.requests("/mobile/api/mfa/verifyCode");
    ASSERT_EQ(verify.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(verify[0].body)["mfaMethod"], "email");
    EXPECT_EQ(verify[0].query.at("clientId"), "GCM_IOS_DARK");
    // The password never leaves in the second step and is never stored.
    EXPECT_EQ(verify[0].body.find("pw"), std::string::npos);
    // The session lies in the secret store under a key made from the file's path; the file itself
    // is not written.
    const auto saved =
        rig.secrets->read(GarminConnectClient::secretKey(rig.dir.path() / "garmin.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->find("\"pw\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "garmin.json"));
    // A new client over the same location is signed in.
    EXPECT_EQ(rig.make()->displayName(), "Ann Diver");
}

TEST(GarminConnectClient, SignInFailures) {
    // The rows show what decides the error. A 429 wins over a body that says SUCCESSFUL, while a
    // known type in the body wins over status 401. SUCCESSFUL without a ticket is a parse error,
    // and an unknown type is reported with the HTTP status, even when that is 200.
    struct Case {
        const char* name;
        FakeGarminServer::Reply reply;
        GarminError error;
    } const cases[] = {
        {"rate limit",
         {429, R"({"responseStatus":{"type":"SUCCESSFUL"}})"},
         GarminError::rateLimited()},
        {"html page", {403, "<html>no</html>", "text/html"}, GarminError::http(403)},
        {"no ticket", {200, R"({"responseStatus":{"type":"SUCCESSFUL"}})"}, GarminError::parse()},
        {"wrong password",
         {401, R"({"responseStatus":{"type":"INVALID_USERNAME_PASSWORD"}})"},
         GarminError::invalidCredentials()},
        {"other type", {200, R"({"responseStatus":{"type":"LOCKED"}})"}, GarminError::http(200)},
    };
    for (const auto& c : cases) {
        // A new Rig for each row keeps scripted replies and sessions from reaching the next one.
        Rig rig;
        rig.server.script("/mobile/api/login", c.reply);
        EXPECT_EQ(garminError([&] { rig.client->login("ann@example.org", "pw", std::nullopt); }),
                  c.error)
            << c.name;
        EXPECT_FALSE(rig.client->isSignedIn()) << c.name;
    }
}

TEST(GarminConnectClient, ExchangeTriesClientsInOrder) {
    Rig rig;
    // The server accepts this one client id, and the tokens must then name the id that worked, as
    // the client tries several.
    rig.server.setAcceptedClient("WLWXSB_HDSSJWW_SUJQQZ_OIH_EP");
    rig.signIn();
    EXPECT_EQ(rig.client->tokens()->clientId, "WLWXSB_HDSSJWW_SUJQQZ_OIH_EP");

    Rig all;
    // Each refusal uses up one reply and moves the client on to its next id; the error reports the
    // last status, 403.
    for (int status : {400, 400, 401, 403}) {
        all.server.script("/di-oauth2-service/oauth/token", {status, "{}"});
    }
    EXPECT_EQ(garminError([&] { all.client->login("ann@example.org", "pw", std::nullopt); }),
              GarminError::http(403));

    Rig limited;
    // Unlike the refusals above, a 429 ends the exchange at once, so a single token request is
    // recorded.
    limited.server.script("/di-oauth2-service/oauth/token", {429, "{}"});
    EXPECT_EQ(garminError([&] { limited.client->login("ann@example.org", "pw", std::nullopt); }),
              GarminError::rateLimited());
    const auto tokenRequests = limited.server.requests("/di-oauth2-service/oauth/token");
    ASSERT_EQ(tokenRequests.size(), 1u);
    EXPECT_EQ(tokenRequests[0].header("authorization"),
              "Basic S0VFUFJTX0pQVEVZQU1fSEdBT1pEX0RMRlBQQkFfWE1fNjMzN1M3Og==");
}

TEST(GarminConnectClient, ProfileFailureFallsBackToEmail) {
    Rig rig;
    // The profile is read after the tokens have been obtained, so its failure costs the display
    // name and not the sign-in.
    rig.server.script("/userprofile-service/socialProfile", {500, "{}"});
    EXPECT_EQ(rig.client->login("ann@example.org", "pw", std::nullopt).value, "ann@example.org");
    EXPECT_TRUE(rig.client->isSignedIn());
}

TEST(GarminConnectClient, RenewalRules) {
    // A token with 100 s left is renewed before use, one with 200 s left is not. A 401 leads to
    // one renewal and one more try; a second 401 goes to the caller, which keeps the client from
    // renewing without end.
    struct Case {
        const char* name;
        double exp;
        std::vector<int> replies; ///< scripted statuses of the profile read, in order
        std::size_t renewals;
        std::optional<int> httpError;
    } const cases[] = {
        {"expires in 100 s", now + 100, {}, 1, std::nullopt},
        {"expires in 200 s", now + 200, {}, 0, std::nullopt},
        {"401 renews once", now + 200, {401}, 1, std::nullopt},
        {"401 twice", now + 200, {401, 401}, 1, 401},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Has to come before signIn, because the token is issued during the login.
        rig.server.setTokenExpiry(c.exp);
        rig.signIn();
        // Scripted after signIn, since the login reads the profile too and would use up these
        // replies.
        for (int status : c.replies) {
            rig.server.script("/userprofile-service/socialProfile", {status, "{}"});
        }
        if (c.httpError) {
            EXPECT_EQ(garminError([&] { rig.client->profileName(); }),
                      GarminError::http(*c.httpError))
                << c.name;
        } else {
            EXPECT_EQ(rig.client->profileName(), "Ann Diver") << c.name;
        }
        EXPECT_EQ(rig.server.requests("/di-oauth2-service/oauth/token").size(), c.renewals)
            << c.name;
    }
}

TEST(GarminConnectClient, RenewalKeepsOldTokensOnFailureAndRefreshWhenAbsent) {
    Rig rig;
    rig.signIn();
    // A copy, so that it still holds the old values after the client has tried to renew.
    const auto before = *rig.client->tokens();
    rig.server.script("/userprofile-service/socialProfile", {401, "{}"});
    rig.server.script("/di-oauth2-service/oauth/token", {400, "{}"});
    // A refused renewal is reported as notSignedIn, yet the tokens stay as they were, and the next
    // call can try again.
    EXPECT_EQ(garminError([&] { rig.client->profileName(); }), GarminError::notSignedIn());
    EXPECT_EQ(*rig.client->tokens(), before);

    rig.server.script("/userprofile-service/socialProfile", {401, "{}"});
    // This reply brings no refresh token. The client must keep the old one, or the session could
    // not be renewed after this.
    rig.server.script("/di-oauth2-service/oauth/token",
                      {200, nlohmann::json{{"access_token", rig.server.lastAccessToken()}}.dump()});
    EXPECT_EQ(rig.client->profileName(), "Ann Diver");
    EXPECT_EQ(rig.client->tokens()->refreshToken, before.refreshToken);

    Rig bare;
    // Without a refresh token there is nothing to renew with, so the 401 goes straight to the
    // caller and no token request is made.
    bare.client->adopt(GarminTokens{.accessToken = "x", .clientId = "c"});
    EXPECT_EQ(garminError([&] { bare.client->profileName(); }), GarminError::http(401));
    EXPECT_TRUE(bare.server.requests("/di-oauth2-service/oauth/token").empty());
}

TEST(GarminConnectClient, ActivityPaging) {
    Rig rig;
    rig.signIn();
    // A limit of 0 is answered without any request.
    EXPECT_TRUE(rig.client->fetchDives(0).empty());
    EXPECT_TRUE(rig.server.requests().empty());
    rig.server.setActivities(activities(300));
    EXPECT_EQ(rig.client->fetchDives(250).size(), 250u);
    const auto pages = rig.server.requests("/activitylist-service/activities/search/activities");
    ASSERT_EQ(pages.size(), 3u);
    // 250 dives are read in pages of at most 100, and the last page asks for just the 50 still
    // wanted.
    const std::pair<const char*, const char*> expected[] = {
        {"0", "100"}, {"100", "100"}, {"200", "50"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].query.at("start"), expected[i].first);
        EXPECT_EQ(pages[i].query.at("limit"), expected[i].second);
        EXPECT_EQ(pages[i].query.at("activityType"), "diving");
    }
    rig.server.clearRequests();
    // 30 entries are fewer than the 100 asked for, so the client takes the page as the last and
    // sends no second request.
    rig.server.setActivities(activities(30));
    EXPECT_EQ(rig.client->fetchDives(250).size(), 30u);
    EXPECT_EQ(rig.server.requests().size(), 1u);
    // An empty body with status 200 means no dives and is not a parse error.
    rig.server.script("/activitylist-service/activities/search/activities", {200, ""});
    EXPECT_TRUE(rig.client->fetchDives(5).empty());
}

TEST(GarminConnectClient, FitDownloadForms) {
    Rig rig;
    rig.signIn();
    rig.server.setFile("1", fitBytes());
    // The FIT entry is found behind another file and with its extension in capitals. The archive
    // after it has no such entry and gives a parse error.
    rig.server.setFile("2", zip({{"readme.txt", "x"}, {"ACT.FIT", fitBytes()}}));
    rig.server.setFile("3", zip({{"readme.txt", "x"}}));
    rig.server.setFile("5", fitBytes().substr(0, 18)); // a FIT file cut short
    EXPECT_EQ(rig.client->activityFIT(1), fitBytes());
    EXPECT_EQ(rig.client->activityFIT(2), fitBytes());
    EXPECT_EQ(garminError([&] { rig.client->activityFIT(3); }), GarminError::parse());
    EXPECT_EQ(garminError([&] { rig.client->activityFIT(5); }), GarminError::parse());
    // No file was set for 4, so the server's 404 is passed on with its status.
    EXPECT_EQ(garminError([&] { rig.client->activityFIT(4); }), GarminError::http(404));
}

TEST(GarminConnectClient, StorageAndIsolation) {
    Rig rig;
    rig.client->signOut(); // nothing saved: does nothing
    // With nothing in the secret store, the client takes its session from this plain file. adopt
    // then saves it secretly and deletes the file, so the tokens do not stay readable in the
    // folder.
    rig.dir.write("garmin.json", R"({"accessToken":"a","clientId":"c","displayName":"Old"})");
    auto fromFile = rig.make();
    EXPECT_EQ(fromFile->displayName(), "Old");
    fromFile->adopt(*fromFile->tokens());
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "garmin.json"));
    fromFile->signOut();
    // After signOut neither the store nor the file holds a session for a new client to find.
    EXPECT_FALSE(rig.make()->isSignedIn());

    auto isolated = rig.make(true);
    EXPECT_THROW(isolated->login("ann@example.org", "pw", std::nullopt), NetworkError);
    // The record covers the whole test, as nothing before this line sends a request; the isolated
    // client fails before it reaches the server.
    EXPECT_TRUE(rig.server.requests().empty());
    EXPECT_EQ(garminError([&] { rig.client->fetchDives(1); }), GarminError::notSignedIn());

    // The first service uses plain http to a host that is not loopback. The constructor itself
    // throws, so no client with such an address comes into being.
    EXPECT_THROW(GarminConnectClient(
                     rig.dir.path() / "g.json", nullptr, rig.secrets,
                     {.services = {"http://example.org", "https://a", "https://a", "https://a"}}),
                 Error);
}

} // namespace ostrakel_tests::garmin_connect_client_test_cpp
