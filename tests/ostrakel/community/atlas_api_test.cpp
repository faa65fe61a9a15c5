// The atlas contribution service client over the account server client, against the stand-in.
#include "ostrakel/community/atlas_api.hpp"

#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace ostrakel_tests::atlas_api_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::FakeAccountServer;
using ostrakel::tests::SyncRig;

// Drives the atlas client against FakeAccountServer and checks both directions: the requests that
// arrive and what the client makes of the replies. The fixture stacks a signed-in rig, a transport
// and the AtlasApi, and each test calls the api and then inspects the server's stored data or its
// request log. Where a test needs a reply the server would not give by itself, it scripts one for
// a method and path before the call. The closing tests work without the fixture: one on a failing
// transport, one on reading JSON alone.
FakeAccountServer::Reply apiReply(int status, std::string body) {
    return FakeAccountServer::Reply{.status = status, .body = std::move(body)};
}

// The clientId is the value by which the server recognises a repeated create, so a test that wants
// a second contribution has to change it.
AtlasContribution apiContribution() {
    AtlasContribution c;
    c.clientId = "client-1";
    c.vizuId = "cave-1";
    c.target.id = "cave-1";
    c.title = "Entrance";
    return c;
}

class AtlasApiTest : public ::testing::Test {
protected:
    // Members are built in the order of declaration and destroyed in reverse. The rig has to stay
    // first and the api last, since each is made from the one before.
    SyncRig rig;
    SyncAtlasTransport transport{rig.signedIn()};
    AtlasApi api{transport};
};

TEST_F(AtlasApiTest, RequestsCarryTheirMethodPathBodyAndCredentials) {
    // Drops whatever the setup has sent, so the exact count and the indexes used below hold.
    rig.server.clearRequests();
    rig.server.setAtlasStatus(nlohmann::json::parse(R"({"submissions":"public","reviewers":2.5})"));
    const AtlasStatus status = api.status();
    EXPECT_TRUE(status.open());
    // The reply says 2.5 reviewers. A number that isn't whole is read as 0 and does not make the
    // status fail.
    EXPECT_EQ(status.reviewers, 0);

    const AtlasRemote created = api.create(apiContribution());
    EXPECT_FALSE(created.id.empty());
    EXPECT_EQ(created.clientId, "client-1");
    EXPECT_EQ(created.title, "Entrance");
    EXPECT_EQ(created.state, AtlasContribState::draft);
    const std::string id = created.id;
    EXPECT_EQ(api.submit(id).state, AtlasContribState::pendingReview);
    rig.server.reviewAtlasContribution(id, "accepted", "fine");
    const auto published = api.vizuContributions("cave-1");
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(AtlasRemote::from(published[0]).reason, "fine");
    // The length is given because the bytes contain a zero, at which a plain literal would end. It
    // also shows that media pass through as raw bytes.
    rig.server.putAtlasMedia("m-1", std::string("\xFF\xD8\0x", 4), "image/jpeg");
    EXPECT_EQ(api.media("m-1", false), std::string("\xFF\xD8\0x", 4));
    api.putPins(
        {AtlasPin{.vizuId = "cave-1", .seq = 3, .keys = {{"k", 2}}, .sections = {{"a", "b"}}}});
    EXPECT_EQ(rig.server.atlasPins(SyncRig::email)[0]["seq"], 3);

    const auto sent = rig.server.requests();
    // Status, create, submit, list, media and pins. The review, the stored media and the look at
    // the pins go straight to the server object and send no request.
    ASSERT_EQ(sent.size(), 6U);
    const std::string base = "/v1/atlas/contributions/" + id;
    // Public reads, including media asked for with false, must go out without an authorization
    // header; the calls that change something carry one.
    const struct {
        const char* method;
        std::string path;
        bool auth;
    } expected[] = {
        {"GET", "/v1/atlas/status", false},
        {"POST", "/v1/atlas/contributions", true},
        {"POST", base + "/submit", true},
        {"GET", "/v1/atlas/caves/cave-1/contributions", false},
        {"GET", "/v1/atlas/media/m-1", false},
        {"PUT", "/v1/atlas/pins", true},
    };
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].method, expected[i].method) << i;
        EXPECT_EQ(sent[i].path, expected[i].path) << i;
        EXPECT_EQ(sent[i].header("authorization").has_value(), expected[i].auth) << i;
    }
    EXPECT_EQ(sent[1].json()["clientId"], "client-1");
    EXPECT_EQ(sent[1].json()["title"], "Entrance");
    EXPECT_EQ(sent[2].body, "{}");
    // Compared as text, so the order of members counts. The pin's sections are set above but must
    // not be sent.
    EXPECT_EQ(sent[5].body, R"({"pins":[{"keys":{"k":2},"schema":")" +
                                std::string(AtlasPins::schema) +
                                R"(","seq":3,"vizuId":"cave-1"}]})");
}

TEST_F(AtlasApiTest, ARepeatedCreateWithTheSameClientIdReturnsTheFirstContribution) {
    // The server handles the request but its answer is lost, so the caller can't know whether the
    // contribution exists. Repeating the create with the same clientId has to be harmless.
    rig.server.loseReplies("POST", "/v1/atlas/contributions");
    EXPECT_ANY_THROW((void)api.create(apiContribution()));
    const auto again = api.create(apiContribution());
    auto other = apiContribution();
    other.clientId = "client-2";
    const auto second = api.create(other);
    const auto stored = rig.server.atlasContributions(SyncRig::email);
    // Three creates were sent, but client-1 is stored once and client-2 once.
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(again.id, stored[0]["id"].get<std::string>());
    EXPECT_EQ(second.id, stored[1]["id"].get<std::string>());
    EXPECT_EQ(rig.server.count("POST", "/v1/atlas/contributions"), 3U);

    // The service's own rules: a withdrawn one is not updated, submitted or withdrawn again
    // into another state; a stranger's id is unknown.
    EXPECT_EQ(api.withdraw(again.id).state, AtlasContribState::withdrawn);
    EXPECT_EQ(api.withdraw(again.id).state, AtlasContribState::withdrawn);
    for (const auto& refused :
         std::vector<std::function<void()>>{[&] { (void)api.update(again.id, apiContribution()); },
                                            [&] { (void)api.submit(again.id); }}) {
        try {
            refused();
            // Reached only when the call was not refused. Without it a missing exception would let
            // the test pass.
            ADD_FAILURE();
        } catch (const AtlasApiError& e) {
            EXPECT_EQ(e.status(), 409);
        }
    }
    try {
        (void)api.update(second.id, apiContribution()); // another contribution's client id
        ADD_FAILURE();
    } catch (const AtlasApiError& e) {
        EXPECT_EQ(e.code(), "client_id_mismatch");
    }
    EXPECT_THROW((void)api.submit("ctb999999"), AtlasApiError);
    const auto mine = api.mine();
    ASSERT_EQ(mine.size(), 2U);
    EXPECT_EQ(mine[0].state, AtlasContribState::withdrawn);
    EXPECT_EQ(mine[1].clientId, "client-2");
}

TEST_F(AtlasApiTest, RefusedRepliesBecomeErrorsWithTheirFindings) {
    // The error code comes from "detail" when that is a string, from "error" inside it when it is
    // an object, or from a top-level "error". Failing these it is "http_" and the status, as in
    // http_500 for an empty body. An update answered with 201 is refused as well, although 201 is
    // a success status.
    const struct {
        const char* method;
        const char* path;
        int status;
        const char* body;
        const char* code;
    } cases[] = {
        {"PUT", "/v1/atlas/contributions/srv-1", 201, "{}", "http_201"},
        {"PUT", "/v1/atlas/contributions/srv-1", 422,
         R"({"detail":"invalid","checks":[{"code":"body_empty","ref":""}],"reasons":["a",1,"b"]})",
         "invalid"},
        {"PUT", "/v1/atlas/contributions/srv-1", 409, R"({"detail":{"error":"stale"}})", "stale"},
        {"PUT", "/v1/atlas/contributions/srv-1", 500, "", "http_500"},
        {"PUT", "/v1/atlas/contributions/srv-1", 503, "{}", "http_503"},
        {"PUT", "/v1/atlas/contributions/srv-1", 429, R"({"error":"slow_down"})", "slow_down"},
    };
    for (const auto& c : cases) {
        rig.server.script(c.method, c.path, apiReply(c.status, c.body));
        try {
            (void)api.update("srv-1", apiContribution());
            ADD_FAILURE() << c.status << " accepted";
        } catch (const AtlasApiError& e) {
            EXPECT_EQ(e.code(), c.code) << c.body;
            EXPECT_EQ(e.status(), c.status);
            // Of the statuses tried, 503 alone means that the service has not been launched.
            EXPECT_EQ(e.notLaunched(), c.status == 503) << c.status;
            if (c.status == 422) {
                // The check arrives without a severity and gets "info". The number among the
                // reasons is dropped and the strings around it keep their order.
                EXPECT_EQ(e.checks(), (std::vector<AtlasCheck>{{"body_empty", "info", ""}}));
                EXPECT_EQ(e.reasons(), (std::vector<std::string>{"a", "b"}));
            }
        }
    }
    rig.server.script("GET", "/v1/atlas/contributions/mine", apiReply(401, "{}"));
    try {
        (void)api.mine();
        ADD_FAILURE();
    } catch (const AtlasApiError& e) {
        EXPECT_TRUE(e.authNeeded());
    }
}

TEST_F(AtlasApiTest, IdsThatCouldChangeThePathAreNeverSent) {
    rig.server.clearRequests();
    // The ids become part of the URL path, so slashes, dots alone, question marks, percent signs,
    // spaces and non-ASCII bytes are refused. So are an empty id and one of 129 characters, while
    // 128 still pass.
    for (const std::string& id : std::vector<std::string>{
             "a/b", "..", ".", "a b", "a?b", "", std::string(129, 'a'), "caf\xC3\xA9", "%2F"}) {
        EXPECT_THROW((void)api.submit(id), AtlasApiError) << id;
        EXPECT_THROW((void)api.media(id, true), AtlasApiError) << id;
        EXPECT_THROW((void)api.vizuContributions(id), AtlasApiError) << id;
    }
    // An exception alone could also come from the server's refusal. The empty log shows that the
    // check happens before sending.
    EXPECT_TRUE(rig.server.requests().empty());
    // A dot within an id is allowed; only "." and ".." as the whole id would be read as path
    // steps.
    EXPECT_TRUE(AtlasApi::pathSafe("A-z_0.9~"));
    EXPECT_TRUE(AtlasApi::pathSafe(std::string(128, 'a')));
}

TEST_F(AtlasApiTest, UploadSendsTheCleanedFileOnly) {
    rig.server.clearRequests();
    // Neither plain text nor a PDF with author data may leave the device: both calls fail with
    // nothing sent.
    EXPECT_THROW((void)api.upload("srv-1", "plain text", "a.txt", "photo"), AtlasApiError);
    EXPECT_THROW((void)api.upload("srv-1", "%PDF-1.4 /Author (me)", "a.pdf", "map"), AtlasApiError);
    EXPECT_TRUE(rig.server.requests().empty());

    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8);
    // Builds a PNG chunk: four length bytes with the highest first, the type, the data and four
    // closing bytes. The length goes into the last byte alone, so keep the data under 128 bytes.
    auto chunk = [](std::string_view type, std::string_view data) {
        return std::string{'\0', '\0', '\0', static_cast<char>(data.size())} + std::string(type) +
               std::string(data) + "CRC!";
    };
    const std::string clean =
        png + chunk("IHDR", std::string(13, '\x01')) + chunk("IDAT", "px") + chunk("IEND", "");
    // The same picture with one text chunk added. Removing that chunk has to give exactly the
    // bytes of the other string.
    const std::string tagged = png + chunk("IHDR", std::string(13, '\x01')) +
                               chunk("tEXt", "GPS 28N") + chunk("IDAT", "px") + chunk("IEND", "");
    const std::string id = api.create(apiContribution()).id;
    const std::string path = "/v1/atlas/contributions/" + id + "/attachments";
    const std::string attachment = api.upload(id, tagged, "map.png", "map");
    EXPECT_EQ(rig.server.atlasContributions(SyncRig::email)[0]["attachments"],
              nlohmann::json::array({attachment}));
    EXPECT_EQ(api.media(attachment, true), clean);
    const auto sent = rig.server.requests("POST", path);
    ASSERT_EQ(sent.size(), 1U);
    bool sawFile = false;
    for (const auto& part : sent[0].parts) {
        // The form has two kinds of part, the file and its "kind"; a part with another name fails
        // below.
        if (part.name == "file") {
            sawFile = true;
            EXPECT_EQ(part.content, clean);
            EXPECT_EQ(part.contentType, "image/png");
        } else {
            EXPECT_EQ(part.name, "kind");
            EXPECT_EQ(part.content, "map");
        }
    }
    // Needed because the loop would also pass if no file part had been sent.
    EXPECT_TRUE(sawFile);

    // Here the id is nested under "attachment". A successful status without any id, scripted next,
    // must still be an error, since the caller would have nothing to refer to.
    rig.server.script("POST", path, apiReply(200, R"({"attachment":{"id":"att-9"}})"));
    EXPECT_EQ(api.upload(id, clean, "map.png", "map"), "att-9");
    rig.server.script("POST", path, apiReply(200, "{}"));
    try {
        (void)api.upload(id, clean, "map.png", "map");
        ADD_FAILURE();
    } catch (const AtlasApiError& e) {
        EXPECT_EQ(e.code(), "bad_response");
    }
}

TEST_F(AtlasApiTest, ListsComplaintsAndOversizedReplies) {
    // Entries that are not objects are dropped, so one of the two remains.
    rig.server.setAtlasAlerts(SyncRig::email, nlohmann::json::parse(R"([{"a":1},2])"));
    EXPECT_EQ(api.alerts().size(), 1U);
    // An "alerts" member that is not a list gives an empty result, and "items" is not used in its
    // place.
    rig.server.script("GET", "/v1/atlas/alerts",
                      apiReply(200, R"({"alerts":{"x":1},"items":[{"a":1}]})"));
    EXPECT_TRUE(api.alerts().empty());
    rig.server.script("GET", "/v1/atlas/contributions/mine",
                      apiReply(200, R"({"items":[{"id":"a","state":"withdrawn"},7]})"));
    const auto mine = api.mine();
    ASSERT_EQ(mine.size(), 1U);
    EXPECT_EQ(mine[0].state, AtlasContribState::withdrawn);

    const std::string id = api.create(apiContribution()).id;
    api.complaint(id, std::string(600, 'x'));
    const auto complaint =
        rig.server.requests("POST", "/v1/atlas/contributions/" + id + "/complaints");
    ASSERT_EQ(complaint.size(), 1U);
    // The reason is cut to 500 characters before it is sent, here from 600, rather than refused.
    EXPECT_EQ(complaint[0].json()["reason"].get<std::string>().size(), 500U);

    rig.server.script("GET", "/v1/atlas/contributions/mine",
                      apiReply(200, std::string(AtlasApi::maxJsonReplyBytes + 1, ' ')));
    EXPECT_THROW((void)api.mine(), AtlasApiError);
}

TEST(AtlasApiOffline, TransportFailuresPassThrough) {
    SyncRig rig;
    SyncAtlasTransport transport(rig.open());
    AtlasApi api(transport);
    // A failure below the HTTP reply reaches the caller as SyncError and is not turned into an
    // AtlasApiError.
    EXPECT_THROW((void)api.create(apiContribution()), SyncError);
}

TEST(AtlasRemote, ReadsTopAndNestedMembers) {
    const auto remote = [](std::string_view text) {
        return AtlasRemote::from(AtlasHttp(200, std::string(text)).json());
    };
    // Several members occur both at the top and under "contribution", with different values to
    // show which one wins: the nested title, but the top vizuId. The top reason likewise goes
    // before the one in the reviews.
    const auto r =
        remote(R"({"id":"s","state":"withdrawn","vizuId":"top","title":"top",)"
               R"("contribution":{"title":"nested","vizuId":"nested","clientId":"c",)"
               R"("kind":"photo"},"reviews":[{"reason":"early"},{"x":1}],"reason":"late"})");
    EXPECT_EQ(r.state, AtlasContribState::withdrawn);
    EXPECT_EQ(r.title, "nested");
    EXPECT_EQ(r.vizuId, "top");
    EXPECT_EQ(r.clientId, "c");
    EXPECT_EQ(r.kind, "photo");
    EXPECT_EQ(r.reason, "late");
    // A reason of nothing but white space counts as none, while one with text keeps its outer
    // spaces.
    EXPECT_FALSE(remote(R"({"reason":"   \n"})").reason);
    EXPECT_EQ(remote(R"({"reason":" word "})").reason, " word ");
    // An unknown state falls back to draft. Members of the wrong type are ignored, so a reply of
    // the wrong shape reads as a default AtlasRemote and does not throw.
    EXPECT_EQ(remote(R"({"state":"gone","id":3})").state, AtlasContribState::draft);
    EXPECT_EQ(remote(R"({"state":4})"), AtlasRemote{});
    EXPECT_EQ(remote("[1]"), AtlasRemote{});
}

} // namespace

} // namespace ostrakel_tests::atlas_api_test_cpp
