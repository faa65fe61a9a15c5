// Record sync transport: capabilities, pull and batched push against the stand-in server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::sync_client_records_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::SyncRig;

constexpr const char* includeList = "diveprofiles,caveprofiles,trips,photos";

std::vector<SyncItem> plans(std::size_t count, std::int64_t updatedAt = 100) {
    std::vector<SyncItem> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        items[i].collection = "plans";
        items[i].id = "P" + std::to_string(i);
        items[i].data = AnyJSON::fromJson(json{{"n", i}});
        items[i].updatedAt = updatedAt;
    }
    return items;
}

TEST(SyncTransport, EmptyPushSendsNothing) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.clearRequests();
    EXPECT_EQ(client.push({}), (PushResult{0, {}, 0}));
    EXPECT_TRUE(rig.server.requests().empty());
}

TEST(SyncTransport, PushIsCutIntoBatchesOf500) {
    const struct {
        std::size_t items;
        std::vector<std::size_t> batches;
    } cases[] = {
        {1, {1}},
        {500, {500}},
        {501, {500, 1}},
        {1001, {500, 500, 1}},
    };
    for (const auto& c : cases) {
        SyncRig rig;
        SyncClient& client = rig.signedIn();
        const PushResult result = client.push(plans(c.items));
        const auto sent = rig.server.requests("PUT", "/v1/sync");
        ASSERT_EQ(sent.size(), c.batches.size()) << c.items;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].json()["items"].size(), c.batches[i]) << c.items;
            EXPECT_EQ(sent[i].target, std::string("/v1/sync?include=") + includeList);
        }
        EXPECT_EQ(result.accepted, static_cast<std::int64_t>(c.items));
        EXPECT_TRUE(result.newer.empty());
        EXPECT_EQ(rig.server.records(SyncRig::email).size(), c.items);
        // The server time of the last batch.
        EXPECT_EQ(result.serverTime, 1'700'000'000'000 + static_cast<std::int64_t>(c.items));
    }
}

TEST(SyncTransport, PushBodyAndNewerRecords) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.putRecord(SyncRig::email, json::parse(R"({"collection":"plans","id":"P1",
        "data":{"n":"server"},"updatedAt":500,"deleted":false})"));
    const PushResult result = client.push(plans(2));
    EXPECT_EQ(result.accepted, 1);
    ASSERT_EQ(result.newer.size(), 1u);
    EXPECT_EQ(result.newer[0].id, "P1");
    EXPECT_EQ(result.newer[0].data, AnyJSON(AnyJSON::Object{{"n", "server"}}));

    const auto sent = rig.server.requests("PUT", "/v1/sync")[0];
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_TRUE(sent.header("Authorization"));
    // Written by the shared writer: compact, keys sorted.
    EXPECT_TRUE(sent.body.starts_with(
        R"({"items":[{"collection":"plans","data":{"n":0},"deleted":false,"id":"P0",)"
        R"("updatedAt":100},)"))
        << sent.body;
}

TEST(SyncTransport, FailingBatchEndsThePushAfterEarlierBatchesLanded) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.script("PUT", "/v1/sync", {500, R"({"detail":"disk full"})"}, 1, 1);
    try {
        (void)client.push(plans(1001));
        ADD_FAILURE() << "no error";
    } catch (const SyncError& e) {
        EXPECT_EQ(e.status(), 500);
        EXPECT_EQ(e.detail(), "disk full");
    }
    // The first batch stays accepted; the third is never sent.
    EXPECT_EQ(rig.server.records(SyncRig::email).size(), 500u);
    EXPECT_EQ(rig.server.count("PUT", "/v1/sync"), 2u);
}

TEST(SyncTransport, PullAsksSinceTheCursorWithTheIncludeListAsItStands) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.putRecord(SyncRig::email, json::parse(R"({"collection":"divelog","id":"D1",
        "data":{"depth":30},"updatedAt":5,"deleted":false})"));
    rig.server.putRecord(SyncRig::email, json::parse(R"({"collection":"plans","id":"P9",
        "updatedAt":6,"deleted":true})"));
    const PullResult all = client.pull(0);
    ASSERT_EQ(all.items.size(), 2u);
    EXPECT_EQ(all.serverTime, 1'700'000'000'002);
    const auto sent = rig.server.requests("GET", "/v1/sync");
    EXPECT_EQ(sent[0].target, std::string("/v1/sync?since=0&include=") + includeList);

    const PullResult later = client.pull(1'700'000'000'001);
    ASSERT_EQ(later.items.size(), 1u);
    EXPECT_EQ(later.items[0].id, "P9");
    EXPECT_FALSE(later.items[0].data);
    EXPECT_EQ(rig.server.requests("GET", "/v1/sync")[1].target,
              std::string("/v1/sync?since=1700000000001&include=") + includeList);
}

TEST(SyncTransport, MalformedRepliesFailWithTheReadersError) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.script("GET", "/v1/sync", {200, R"({"items":[]})"});
    EXPECT_THROW((void)client.pull(0), DecodingError);
    rig.server.script("GET", "/v1/sync", {200, R"({"items":[{"id":"x"}],"server_time":1})"});
    EXPECT_THROW((void)client.pull(0), DecodingError);
    rig.server.script("PUT", "/v1/sync", {200, R"({"accepted":1,"server_time":1})"});
    EXPECT_THROW((void)client.push(plans(1)), DecodingError);
}

TEST(SyncTransport, CapabilitiesCollapseDuplicates) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    EXPECT_EQ(client.serverCapabilities(),
              (std::set<std::string>{"cylinder-body-v1", "photos", "trips"}));
    rig.server.script("GET", "/v1/sync/capabilities", {200, R"({"capabilities":["a","a"]})"});
    EXPECT_EQ(client.serverCapabilities(), (std::set<std::string>{"a"}));
}

TEST(SyncTransport, SignedOutTransportSendsNothing) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    EXPECT_THROW((void)client.pull(0), SyncError);
    EXPECT_THROW((void)client.push(plans(1)), SyncError);
    EXPECT_THROW((void)client.serverCapabilities(), SyncError);
    EXPECT_TRUE(rig.server.requests().empty());
}

} // namespace

} // namespace ostrakel_tests::sync_client_records_test_cpp
