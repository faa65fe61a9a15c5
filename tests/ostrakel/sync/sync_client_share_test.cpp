// Plan share links and problem reports against the stand-in server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/any_json.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::sync_client_share_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::SyncRig;

void expectShareError(const std::function<void()>& call, PlanShareError expected) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const PlanShareError& e) {
        EXPECT_EQ(e, expected) << e.what();
    }
}

PlanInput samplePlan() {
    PlanInput plan = PlanInput::sampleTech();
    plan.name = "Wall at 45";
    return plan;
}

TEST(SyncShareCreate, StoresThePlanAndReturnsTheServersLink) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const PlanInput plan = samplePlan();
    const PlanShareLink link = client.createShare(PlanShare::record(plan), "en");
    EXPECT_EQ(link.url, rig.server.baseUrl() + "/p/" + link.id);
    EXPECT_EQ(link.name, "Wall at 45");

    const auto sent = rig.server.requests("POST", "/v1/share")[0];
    EXPECT_TRUE(sent.body.starts_with(R"({"lang":"en","plan":{)")) << sent.body;
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_TRUE(sent.header("Authorization"));

    // Whoever has the link fetches the plan, without credentials.
    const SharedPlan shared = client.fetchShare(link.id);
    EXPECT_EQ(shared.name, "Wall at 45");
    EXPECT_EQ(shared.plan.levels, plan.levels);
    EXPECT_EQ(shared.plan.cylinders, plan.cylinders);
    EXPECT_FALSE(rig.server.requests("GET", "/v1/share/" + link.id)[0].header("Authorization"));
}

TEST(SyncShareCreate, SignedOutSendsNothing) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    const AnyJSON record = PlanShare::record(samplePlan());
    expectShareError([&] { client.createShare(record, "en"); },
                     PlanShareError(PlanShareError::Kind::notSignedIn));
    SyncRig noServer;
    SyncClient& other = noServer.open();
    other.update([](SyncAccount& a) { a.refreshToken = "r"; });
    expectShareError([&] { other.createShare(record, "en"); },
                     PlanShareError(PlanShareError::Kind::notSignedIn));
    EXPECT_TRUE(rig.server.requests().empty());
}

TEST(SyncShareCreate, RepliesMapToShareErrors) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const AnyJSON record = PlanShare::record(samplePlan());

    rig.server.script("POST", "/v1/share", {201, R"({"id":"abc123","url":"https://x/p/abc123"})"});
    const PlanShareLink bare = client.createShare(record, "de");
    EXPECT_EQ(bare, (PlanShareLink{"abc123", "https://x/p/abc123"}));

    rig.server.script("POST", "/v1/share", {200, R"({"id":"abc123"})"});
    expectShareError([&] { client.createShare(record, "de"); },
                     PlanShareError(PlanShareError::Kind::failed, "decoding"));
    rig.server.script("POST", "/v1/share", {201, "<html>"});
    expectShareError([&] { client.createShare(record, "de"); },
                     PlanShareError(PlanShareError::Kind::failed, "decoding"));
    rig.server.script("POST", "/v1/share", {429, R"({"detail":"slow_down"})"});
    expectShareError([&] { client.createShare(record, "de"); },
                     PlanShareError(PlanShareError::Kind::tooMany));
    rig.server.script("POST", "/v1/share", {500, R"({"detail":"oops"})"});
    expectShareError([&] { client.createShare(record, "de"); },
                     PlanShareError(PlanShareError::Kind::failed, "HTTP 500: oops"));
}

TEST(SyncShareCreate, RefusedRenewalIsTheClientsError) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000);
    rig.server.revokeRefreshTokens();
    try {
        (void)client.createShare(PlanShare::record(samplePlan()), "en");
        ADD_FAILURE() << "no error";
    } catch (const SyncError& e) {
        EXPECT_EQ(e.kind(), SyncError::Kind::http);
        EXPECT_EQ(e.status(), 401);
    }
}

TEST(SyncShareFetch, IdentifiersAreCheckedBeforeAnythingIsSent) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    const char* refused[] = {"abcde",      "abcdefghijklmnopq", "abc-def", "abcdé1",
                             "../me",      "abc/def",           "abc%2F",  "",
                             "abcdef?x=1", "abcdef\r\n"};
    for (const char* id : refused) {
        expectShareError([&] { client.fetchShare(id); },
                         PlanShareError(PlanShareError::Kind::notFound));
    }
    EXPECT_TRUE(rig.server.requests().empty());

    for (const char* id : {"abcdef", "ABCdef0123456789"}) {
        expectShareError([&] { client.fetchShare(id); },
                         PlanShareError(PlanShareError::Kind::notFound));
        EXPECT_EQ(rig.server.requests().back().target, std::string("/v1/share/") + id);
    }
}

TEST(SyncShareFetch, RepliesMapToShareErrors) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const json record = toJson(samplePlan(), DateCoding::sync);

    rig.server.script("GET", "/v1/share/abcdef", {200, json{{"plan", record}}.dump()});
    const SharedPlan unnamed = client.fetchShare("abcdef");
    EXPECT_FALSE(unnamed.name);
    EXPECT_FALSE(rig.server.requests().back().header("Authorization"));

    PlanInput broken = samplePlan();
    broken.cylinders.clear();
    ASSERT_FALSE(isEditableDraft(broken));
    rig.server.script("GET", "/v1/share/abcdef",
                      {200, json{{"plan", toJson(broken, DateCoding::sync)}}.dump()});
    expectShareError([&] { client.fetchShare("abcdef"); },
                     PlanShareError(PlanShareError::Kind::invalid));
    rig.server.script("GET", "/v1/share/abcdef", {200, R"({"plan":{"id":5}})"});
    expectShareError([&] { client.fetchShare("abcdef"); },
                     PlanShareError(PlanShareError::Kind::invalid));
    rig.server.script("GET", "/v1/share/abcdef", {200, "not json"});
    expectShareError([&] { client.fetchShare("abcdef"); },
                     PlanShareError(PlanShareError::Kind::invalid));
    rig.server.script("GET", "/v1/share/abcdef", {404, R"({"detail":"gone"})"});
    expectShareError([&] { client.fetchShare("abcdef"); },
                     PlanShareError(PlanShareError::Kind::unsupported));
    rig.server.script("GET", "/v1/share/abcdef", {401, ""});
    expectShareError([&] { client.fetchShare("abcdef"); },
                     PlanShareError(PlanShareError::Kind::notSignedIn));
}

TEST(SyncReport, GoesOutWithoutCredentialsOrRenewal) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000); // the access token is due
    client.reportProblem("Stop at 6 m too short", "", "2 min", "Linux", "1.2", "1.2", {});
    EXPECT_EQ(rig.server.count("POST", "/v1/auth/refresh"), 0u);
    const auto sent = rig.server.requests("POST", "/v1/report")[0];
    EXPECT_FALSE(sent.header("Authorization"));
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.body, R"({"app_version":"1.2","engine_version":"1.2","expected":"",)"
                         R"("got":"2 min","platform":"Linux","text":"Stop at 6 m too short"})");

    SyncRig signedOut;
    SyncClient& none = signedOut.open();
    none.setServer(signedOut.server.baseUrl());
    none.reportProblem("t", "e", "g", "Linux", "1", "1", AnyJSON(AnyJSON::Object{{"k", 1.0}}));
    EXPECT_EQ(signedOut.server.requests("POST", "/v1/report")[0].body,
              R"({"app_version":"1","engine_version":"1","expected":"e","got":"g",)"
              R"("payload":{"k":1},"platform":"Linux","text":"t"})");
    none.reportProblem("t", "e", "g", "Linux", "1", "1", AnyJSON(nullptr));
    EXPECT_NE(signedOut.server.requests("POST", "/v1/report")[1].body.find(R"("payload":null)"),
              std::string::npos);
}

TEST(SyncReport, OnlyStatus200Succeeds) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    rig.server.script("POST", "/v1/report", {201, R"({"id":"r1"})"});
    try {
        client.reportProblem("t", "e", "g", "Linux", "1", "1", {});
        ADD_FAILURE() << "no error";
    } catch (const SyncError& e) {
        EXPECT_EQ(e.status(), 201);
        EXPECT_EQ(e.detail(), R"({"id":"r1"})");
    }
}

} // namespace

} // namespace ostrakel_tests::sync_client_share_test_cpp
