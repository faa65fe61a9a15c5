// Deleting and exporting the account against the stand-in server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace ostrakel_tests::sync_client_account_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::expectSyncError;
using ostrakel::tests::SyncRig;

// A successful deletion resets the local record as well as the stored secrets, keeping just the
// server address and the e-mail, which moves to previousEmail.
TEST(SyncAccountDeletion, EmptyTextsSendAnEmptyObjectAndSignOut) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // Moves several fields away from their defaults first; otherwise the comparison below could
    // not show that they were reset.
    client.update([](SyncAccount& a) {
        a.syncOnLaunch = false;
        a.lastServerTime = 77;
        a.hashes["plans/a"] = "h";
        a.termsVersion = "2";
    });
    client.deleteAccount("", "", "");

    const auto sent = rig.server.requests("DELETE", "/v1/me");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "{}");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_TRUE(sent[0].header("Authorization"));
    EXPECT_FALSE(rig.server.hasUser(SyncRig::email));

    SyncAccount expected;
    expected.server = rig.server.baseUrl();
    // Keeping the old address lets a later sign-in notice that it belongs to a different account.
    expected.previousEmail = SyncRig::email;
    EXPECT_EQ(client.account(), expected); // syncOnLaunch back to true, all else cleared
    EXPECT_TRUE(rig.secrets->all().empty());
    // Destroying the client waits for its background calls, so the count below is final. Unlike a
    // sign-out, a deletion sends no logout.
    rig.client.reset();
    EXPECT_EQ(rig.server.count("POST", "/v1/auth/logout"), 0u);
}

// A field is left out when its text is empty, not when it is blank: the single space in the second
// call is sent as the password. Keys go out in alphabetical order, whatever the order of the
// arguments.
TEST(SyncAccountDeletion, OnlyNonEmptyTextsAreSent) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.script("DELETE", "/v1/me", {200, "{}"}, 2);
    client.deleteAccount(SyncRig::password, "", "");
    EXPECT_EQ(rig.server.requests("DELETE", "/v1/me")[0].body, R"({"password":"correct horse"})");
    // The first deletion signed the client out, so the second needs a new sign-in.
    rig.signedIn();
    client.deleteAccount(" ", "DELETE", "a@b");
    EXPECT_EQ(rig.server.requests("DELETE", "/v1/me")[1].body,
              R"({"confirm":"DELETE","email":"a@b","password":" "})");
}

// The local reset may happen only after the server has agreed. A wrong password therefore leaves
// both the account record and the user on the server.
TEST(SyncAccountDeletion, RefusalKeepsTheAccount) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const SyncAccount before = client.account();
    expectSyncError([&] { client.deleteAccount("wrong", "", ""); }, SyncError::Kind::http, 403,
                    "wrong_password");
    EXPECT_EQ(client.account(), before);
    EXPECT_TRUE(rig.server.hasUser(SyncRig::email));
}

// The archive is handed back byte for byte. A status that is not a success throws, so an error
// body can never be taken for an archive.
TEST(SyncAccountExport, ReturnsTheBytesUnread) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end after four characters.
    const std::string zip("PK\x03\x04\x00\xFF binary", 14);
    rig.server.script("GET", "/v1/me/export", {200, zip, "application/zip"});
    EXPECT_EQ(client.exportAccount(), zip);
    rig.server.script("GET", "/v1/me/export", {503, R"({"detail":"later"})"});
    EXPECT_THROW(client.exportAccount(), SyncError);

    SyncRig signedOut;
    SyncClient& none = signedOut.open();
    // The server is set, which leaves the missing sign-in as the only reason to refuse. That
    // happens before any request goes out.
    none.setServer(signedOut.server.baseUrl());
    expectSyncError([&] { (void)none.exportAccount(); }, SyncError::Kind::notSignedIn);
    EXPECT_TRUE(signedOut.server.requests().empty());
}

} // namespace

} // namespace ostrakel_tests::sync_client_account_test_cpp
