// Sign-in, token renewal, sign-out, terms acceptance and the account switch, against the
// stand-in server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace ostrakel_tests::sync_client_auth_test_cpp {

namespace {

using ostrakel::tests::eventually;
using ostrakel::tests::waitBound;

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::expectSyncError;
using ostrakel::tests::FakeAccountServer;
using ostrakel::tests::SyncRig;

/// Waits for the server to have seen `method path`.
bool waitFor(const FakeAccountServer& server, const std::string& method, const std::string& path) {
    // Gives false if the request has not arrived by the time the waiting ends, so callers must
    // assert the result before they index into the list of requests.
    return eventually([&] { return server.count(method, path) > 0; });
}

// Checks both sides of a sign-in: what the account record takes from the reply, and what was sent
// to get it.
TEST(SyncSignIn, PasswordSignInAdoptsTheTokenReply) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    // The rig's clock moves only when a test advances it, so this is also the time at which the
    // reply is handled.
    const Date before = rig.now();
    client.login(SyncRig::email, SyncRig::password, "Trevanor Linux");

    const SyncAccount account = client.account();
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(account.email, SyncRig::email);
    EXPECT_EQ(account.name, "Ada Diver");
    ASSERT_TRUE(account.accessExpiresAt);
    // The stored expiry is 30 s earlier than the real one: a token of 3600 s gives 3570. Later
    // checks compare the clock with this value and need no margin of their own.
    EXPECT_DOUBLE_EQ(account.accessExpiresAt->secondsSince2001, before.secondsSince2001 + 3570);

    const auto sent = rig.server.requests("POST", "/v1/auth/login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"client":"Trevanor Linux","email":"diver@example.org",)"
                            R"("password":"correct horse"})");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    // A sign-in goes out without a token, as there is none to send yet.
    EXPECT_FALSE(sent[0].header("Authorization"));
    EXPECT_EQ(sent[0].header("X-Trevanor-Version"), "1.6");
}

// Three ways to sign in, each refused by the server. The record is compared as a whole, so a
// refusal must not leave even a new e-mail behind.
TEST(SyncSignIn, RefusalsLeaveTheAccountAsItWas) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    const SyncAccount before = client.account();
    expectSyncError([&] { client.login(SyncRig::email, "wrong", "c"); }, SyncError::Kind::http, 401,
                    "invalid_credentials");
    expectSyncError([&] { client.registerAccount(SyncRig::email, "pw", "Ada", "c"); },
                    SyncError::Kind::http, 409, "email_taken");
    expectSyncError([&] { client.loginWithApple("garbage", "Ada", "c"); }, SyncError::Kind::http,
                    401, "invalid_identity_token");
    EXPECT_EQ(client.account(), before);
}

// Registering signs the user in at once. The Apple sign-in then runs on a client that is already
// signed in and replaces the account, without a sign-out in between.
TEST(SyncSignIn, RegistrationAndIdentityTokenSignIn) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    client.registerAccount("new@example.org", "pw", "Newt", "c");
    EXPECT_TRUE(rig.server.hasUser("new@example.org"));
    EXPECT_EQ(client.account().email, "new@example.org");
    EXPECT_EQ(rig.server.requests("POST", "/v1/auth/register")[0].body,
              R"({"client":"c","email":"new@example.org","name":"Newt","password":"pw"})");

    client.loginWithApple("apple:fish@example.org", "Fish", "c");
    EXPECT_EQ(client.account().email, "fish@example.org");
    EXPECT_EQ(rig.server.requests("POST", "/v1/auth/apple")[0].body,
              R"({"client":"c","name":"Fish","token":"apple:fish@example.org"})");
}

// A reply that carries no terms version must not erase the one on record: "1" survives the first
// sign-in, and the second replaces it with the "7" from the server.
TEST(SyncSignIn, TermsVersionOfTheReplyIsTakenOnlyWhenPresent) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    client.update([](SyncAccount& a) { a.termsVersion = "1"; });
    client.login(SyncRig::email, SyncRig::password, "c");
    EXPECT_EQ(client.account().termsVersion, "1");

    rig.server.addUser("t@example.org", "pw", "T", "7");
    client.login("t@example.org", "pw", "c");
    EXPECT_EQ(client.account().termsVersion, "7");
}

// A sign-in under a different e-mail stores the earlier one in previousEmail, and a switch is
// reported when the two differ.
TEST(SyncSignIn, SwitchOfAccountIsNoticed) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    EXPECT_FALSE(client.switchedAccount()); // no earlier e-mail

    // The same address in other letters is the same person, so it neither sets previousEmail nor
    // counts as a switch.
    rig.server.addUser("DIVER@Example.org", SyncRig::password, "Ada");
    client.login("DIVER@Example.org", SyncRig::password, "c");
    EXPECT_FALSE(client.account().previousEmail);
    EXPECT_FALSE(client.switchedAccount());

    rig.server.addUser("other@example.org", "pw", "Bo");
    client.login("other@example.org", "pw", "c");
    // The remembered address is the one in use just before, in the spelling of that sign-in.
    EXPECT_EQ(client.account().previousEmail, "DIVER@Example.org");
    EXPECT_TRUE(client.switchedAccount());

    client.setPendingSwitchDecision(true);
    EXPECT_TRUE(client.account().pendingSwitchDecision);
    // Clearing the pending flag settles the switch: previousEmail takes the current address, the
    // two match again and the switch is no longer reported.
    client.setPendingSwitchDecision(false);
    EXPECT_EQ(client.account().previousEmail, "other@example.org");
    EXPECT_FALSE(client.switchedAccount());
}

// The user code is what gets approved or expired, while the client polls with the device code.
// Each poll is one request, and the caller decides whether to try again.
TEST(SyncDeviceSignIn, PollsUntilConfirmedExpiredOrRefused) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    const DeviceStart start = client.deviceStart("Trevanor Linux");
    EXPECT_FALSE(start.deviceCode.empty());
    EXPECT_EQ(start.verificationURL, rig.server.baseUrl() + "/device");
    EXPECT_EQ(start.expiresIn, 600);

    // Waiting for the user is reported as an error of its own kind, so the caller can keep polling
    // on this one and stop on the others. The account stays untouched.
    expectSyncError([&] { client.devicePoll(start.deviceCode); }, SyncError::Kind::pending);
    EXPECT_FALSE(client.account().isSignedIn());
    rig.server.approveDevice(start.userCode, SyncRig::email);
    // The successful poll also adopts the tokens, so no separate sign-in follows.
    EXPECT_TRUE(client.devicePoll(start.deviceCode));
    EXPECT_TRUE(client.account().isSignedIn());
    EXPECT_EQ(rig.server.requests("POST", "/v1/auth/device/token")[0].body,
              R"({"device_code":")" + start.deviceCode + R"("})");

    // Needs a new start, because the first code has been used up by the sign-in.
    const DeviceStart late = client.deviceStart("c");
    rig.server.expireDevice(late.userCode);
    expectSyncError([&] { client.devicePoll(late.deviceCode); }, SyncError::Kind::expired);
    // Another 400 is an HTTP error, not an expiry.
    expectSyncError([&] { client.devicePoll("no-such-code"); }, SyncError::Kind::http, 400,
                    "invalid_grant");
    // A server fault is passed on with its status and detail and is not taken for a pending or
    // expired code.
    rig.server.script("POST", "/v1/auth/device/token", {503, R"({"detail":"maintenance"})"});
    expectSyncError([&] { client.devicePoll("x"); }, SyncError::Kind::http, 503, "maintenance");
}

// Calls look at the stored expiry before they go out, and the renewal replaces both tokens.
TEST(SyncTokens, ExpiredTokenIsRenewedBeforeTheCallAndRotates) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // Kept for later, because the renewal overwrites it in the account.
    const auto firstRefresh = client.account().refreshToken;
    (void)client.serverCapabilities();
    EXPECT_EQ(rig.server.count("POST", "/v1/auth/refresh"), 0u);

    rig.advance(3571); // inside the 30 s margin of a 3600 s token
    // Makes the server refuse the old access token, so the next call can succeed only with a
    // renewed one.
    rig.server.revokeAccessTokens();
    (void)client.serverCapabilities();
    const auto refreshes = rig.server.requests("POST", "/v1/auth/refresh");
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].body, R"({"refresh_token":")" + *firstRefresh + R"("})");
    // The refresh token travels in the body; the access token that has run out is not sent along.
    EXPECT_FALSE(refreshes[0].header("Authorization"));
    EXPECT_NE(client.account().refreshToken, firstRefresh);
    // The new refresh token must reach the secret store as well. The server does not accept a used
    // one again, so a stale copy there would lose the sign-in at the next start.
    EXPECT_EQ(json::parse(rig.secrets->all().begin()->second)["refreshToken"],
              *client.account().refreshToken);
}

// A life of 10 s less the 30 s margin puts the expiry 20 s in the past as soon as the token
// arrives. The renewal must then happen once for each call, without looping until it gets a token
// that lasts.
TEST(SyncTokens, ShortLivedTokensAreRenewedBeforeEveryCall) {
    SyncRig rig;
    rig.server.setAccessLifetime(10);
    SyncClient& client = rig.signedIn();
    for (int i = 1; i <= 3; ++i) {
        (void)client.serverCapabilities();
        EXPECT_EQ(rig.server.count("POST", "/v1/auth/refresh"), static_cast<std::size_t>(i));
    }
}

// Eight threads find the same overdue token. One of them renews it and the others must wait for
// that result and use it, since a refresh token works just once.
TEST(SyncTokens, ConcurrentCallsShareOneRenewalAndStaySignedIn) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000);
    rig.server.revokeAccessTokens();
    // The renewal is held until every call has started, so they find the token due while it
    // is under way.
    rig.server.hold("POST", "/v1/auth/refresh",
                    std::chrono::duration_cast<std::chrono::milliseconds>(waitBound));
    std::vector<std::thread> threads;
    // Atomic because eight threads change them while the test's own thread reads them.
    std::atomic<int> started{0};
    std::atomic<int> succeeded{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            try {
                ++started;
                (void)client.pull(0);
                ++succeeded;
            } catch (const std::exception& e) {
                // An exception that left the thread would end the whole test program, so it is
                // turned into an ordinary failure.
                ADD_FAILURE() << e.what();
            }
        });
    }
    // Checked without stopping the test, since the release and the joins below have to run in any
    // case: destroying a thread that was not joined ends the program.
    EXPECT_TRUE(eventually([&] { return started == 8 && rig.server.held() == 1; }));
    rig.server.release();
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(succeeded, 8);
    // The server refuses a used refresh token: a second renewal would have signed the user out.
    EXPECT_EQ(rig.server.count("POST", "/v1/auth/refresh"), 1u);
    EXPECT_TRUE(client.account().isSignedIn());
}

// Only a refusal of the refresh token itself proves that the sign-in is over. A 500 says nothing
// about the token, so the account and its one stored secret remain and a later call can try again.
TEST(SyncTokens, RefusedRenewalSignsOutOtherFailuresKeepTheTokens) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    client.update([](SyncAccount& a) { a.termsVersion = "3"; });
    rig.advance(4000);

    rig.server.script("POST", "/v1/auth/refresh", {500, R"({"detail":"busy"})"});
    expectSyncError([&] { (void)client.pull(0); }, SyncError::Kind::http, 500, "busy");
    EXPECT_TRUE(client.account().isSignedIn());
    EXPECT_EQ(rig.secrets->all().size(), 1u);

    rig.server.revokeRefreshTokens();
    expectSyncError([&] { (void)client.pull(0); }, SyncError::Kind::http, 401,
                    "invalid_refresh_token");
    // Signing out this way clears the tokens and the expiry but keeps the e-mail and the accepted
    // terms, so the user can sign in again without losing them.
    const SyncAccount account = client.account();
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_FALSE(account.accessToken);
    EXPECT_FALSE(account.accessExpiresAt);
    EXPECT_EQ(account.email, SyncRig::email);
    EXPECT_EQ(account.termsVersion, "3");
    EXPECT_TRUE(rig.secrets->all().empty());
    // Opening the client anew reads what was stored, which shows that the sign-out was saved and
    // not merely held in memory.
    EXPECT_FALSE(rig.open().account().isSignedIn());
}

// A refusal counts only against the token that was sent. If the account holds a newer one by then,
// the refusal must be dropped, or a sign-in just made would be undone by an old answer.
TEST(SyncTokens, RefusalOfATokenReplacedMeanwhileKeepsTheNewSignIn) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000);
    // Two settings for the same call: what it will answer, and that the answer is held back until
    // the release.
    rig.server.script("POST", "/v1/auth/refresh",
                      {401, R"({"detail":"invalid_refresh_token"})", "application/json", {}});
    rig.server.hold("POST", "/v1/auth/refresh", ostrakel::tests::waitBound);
    // Runs on its own thread because it blocks until the held renewal is let go. It must then
    // succeed with the tokens of the new sign-in.
    std::thread caller([&] { EXPECT_NO_THROW((void)client.pull(0)); });
    // Signs in again while the renewal with the old token is under way.
    EXPECT_TRUE(eventually([&] { return rig.server.held() == 1; }));
    client.login(SyncRig::email, SyncRig::password, "c");
    rig.server.release();
    // Joining first makes sure the late refusal has been handled before the account is checked.
    caller.join();
    EXPECT_TRUE(client.account().isSignedIn());
    // The new access token is still valid, so no second renewal is needed.
    EXPECT_EQ(rig.server.count("POST", "/v1/auth/refresh"), 1u);
}

// An access token alone does not count as signed in, so it is not even tried. A pull and a direct
// renewal fail in the same way, before any request.
TEST(SyncTokens, NoRefreshTokenMeansNotSignedInWithoutNetwork) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    client.update([](SyncAccount& a) { a.accessToken = "at"; });
    expectSyncError([&] { (void)client.pull(0); }, SyncError::Kind::notSignedIn);
    expectSyncError([&] { client.refreshIfNeeded(); }, SyncError::Kind::notSignedIn);
    EXPECT_TRUE(rig.server.requests().empty());
}

// Where other calls throw, this one answers with an empty optional, so a caller can simply go on
// without a token.
TEST(SyncTokens, BearerGivesTheTokenOrNothing) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    EXPECT_EQ(client.bearer(), client.account().accessToken);

    // The token is due and its renewal will be refused; the error must not get out.
    rig.advance(4000);
    rig.server.revokeRefreshTokens();
    EXPECT_FALSE(client.bearer());

    SyncRig other;
    SyncClient& emptyServer = other.open();
    // Both tokens are present but no server is set. That is not signed in, and there is nowhere to
    // send a renewal.
    emptyServer.update([](SyncAccount& a) {
        a.refreshToken = "r";
        a.accessToken = "a";
    });
    EXPECT_FALSE(emptyServer.bearer());
    EXPECT_TRUE(other.server.requests().empty());
}

// The local reset is complete when the call returns, while the message to the server follows in
// the background.
TEST(SyncSignOut, ResetsLocallyAndTellsTheServerWithoutCredentialsHeaders) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    client.update([](SyncAccount& a) {
        a.syncOnLaunch = false;
        a.lastServerTime = 12;
    });
    // Copied beforehand, because signing out clears it and the logout body below must still
    // contain it.
    const std::string refreshToken = *client.account().refreshToken;
    client.signOut();

    // Whatever is not set here must be back at its default, such as the server time of 12. Unlike
    // a deletion, a sign-out keeps the user's syncOnLaunch choice.
    SyncAccount expected;
    expected.server = rig.server.baseUrl();
    expected.syncOnLaunch = false;
    expected.previousEmail = SyncRig::email;
    EXPECT_EQ(client.account(), expected);
    EXPECT_TRUE(rig.secrets->all().empty());

    // The test has to wait for the background call, and to stop if it never comes, since the next
    // line takes the first element of the list.
    ASSERT_TRUE(waitFor(rig.server, "POST", "/v1/auth/logout"));
    const auto logout = rig.server.requests("POST", "/v1/auth/logout")[0];
    EXPECT_EQ(logout.body, R"({"refresh_token":")" + refreshToken + R"("})");
    EXPECT_EQ(logout.header("Content-Type"), "application/json");
    // The capabilities header is still sent, although the version header and the user agent of
    // ordinary calls are absent.
    EXPECT_EQ(logout.header("X-Trevanor-Capabilities"), "cylinder-body-v1");
    EXPECT_FALSE(logout.header("Authorization"));
    EXPECT_FALSE(logout.header("User-Agent"));
    EXPECT_FALSE(logout.header("X-Trevanor-Version"));
}

// There is no token to give up, so no logout is needed, but the local reset still takes place.
TEST(SyncSignOut, WithoutRefreshTokenNothingIsSent) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    client.update([](SyncAccount& a) {
        a.syncOnLaunch = false;
        // With no current e-mail to take its place, the earlier address must survive the sign-out
        // and not be overwritten with nothing.
        a.previousEmail = "before@example.org";
        a.accessToken = "at";
    });
    client.signOut();
    EXPECT_EQ(client.account().server, rig.server.baseUrl());
    EXPECT_FALSE(client.account().syncOnLaunch);
    EXPECT_EQ(client.account().previousEmail, "before@example.org");
    EXPECT_FALSE(client.account().accessToken);
    rig.client.reset(); // waits for any background call
    EXPECT_TRUE(rig.server.requests().empty());
}

// The version the server reports is the one recorded; the requested one is used only when the
// reply names none.
TEST(SyncTerms, AcceptanceIsRecordedFromTheReplyOrTheRequest) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    EXPECT_EQ(client.acceptTerms("2"), "2");
    EXPECT_EQ(client.account().termsVersion, "2");
    EXPECT_EQ(rig.server.termsVersionOf(SyncRig::email), "2");
    const auto sent = rig.server.requests("POST", "/v1/me/terms");
    EXPECT_EQ(sent[0].body, R"({"version":"2"})");
    EXPECT_TRUE(sent[0].header("Authorization"));

    // An empty object names no version, so the requested "3" is returned and stored.
    rig.server.script("POST", "/v1/me/terms", {200, "{}"});
    EXPECT_EQ(client.acceptTerms("3"), "3");
    // Here the reply differs from the request, and its "3.1" wins over the "3" that was asked for.
    rig.server.script("POST", "/v1/me/terms", {200, R"({"terms_version":"3.1"})"});
    EXPECT_EQ(client.acceptTerms("3"), "3.1");
    EXPECT_EQ(client.account().termsVersion, "3.1");

    // A refused acceptance throws before anything is recorded, so the version on record is still
    // the one from the last success.
    rig.server.script("POST", "/v1/me/terms", {400, R"({"detail":"unknown_version"})"});
    expectSyncError([&] { client.acceptTerms("9"); }, SyncError::Kind::http, 400,
                    "unknown_version");
    EXPECT_EQ(client.account().termsVersion, "3.1");
}

} // namespace

} // namespace ostrakel_tests::sync_client_auth_test_cpp
