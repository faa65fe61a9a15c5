// Raw community atlas calls and atlas submissions against the stand-in server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/caveplan/vizu_atlas_submission.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/multipart_form.hpp"
#include "tests/support/recording_http.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::sync_client_atlas_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::expectSyncError;
using ostrakel::tests::RecordingHttp;
using ostrakel::tests::SyncRig;

// Puts a recorder in place of the rig's HTTP client. This is done in the constructor, so the
// recorder is there before a test opens the sync client. It shows requests as the client built
// them, including whether there was a body at all.
struct AtlasRig : SyncRig {
    std::shared_ptr<RecordingHttp> recorder = std::make_shared<RecordingHttp>();
    AtlasRig() { http = recorder; }
};

// A call with the last argument false goes out without credentials, even when the client is signed
// in. Error statuses come back as replies and are not thrown, so the caller has to look at the
// status.
TEST(SyncAtlasCall, PublicCallsCarryNoTokenAndEveryStatusComesBack) {
    AtlasRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000); // the access token is due, but a public call never renews it
    // Forgets the requests of the sign-in, so the count below covers the atlas call alone.
    rig.server.clearRequests();
    rig.server.script("GET", "/v1/atlas/snapshot", {404, R"({"detail":"not_found"})"});
    const HttpReply reply = client.atlasCall("GET", "/v1/atlas/snapshot", std::nullopt, false);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, R"({"detail":"not_found"})");
    const auto sent = rig.server.requests();
    ASSERT_EQ(sent.size(), 1u); // no renewal
    EXPECT_FALSE(sent[0].header("Authorization"));
    EXPECT_FALSE(sent[0].header("Content-Type"));
    // Asked of the recorder because its body is optional there, which tells a missing body from an
    // empty one.
    EXPECT_FALSE(rig.recorder->last().body);
    EXPECT_EQ(sent[0].header("X-Trevanor-Version"), "1.6");

    rig.server.script("GET", "/v1/atlas/feed", {500, "oops", "text/plain"});
    EXPECT_EQ(
        client.atlasCall("GET", "/v1/atlas/feed?since=5&limit=500", std::nullopt, false).status,
        500);
    // The request is looked up by its path alone, while the target still holds the query, which
    // must arrive unchanged.
    EXPECT_EQ(rig.server.requests("GET", "/v1/atlas/feed")[0].target,
              "/v1/atlas/feed?since=5&limit=500");
}

// With the last argument true, the call first makes sure of a valid access token. The clock is
// 4000 s on, past the life of the token from the sign-in, so exactly one renewal comes before the
// post.
TEST(SyncAtlasCall, SignedCallsRenewTheTokenAndSendSortedJson) {
    AtlasRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000);
    rig.server.script("POST", "/v1/atlas/contributions", {201, R"({"id":"c1"})"});
    const AnyJSON body(AnyJSON::Object{{"title", "Side passage"}, {"kind", "line"}, {"n", 2}});
    const HttpReply reply = client.atlasCall("POST", "/v1/atlas/contributions", body, true);
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(rig.server.count("POST", "/v1/auth/refresh"), 1u);
    const auto sent = rig.server.requests("POST", "/v1/atlas/contributions")[0];
    // Keys are sorted on writing: title, kind, n leaves as kind, n, title.
    EXPECT_EQ(sent.body, R"({"kind":"line","n":2,"title":"Side passage"})");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    // The account is read after the call, so this compares with the renewed token and proves that
    // the old one was not sent.
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + *client.account().accessToken);

    // A body that cannot be written sends nothing.
    rig.server.clearRequests();
    // JSON has no form for NaN. The body must be encoded before anything is sent, or the server
    // would already have been contacted when the error came up.
    EXPECT_THROW((void)client.atlasCall("POST", "/v1/atlas/contributions",
                                        AnyJSON(AnyJSON::Object{{"x", std::nan("")}}), true),
                 EncodingError);
    EXPECT_TRUE(rig.server.requests().empty());
}

// Method and path are checked locally, and a refusal takes the form of an HTTP 400 "bad_request",
// so callers handle it like a server's answer although nothing was sent.
TEST(SyncAtlasCall, PathsAndMethodsThatWouldGoElsewhereAreRefused) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.clearRequests();
    // Dot segments count in escaped form too: "%2E%2e" stands for "..", and "/v1/atlas/../me"
    // would end up at "/v1/me". Blanks and line breaks are refused in the path and in the method,
    // since either could change the request line or add a header.
    const struct {
        const char* name;
        const char* method;
        std::string path;
    } cases[] = {
        {"outside the API", "GET", "/x"},
        {"dot segments", "GET", "/v1/atlas/../me"},
        {"escaped dot segments", "GET", "/v1/atlas/%2E%2e/me"},
        {"mixed dot segment", "DELETE", "/v1/atlas/.%2e"},
        {"one dot", "GET", "/v1/./atlas"},
        {"a blank", "GET", "/v1/atlas/a b"},
        {"a line break", "GET", "/v1/atlas/a\r\nX-Evil: 1"},
        {"a fragment", "GET", "/v1/atlas/a#b"},
        {"a broken escape", "GET", "/v1/atlas/a%zz"},
        {"a cut escape", "GET", "/v1/atlas/a%2"},
        {"bytes beyond ASCII", "GET", "/v1/atlas/H\xC3\xB6hle"},
        {"a lower-case method", "get", "/v1/atlas/snapshot"},
        {"a method with a blank", "GET /v1/me HTTP/1.1\r\nX:", "/v1/atlas/snapshot"},
        {"no method", "", "/v1/atlas/snapshot"},
    };
    for (const auto& c : cases) {
        expectSyncError([&] { (void)client.atlasCall(c.method, c.path, std::nullopt, false); },
                        SyncError::Kind::http, 400, "bad_request");
        // An upload takes no method, so it repeats just the cases where the path is at fault. The
        // string_view compares the text; two plain char pointers would be compared by address.
        if (std::string_view(c.method) == "GET") {
            expectSyncError([&] { (void)client.atlasUpload(c.path, "x", "f", "image/png", {}); },
                            SyncError::Kind::http, 400, "bad_request");
        }
    }
    EXPECT_TRUE(rig.server.requests().empty());
    // Escaped identifiers stay inside their segment.
    rig.server.script("GET", "/v1/atlas/caves/a/b/contributions", {200, "[]"});
    // An escaped slash is allowed because it belongs to the identifier: "a%2Fb" is one segment to
    // the client. The scripted path above has it decoded.
    EXPECT_EQ(
        client.atlasCall("GET", "/v1/atlas/caves/a%2Fb/contributions", std::nullopt, false).status,
        200);
}

// Follows one upload from both ends, first the server's account of what it understood and then the
// exact bytes that the client produced.
TEST(SyncAtlasUpload, SendsTheFieldsInNameOrderThenTheFile) {
    AtlasRig rig;
    SyncClient& client = rig.signedIn();
    // The length of 9 keeps the zero byte at the end of the signature, which shows that binary
    // content passes through whole.
    const std::string photo = std::string("\x89PNG\r\n\x1a\n\0", 9) + "pixels";
    const std::map<std::string, std::string> fields{{"kind", "photo"}, {"caption", "Tee"}};
    // Creates a contribution first, so that the attachment goes to an identifier the server knows.
    const HttpReply made = client.atlasCall(
        "POST", "/v1/atlas/contributions",
        AnyJSON(AnyJSON::Object{{"clientId", AnyJSON("c")}, {"vizuId", AnyJSON("v")}}), true);
    ASSERT_EQ(made.status, 201);
    const std::string path = "/v1/atlas/contributions/" +
                             json::parse(made.body)["id"].get<std::string>() + "/attachments";
    // The quotes in the file name would end the quoted name in the part header early. They are
    // dropped, so tee "left".png arrives as tee left.png.
    const HttpReply reply =
        client.atlasUpload(path, photo, "tee \"left\".png", "image/png", fields);
    EXPECT_EQ(reply.status, 201);
    const json answer = json::parse(reply.body);
    EXPECT_EQ(answer["fileName"], "tee left.png");
    EXPECT_EQ(answer["size"], photo.size());
    EXPECT_EQ(answer["fields"], (json{{"caption", "Tee"}, {"kind", "photo"}}));

    const HttpRequest sent = rig.recorder->last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.header("Authorization"));
    const std::string type = sent.header("Content-Type").value_or("");
    // Takes the boundary from the header that was sent, since the expected body can only be built
    // with the same one. Rebuilding the header from it then confirms that nothing else follows the
    // equals sign.
    const std::string boundary = type.substr(type.find('=') + 1);
    EXPECT_EQ(type, MultipartForm::contentType(boundary));
    EXPECT_EQ(sent.body,
              MultipartForm::body(boundary, fields, {"tee left.png", "image/png", photo}));
    // The map sorts by name, so the caption comes before the kind although the test lists them the
    // other way round.
    EXPECT_LT(sent.body->find("name=\"caption\""), sent.body->find("name=\"kind\""));

    // Replies of any status come back as they are.
    rig.server.script("POST", path, {415, R"({"detail":"attachment_type"})"});
    EXPECT_EQ(client.atlasUpload(path, "x", "f", "a/b", {}).status, 415);
}

// An upload has no switch for credentials and always needs a sign-in, whereas atlasCall needs one
// only when its last argument is true. Both refuse before sending.
TEST(SyncAtlasUpload, NeedsASignedInAccount) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    expectSyncError(
        [&] {
            (void)client.atlasUpload("/v1/atlas/contributions/c1/attachments", "x", "f",
                                     "image/png", {});
        },
        SyncError::Kind::notSignedIn);
    expectSyncError([&] { (void)client.atlasCall("GET", "/v1/atlas/mine", std::nullopt, true); },
                    SyncError::Kind::notSignedIn);
    EXPECT_TRUE(rig.server.requests().empty());
}

// Takes one submission through its whole life: sent, listed as pending, withdrawn and gone from
// the list.
TEST(SyncAtlasSubmissions, SubmitListAndWithdraw) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const AnyJSON::Object submission{
        {"profile", AnyJSON::Object{{"name", "Dos Ojos"},
                                    {"stations", AnyJSON::Array{AnyJSON::Object{{"id", "a"}},
                                                                AnyJSON::Object{{"id", "b"}}}}}},
        {"licence", "CC-BY-4.0"},
        {"consent", AnyJSON::Object{{"version", "atlas-2026-10-draft-1"}, {"rights", true}}},
    };
    const std::string id = client.submitAtlas(submission);
    const auto sent = rig.server.requests("POST", "/v1/atlas/submissions")[0];
    // Sorting reaches into nested objects as well: consent leads the outer object, and within it
    // rights comes before version.
    EXPECT_TRUE(sent.body.starts_with(R"({"consent":{"rights":true,"version":)")) << sent.body;
    EXPECT_EQ(sent.header("Content-Type"), "application/json");

    const auto mine = client.atlasMine();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].id, id);
    EXPECT_EQ(mine[0].status(), VizuAtlasSubmit::State::pending);
    // The list gives the number of stations, here the two in the submitted profile, and not the
    // stations themselves.
    EXPECT_EQ(mine[0].stations, 2);
    EXPECT_EQ(mine[0].licence, "CC-BY-4.0");

    // Withdrawing can be repeated without harm. The second call finds nothing on the server and
    // still returns normally, so a retry after a lost reply is no error.
    client.withdrawAtlas(id);
    EXPECT_TRUE(client.atlasMine().empty());
    client.withdrawAtlas(id); // 404: already withdrawn

    // Being a 2xx status is not enough: a 204 brings no identifier to return, so it is raised as
    // an HTTP error with an empty detail.
    rig.server.script("POST", "/v1/atlas/submissions", {204, ""});
    expectSyncError([&] { (void)client.submitAtlas(submission); }, SyncError::Kind::http, 204, "");
    rig.server.script("DELETE", "/v1/atlas/submissions/abcdef", {403, R"({"detail":"x"})"});
    expectSyncError([&] { client.withdrawAtlas("abcdef"); }, SyncError::Kind::http, 403, "x");
}

// Checks of the arguments come before the token renewal. If the order were reversed, the overdue
// token would cause a refresh request and the list would not be empty.
TEST(SyncAtlasSubmissions, LocalRefusalsSendNothing) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000); // a renewal would show as a request
    rig.server.clearRequests();
    // Five characters are too few and seventeen too many, while the six of "abcdef" pass in the
    // test above. Dashes, underscores and slashes are refused, so an identifier cannot change the
    // path it is put into.
    for (const char* id : {"abcde", "abcdefghijklmnopq", "abc-def", "abc_def", "", "abc/def"}) {
        expectSyncError([&] { client.withdrawAtlas(id); }, SyncError::Kind::decoding);
    }
    EXPECT_THROW((void)client.submitAtlas({{"bad", std::nan("")}}), EncodingError);
    EXPECT_TRUE(rig.server.requests().empty());
    // The one call here that reaches the server, so it stands after the check for no requests. Its
    // first item has a text as the number of stations and its second has no identifier; the call
    // throws and does not return a partial list.
    rig.server.script("GET", "/v1/atlas/submissions/mine",
                      {200, R"({"items":[{"id":"s1","stations":"12"},{"state":"approved"}]})"});
    EXPECT_THROW((void)client.atlasMine(), DecodingError);
}

} // namespace

} // namespace ostrakel_tests::sync_client_atlas_test_cpp
