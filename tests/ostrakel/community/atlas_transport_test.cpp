// Atlas replies and the transport over the account server client, against the stand-in server.
#include "ostrakel/community/atlas_transport.hpp"

#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ostrakel;
using ostrakel::tests::FakeAccountServer;
using ostrakel::tests::SyncRig;

TEST(AtlasHttp, ErrorCodes) {
    struct Case {
        int status;
        const char* body;
        const char* code;
    };
    for (const Case& c : std::vector<Case>{
             {400, R"({"detail":{"error":"inner"}})", "inner"},
             {400, R"({"detail":3,"error":"outer"})", "outer"},
             {400, R"({"detail":"first","error":"second"})", "first"},
             {500, "", "http_500"},
             {500, "oops", "http_500"},
             {500, R"(["detail"])", "http_500"},
             {0, "", "http_0"},
         }) {
        EXPECT_EQ(AtlasHttp(c.status, std::string(c.body)).code(), c.code) << c.body;
    }
    EXPECT_TRUE(AtlasHttp(200, std::string(R"("text")")).json().empty());
    const AtlasHttp made(201, AnyJSON(AnyJSON::Object{{"b", 1}, {"a", "x"}}));
    EXPECT_EQ(made.body, R"({"a":"x","b":1})");
    EXPECT_EQ(made.json().size(), 2u);
}

TEST(SyncAtlasTransport, PlainGetCarriesNothingExtra) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.clearRequests();
    rig.server.script("GET", "/v1/atlas/snapshot",
                      FakeAccountServer::Reply{.status = 404, .body = R"({"detail":"none"})"});
    SyncAtlasTransport transport(client);
    const AtlasHttp reply = transport.call("GET", "/v1/atlas/snapshot", std::nullopt, false);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.code(), "none");

    const auto requests = rig.server.requests();
    ASSERT_EQ(requests.size(), 1u); // no token refresh
    EXPECT_FALSE(requests[0].header("content-type"));
    EXPECT_FALSE(requests[0].header("authorization"));
    EXPECT_TRUE(requests[0].body.empty());

    // With a body and as the user: sorted compact JSON and the bearer token.
    rig.server.script("PUT", "/v1/atlas/pins",
                      FakeAccountServer::Reply{.status = 200, .body = "{}"});
    const AtlasHttp put =
        transport.call("PUT", "/v1/atlas/pins",
                       AnyJSON(AnyJSON::Object{{"pins", AnyJSON::Array{}}, {"a", 1}}), true);
    EXPECT_EQ(put.status, 200);
    const auto puts = rig.server.requests("PUT", "/v1/atlas/pins");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"a":1,"pins":[]})");
    EXPECT_EQ(puts[0].header("content-type"), "application/json");
    EXPECT_TRUE(puts[0].header("authorization").value_or("").starts_with("Bearer "));
}

TEST(SyncAtlasTransport, FailuresBeforeAReplyAreThrown) {
    SyncRig rig;
    SyncClient& client = rig.open(); // no server address
    SyncAtlasTransport transport(client);
    EXPECT_THROW((void)transport.call("GET", "/v1/atlas/snapshot", std::nullopt, false), SyncError);
}
