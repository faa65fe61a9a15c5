// Recorded error replies of the account server, played through every call that can meet them.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::SyncRig;

SyncError::Kind kindOf(const std::string& name) {
    const std::pair<const char*, SyncError::Kind> kinds[] = {
        {"http", SyncError::Kind::http},
        {"pending", SyncError::Kind::pending},
        {"expired", SyncError::Kind::expired},
        {"notSignedIn", SyncError::Kind::notSignedIn},
    };
    for (const auto& [text, kind] : kinds) {
        if (name == text) {
            return kind;
        }
    }
    throw std::invalid_argument("unknown kind " + name);
}

void call(SyncRig& rig, SyncClient& client, const std::string& name) {
    if (name == "login") {
        client.login(SyncRig::email, SyncRig::password, "c");
    } else if (name == "register") {
        client.registerAccount("n@example.org", "pw", "N", "c");
    } else if (name == "deviceStart") {
        (void)client.deviceStart("c");
    } else if (name == "devicePoll") {
        (void)client.devicePoll("dc-1");
    } else if (name == "refresh") {
        rig.advance(4000);
        client.refreshIfNeeded();
    } else if (name == "capabilities") {
        (void)client.serverCapabilities();
    } else if (name == "pull") {
        (void)client.pull(0);
    } else if (name == "push") {
        (void)client.push({SyncItem{"plans", "A", std::nullopt, 1, true}});
    } else if (name == "acceptTerms") {
        (void)client.acceptTerms("9");
    } else if (name == "deleteAccount") {
        client.deleteAccount("pw", "", "");
    } else if (name == "export") {
        (void)client.exportAccount();
    } else if (name == "report") {
        client.reportProblem("t", "e", "g", "Linux", "1", "1", std::nullopt);
    } else {
        throw std::invalid_argument("unknown call " + name);
    }
}

TEST(SyncErrorMapping, RecordedRepliesBecomeTheirErrors) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/account_server/error_replies.json");
    const json cases = json::parse(in);
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const std::string name = c["name"];
        SyncRig rig;
        SyncClient& client = rig.signedIn();
        const SyncAccount before = client.account();
        rig.server.script(c["method"], c["path"], {c["status"].get<int>(), c["body"]});
        try {
            call(rig, client, c["call"]);
            ADD_FAILURE() << name << ": no error";
            continue;
        } catch (const SyncError& e) {
            EXPECT_EQ(e.kind(), kindOf(c["kind"])) << name;
            EXPECT_EQ(e.status(), c.value("code", 0)) << name;
            EXPECT_EQ(e.detail(), c.value("detail", "")) << name;
            EXPECT_FALSE(e.errorDescription().empty()) << name;
        }
        // Only a refused renewal changes the account: it signs out.
        if (c.value("signsOut", false)) {
            EXPECT_FALSE(client.account().isSignedIn()) << name;
        } else {
            EXPECT_EQ(client.account().refreshToken, before.refreshToken) << name;
            EXPECT_EQ(client.account().email, before.email) << name;
        }
    }
}

} // namespace
