// Atlas replies and the transport over the account server client, against the stand-in server.
#include "ostrakel/community/atlas_transport.hpp"

#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::atlas_transport_test_cpp {

using namespace ostrakel;
using ostrakel::tests::FakeAccountServer;
using ostrakel::tests::SyncRig;

// Checks how a server reply turns into an error code, and what the transport sends for plain,
// signed-in and file requests. The transport tests script a reply for a method and path on the
// fake account server, make the call, then read back the recorded requests. A reply with an error
// status is returned to the caller like any other. An exception is expected just where no reply
// can exist.
TEST(AtlasHttp, ErrorCodes) {
    struct Case {
        int status;
        const char* body;
        const char* code;
    };
    // The code is looked for in order: an error inside a detail object, detail itself when it is a
    // string, then the outer error. A detail of 3 is neither, so "outer" is used. A body that is
    // empty, not JSON or not an object gives "http_" and the status.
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
    // A bare JSON string is valid JSON but not an object, so json() comes back empty.
    EXPECT_TRUE(AtlasHttp(200, std::string(R"("text")")).json().empty());
    // The keys go in as b, a and come out as a, b without spaces, so equal data gives equal bytes.
    const AtlasHttp made(201, AnyJSON(AnyJSON::Object{{"b", 1}, {"a", "x"}}));
    EXPECT_EQ(made.body, R"({"a":"x","b":1})");
    EXPECT_EQ(made.json().size(), 2u);
}

TEST(SyncAtlasTransport, PlainGetCarriesNothingExtra) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // Forgets whatever was recorded while signing in, so that the count of one below belongs to
    // the call alone.
    rig.server.clearRequests();
    rig.server.script("GET", "/v1/atlas/snapshot",
                      FakeAccountServer::Reply{.status = 404, .body = R"({"detail":"none"})"});
    SyncAtlasTransport transport(client);
    // No body, and false for sending as the user.
    const AtlasHttp reply = transport.call("GET", "/v1/atlas/snapshot", std::nullopt, false);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.code(), "none");

    const auto requests = rig.server.requests();
    ASSERT_EQ(requests.size(), 1u); // no token refresh
    // Without a body there is no content type. The client is signed in, yet no token goes out,
    // because the call did not ask to act as the user.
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
    // Filtered by method and path, because the earlier GET is still on record.
    const auto puts = rig.server.requests("PUT", "/v1/atlas/pins");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"a":1,"pins":[]})");
    EXPECT_EQ(puts[0].header("content-type"), "application/json");
    // value_or turns a missing header into an empty string, so the check fails normally instead of
    // reading an empty optional.
    EXPECT_TRUE(puts[0].header("authorization").value_or("").starts_with("Bearer "));
}

TEST(SyncAtlasTransport, UploadReturnsEveryStatus) {
    SyncRig rig;
    SyncAtlasTransport transport(rig.signedIn());
    rig.server.script("POST", "/v1/atlas/contributions/c1/files",
                      FakeAccountServer::Reply{.status = 413, .body = R"({"error":"too_large"})"});
    // The path, the file's content, its name and its type come first; the last argument holds the
    // extra form fields.
    const AtlasHttp reply = transport.upload("/v1/atlas/contributions/c1/files", "PNGDATA", "a.png",
                                             "image/png", {{"kind", "photo"}});
    // The refusal must reach the caller with its status and body, since the code is read from that
    // body.
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.code(), "too_large");
    const auto sent = rig.server.requests("POST", "/v1/atlas/contributions/c1/files");
    ASSERT_EQ(sent.size(), 1u);
    // One part for the file and one for the single form field.
    ASSERT_EQ(sent[0].parts.size(), 2u);
    // Parts are told apart by name, so the test does not depend on the order in which they are
    // sent.
    for (const auto& part : sent[0].parts) {
        if (part.name == "file") {
            EXPECT_EQ(part.fileName, "a.png");
            EXPECT_EQ(part.contentType, "image/png");
            EXPECT_EQ(part.content, "PNGDATA");
        } else {
            EXPECT_EQ(part.name, "kind");
            EXPECT_EQ(part.content, "photo");
        }
    }
    EXPECT_TRUE(sent[0].header("authorization").value_or("").starts_with("Bearer "));
}

TEST(SyncAtlasTransport, FailuresBeforeAReplyAreThrown) {
    SyncRig rig;
    SyncClient& client = rig.open(); // no server address
    SyncAtlasTransport transport(client);
    // With no address there is no status to put in a reply, so the failure surfaces as SyncError.
    // Callers therefore have to handle both an error status and an exception.
    EXPECT_THROW((void)transport.call("GET", "/v1/atlas/snapshot", std::nullopt, false), SyncError);
}

} // namespace ostrakel_tests::atlas_transport_test_cpp
