// The account record: its file form, required keys and sign-in state.
#include "ostrakel/sync/sync_account.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::sync_account_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// These defaults also serve as the expected values after a deletion or sign-out, where the client
// resets the record, so changing one changes what those tests demand.
TEST(SyncAccount, FreshAccountIsSignedOut) {
    const SyncAccount fresh;
    EXPECT_EQ(fresh.server, "");
    EXPECT_FALSE(fresh.isSignedIn());
    EXPECT_TRUE(fresh.syncOnLaunch);
    EXPECT_FALSE(fresh.pendingSwitchDecision);
    EXPECT_EQ(fresh.lastServerTime, 0);
}

// Walks through the two conditions one at a time: a refresh token that is present and a server
// that is not empty. Taking either away signs the account out.
TEST(SyncAccount, SignedInNeedsRefreshTokenAndServerOnly) {
    SyncAccount account;
    // A token that is present but empty still counts, since the check asks whether the optional
    // holds a value and not what the value is.
    account.refreshToken = "";
    account.server = "https://example.org";
    EXPECT_TRUE(account.isSignedIn());
    account.server.clear();
    EXPECT_FALSE(account.isSignedIn());
    account.server = "https://example.org";
    account.refreshToken.reset();
    // An access token cannot make up for a missing refresh token, because it runs out and could
    // not be renewed.
    account.accessToken = "at";
    EXPECT_FALSE(account.isSignedIn());
}

// Fills each field with something other than its default, so a field forgotten by the writer or
// the reader shows up as a difference in the final comparison.
TEST(SyncAccount, FileFormKeepsEverythingButTheTokens) {
    SyncAccount account;
    account.server = "https://example.org";
    account.refreshToken = "rt";
    account.accessToken = "at";
    // Quarters and halves have an exact binary form, so the dates can be compared with plain
    // equality after the trip through text.
    account.accessExpiresAt = Date{700'000'000.25};
    account.email = "a@b.c";
    account.name = "Ada";
    account.termsVersion = "3";
    // Too large for 32 bits, so a reader or writer that narrowed the number would fail here.
    account.lastServerTime = 1'714'558'830'123;
    account.hashes = {{"plans/a", std::string(64, 'f')}};
    account.syncOnLaunch = false;
    account.lastSyncAt = Date{700'000'100.5};
    account.previousEmail = "old@b.c";
    account.pendingSwitchDecision = true;

    const json file = accountFileJson(account);
    EXPECT_FALSE(file.contains("refreshToken"));
    EXPECT_FALSE(file.contains("accessToken"));
    // Dates in seconds since 2001, fraction kept.
    EXPECT_EQ(file["accessExpiresAt"], 700'000'000.25);
    EXPECT_EQ(file["lastSyncAt"], 700'000'100.5);

    // The tokens are the one permitted loss between the record in memory and the record read back.
    SyncAccount expected = account;
    expected.refreshToken.reset();
    expected.accessToken.reset();
    // Dumping and parsing again sends the values through real JSON text, not just through the
    // in-memory tree.
    EXPECT_EQ(syncAccountFromJson(json::parse(file.dump())), expected);
}

// An unset optional must leave no key behind. A null would be read back just as well, as the next
// test shows for the e-mail, so only looking at the keys can catch one.
TEST(SyncAccount, AbsentFieldsAreLeftOutNotNull) {
    const json file = accountFileJson(SyncAccount{});
    for (const char* key :
         {"accessExpiresAt", "email", "name", "termsVersion", "lastSyncAt", "previousEmail"}) {
        EXPECT_FALSE(file.contains(key)) << key;
    }
}

// The minimal record also carries a null e-mail and an unknown key: the first reads as unset and
// the second is ignored, so neither stops the file from loading.
TEST(SyncAccount, ReadsTheFiveRequiredKeysAlone) {
    const auto minimal = json::parse(R"({"server":"https://x","lastServerTime":5,"hashes":{},
        "syncOnLaunch":false,"pendingSwitchDecision":false,"email":null,"unknown":[1]})");
    const SyncAccount account = syncAccountFromJson(minimal);
    EXPECT_EQ(account.server, "https://x");
    EXPECT_EQ(account.lastServerTime, 5);
    EXPECT_FALSE(account.syncOnLaunch);
    EXPECT_FALSE(account.email);
    EXPECT_FALSE(account.refreshToken);

    for (const char* key :
         {"server", "lastServerTime", "hashes", "syncOnLaunch", "pendingSwitchDecision"}) {
        // Works on a copy, so exactly one required key is missing in each round.
        json without = minimal;
        without.erase(key);
        EXPECT_THROW(syncAccountFromJson(without), DecodingError) << key;
    }
}

// A value of the wrong kind is refused even for optional keys such as the e-mail, where a missing
// key or a null would have been fine.
TEST(SyncAccount, RefusesValuesOfTheWrongKind) {
    const json minimal = json::parse(R"({"server":"https://x","lastServerTime":5,"hashes":{},
        "syncOnLaunch":true,"pendingSwitchDecision":false})");
    // The last entry matters for rounding: 1.5 as a server time must be refused and not cut down
    // to 1.
    const struct {
        const char* key;
        json value;
    } cases[] = {
        {"server", 1},
        {"hashes", json::array()},
        {"hashes", json{{"plans/a", 1}}},
        {"syncOnLaunch", "yes"},
        {"email", 3},
        {"accessExpiresAt", "tomorrow"},
        {"lastServerTime", 1.5},
    };
    for (const auto& c : cases) {
        // Starting from a record that loads, the replaced value is the only possible reason for
        // the error.
        json bad = minimal;
        bad[c.key] = c.value;
        EXPECT_THROW(syncAccountFromJson(bad), DecodingError) << c.key << " " << c.value;
    }
}

// The writer leaves tokens out, but the reader still takes them when they are there. Without this,
// an account file that holds its own tokens would load as signed out.
TEST(SyncAccount, ReadsTokensOfAnEarlierBuild) {
    const auto old = json::parse(R"({"server":"https://x","lastServerTime":0,"hashes":{},
        "syncOnLaunch":true,"pendingSwitchDecision":false,"refreshToken":"r","accessToken":"a"})");
    const SyncAccount account = syncAccountFromJson(old);
    EXPECT_EQ(account.refreshToken, "r");
    EXPECT_EQ(account.accessToken, "a");
    EXPECT_TRUE(account.isSignedIn());
}

} // namespace

} // namespace ostrakel_tests::sync_account_test_cpp
