// Sending the outbox through the account server client to the stand-in: the order of requests,
// what each completed step records, how failures are sorted, and retries after lost replies.
#include "ostrakel/community/atlas_api.hpp"
#include "ostrakel/community/atlas_outbox.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace ostrakel_tests::atlas_outbox_flush_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::FakeAccountServer;
using ostrakel::tests::SyncRig;
using S = AtlasContribState;

// The lengths are passed explicitly because the literals contain zero bytes, and a plain string
// conversion would stop at the first one. The result is a PNG signature, an IHDR chunk whose
// length of 13 matches the 13 filler bytes, and an empty IEND chunk. The checksum fields hold the
// text CRC!, so the data has the outline of a PNG but is not a decodable image.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8) +
                         std::string(13, '\x01') + "CRC!" + std::string("\0\0\0\0IEND", 8) + "CRC!";

// Builds an entry that is ready to be submitted but has no server id. The attachment "local-stale"
// is there on purpose: attachment lists sent to the service have to be built from finished
// uploads, so this id must not turn up in a request.
AtlasOutboxEntry flushEntry(const std::string& id) {
    AtlasContribution c;
    c.clientId = id;
    c.vizuId = "cave";
    c.target.id = "cave";
    c.attachments = {"local-stale"};
    AtlasOutboxEntry e{c};
    e.state = S::queued;
    e.submitQueued = true;
    return e;
}

FakeAccountServer::Reply flushReply(int status, std::string body) {
    return FakeAccountServer::Reply{.status = status, .body = std::move(body)};
}

// Member order matters here: the transport is built from the signed-in rig and the API from the
// transport, so each has to be declared after the one it uses. The readFile closure holds this, so
// a rig must stay where it was constructed.
struct FlushRig {
    SyncRig rig;
    SyncAtlasTransport transport{rig.signedIn()};
    AtlasApi api{transport};
    std::map<std::string, std::string> files;
    // A local id that is not in files gives nullopt, which is how a test makes a file unreadable.
    // The flush records that as "file_missing".
    AtlasOutbox::ReadFile readFile = [this](const AtlasLocalFile& f) -> std::optional<std::string> {
        const auto it = files.find(f.localId);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    };

    // Drops whatever was recorded while the members were being built, so calls() starts with the
    // test's own requests.
    FlushRig() { rig.server.clearRequests(); }

    /// The entry as the service already knows it, clean, made on the stand-in.
    AtlasOutboxEntry known(const std::string& id) {
        AtlasOutboxEntry e = flushEntry(id);
        // The create goes out with an empty attachment list, made on a copy, so the returned entry
        // still carries its original contribution.
        AtlasContribution bare = e.contribution;
        bare.attachments.clear();
        // This sends a real POST that lands in the request log. A test that compares requests
        // afterwards has to call calls() once before its flush to discard it.
        e.serverId = api.create(bare).id;
        e.dirty = false;
        return e;
    }

    /// "METHOD path" of every request the stand-in received since the last call.
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const auto& r : rig.server.requests()) {
            out.push_back(r.method + " " + r.path);
        }
        // Clearing makes every call a drain. Anything else needed from the requests, such as
        // bodies or parts, has to be copied out before calling this.
        rig.server.clearRequests();
        return out;
    }

    // Reads the server's side of the account rather than the outbox, so a test can tell what was
    // really stored from what the client recorded. Tests index the result in creation order.
    std::vector<nlohmann::json> stored() const {
        return rig.server.atlasContributions(SyncRig::email);
    }
};

TEST(AtlasOutboxFlush, NothingPendingSendsNothing) {
    FlushRig f;
    AtlasOutboxEntry draft = flushEntry("a");
    // The state still says queued; without submitQueued or withdrawQueued the entry is not
    // pending. The whole outbox must come back equal, so the time 5 passed to the flush may not be
    // written into it either.
    draft.submitQueued = false;
    const AtlasOutbox box({draft});
    const auto out = box.flush(f.api, f.readFile, 5);
    EXPECT_EQ(out.outbox, box);
    EXPECT_EQ(out.report, AtlasOutbox::Report{});
    EXPECT_TRUE(f.calls().empty());
}

TEST(AtlasOutboxFlush, NewContributionIsCreatedFilesUploadedUpdatedThenSubmitted) {
    FlushRig f;
    AtlasOutboxEntry e = flushEntry("a");
    e.contribution.permission = AtlasPermission{"Club", "ok", std::nullopt};
    // The sixth field decides where an uploaded id ends up: "photo" goes into the contribution's
    // attachment list, "evidence" into the permission's evidenceAttachmentId.
    e.files = {AtlasLocalFile{"p", "photo.png", "image/png", 1, "h", "photo", {}},
               AtlasLocalFile{"v", "letter.png", "image/png", 1, "h", "evidence", {}}};
    f.files = {{"p", kPng}, {"v", kPng}};
    const auto out = AtlasOutbox({e}).flush(f.api, f.readFile, 77);

    const auto stored = f.stored();
    ASSERT_EQ(stored.size(), 1U);
    const std::string id = stored[0]["id"];
    const auto& uploaded = stored[0]["attachments"];
    ASSERT_EQ(uploaded.size(), 2U);
    const std::string base = "/v1/atlas/contributions/" + id;
    // Taken as a copy before calls() empties the log, because the bodies and parts are examined
    // below.
    const auto sent = f.rig.server.requests();
    EXPECT_EQ(f.calls(), (std::vector<std::string>{"POST /v1/atlas/contributions",
                                                   "POST " + base + "/attachments",
                                                   "POST " + base + "/attachments", "PUT " + base,
                                                   "POST " + base + "/submit"}));
    // The create comes before any upload, so there are no service ids to list yet and the local id
    // in the entry must not leak out. The PUT that follows the uploads fills the list in.
    EXPECT_EQ(sent[0].json()["attachments"], nlohmann::json::array());
    EXPECT_EQ(sent[0].json()["clientId"], "a");
    // Requests 1 and 2 are the two uploads, in the order of the entry's files. Parts are told
    // apart by name, so their order within a request does not matter.
    for (int i : {1, 2}) {
        ASSERT_EQ(sent[i].parts.size(), 2U);
        for (const auto& part : sent[i].parts) {
            if (part.name == "file") {
                EXPECT_EQ(part.content, kPng);
                EXPECT_EQ(part.contentType, "image/png");
            } else {
                EXPECT_EQ(part.content, i == 1 ? "photo" : "evidence");
            }
        }
    }
    const auto form = stored[0]["contribution"];
    // The service holds two uploads, but the form lists just the photo. The evidence file is
    // referred to from the permission instead, and "local-stale" is gone.
    EXPECT_EQ(form["attachments"], nlohmann::json::array({uploaded[0]}));
    EXPECT_EQ(form["permission"]["evidenceAttachmentId"], uploaded[1]);
    EXPECT_EQ(stored[0]["state"], "pending_review");

    const auto& done = out.outbox.entries().front();
    EXPECT_EQ(done.serverId, id);
    EXPECT_EQ(done.state, S::pendingReview);
    EXPECT_FALSE(done.dirty || done.submitQueued);
    // Five requests count as one attempt, because attempts are counted per entry and flush, not
    // per request.
    EXPECT_EQ(done.attempts, 1);
    EXPECT_EQ(done.updatedAt, 77);
    EXPECT_EQ(done.files[1].serverId, uploaded[1].get<std::string>());
    EXPECT_EQ(out.report.sent, std::vector<std::string>{"a"});
}

TEST(AtlasOutboxFlush, KnownCleanContributionIsOnlySubmittedAndWithdrawalsAreSent) {
    FlushRig f;
    AtlasOutboxEntry clean = f.known("a");
    // This entry has no server id, so there is nothing to withdraw on the service. The flush drops
    // it from the outbox without a request and still reports it as sent.
    AtlasOutboxEntry gone = flushEntry("b");
    gone.submitQueued = false;
    gone.withdrawQueued = true;
    AtlasOutboxEntry known = f.known("c");
    known.submitQueued = false;
    known.withdrawQueued = true;
    f.calls();
    const auto out = AtlasOutbox({clean, gone, known}).flush(f.api, f.readFile, 1);
    // A clean entry skips the create and the PUT. Two requests serve three entries, since "b" is
    // settled locally.
    EXPECT_EQ(f.calls(), (std::vector<std::string>{
                             "POST /v1/atlas/contributions/" + *clean.serverId + "/submit",
                             "POST /v1/atlas/contributions/" + *known.serverId + "/withdraw"}));
    ASSERT_EQ(out.outbox.entries().size(), 2U);
    EXPECT_EQ(out.outbox.entries()[0].state, S::pendingReview);
    EXPECT_EQ(out.outbox.entries()[1].state, S::withdrawn);
    EXPECT_FALSE(out.outbox.entries()[1].withdrawQueued);
    EXPECT_EQ(out.report.sent, (std::vector<std::string>{"a", "b", "c"}));
    const auto stored = f.stored();
    // The two stored contributions come from known(). A third would mean that the flush had
    // created "b" merely to withdraw it.
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[1]["state"], "withdrawn");
}

TEST(AtlasOutboxFlush, AMissingFileReturnsThatContributionToDraftAndGoesOn) {
    FlushRig f;
    AtlasOutboxEntry e = f.known("a");
    e.dirty = true;
    e.files = {AtlasLocalFile{"1", "one.png", "image/png", 1, "h", "photo", {}},
               AtlasLocalFile{"2", "two.png", "image/png", 1, "h", "photo", {}},
               AtlasLocalFile{"3", "three.png", "image/png", 1, "h", "photo", {}}};
    // File 2 cannot be read while 1 and 3 can. The single stored attachment checked below shows
    // that the entry is abandoned at file 2, without going on to file 3.
    f.files = {{"1", kPng}, {"3", kPng}};
    AtlasOutboxEntry next = f.known("b");
    const auto out = AtlasOutbox({e, next}).flush(f.api, f.readFile, 1);
    const auto& failed = out.outbox.entries()[0];
    const auto stored = f.stored();
    ASSERT_EQ(stored[0]["attachments"].size(), 1U);
    // The id of the finished upload is kept on the entry even though the entry as a whole failed.
    EXPECT_EQ(failed.files[0].serverId, stored[0]["attachments"][0].get<std::string>());
    EXPECT_FALSE(failed.files[1].serverId);
    // An unreadable file concerns this entry alone, so it returns to the user as a draft with no
    // flag set, and "b" is still submitted in the same flush.
    EXPECT_EQ(failed.state, S::draft);
    EXPECT_FALSE(failed.submitQueued || failed.withdrawQueued);
    EXPECT_EQ(failed.lastError, "file_missing");
    EXPECT_EQ(failed.attempts, 1);
    EXPECT_EQ(out.report.failed, (std::map<std::string, std::string>{{"a", "file_missing"}}));
    EXPECT_EQ(out.report.sent, std::vector<std::string>{"b"});
    EXPECT_EQ(stored[0]["state"], "draft");
    EXPECT_EQ(stored[1]["state"], "pending_review");
}

// What one failure should lead to. When stops is true, the failed entry stays queued and the entry
// after it is not touched; when false, the failed entry becomes a draft and the flush goes on. The
// other three flags are expected in the report.
struct FlushOutcome {
    const char* lastError;
    bool stops;
    bool offline;
    bool notLaunched;
    bool signIn;
};

/// The first of two queued contributions fails as `fail` makes it; checks what is recorded and
/// whether the second is still sent.
void expectFlushOutcome(const char* name,
                        const std::function<void(FlushRig&, const std::string&)>& fail,
                        const FlushOutcome& want) {
    FlushRig f;
    AtlasOutboxEntry first = f.known("a");
    // Starting from 2 makes the expected 3 prove that the count is raised and not just set to 1.
    first.attempts = 2;
    AtlasOutboxEntry second = f.known("b");
    f.calls();
    // Both entries are clean, so the submit is the first request for the entry, and failing that
    // one path is enough.
    fail(f, "/v1/atlas/contributions/" + *first.serverId + "/submit");
    const auto out = AtlasOutbox({first, second}).flush(f.api, f.readFile, 1);
    const auto& a = out.outbox.entries()[0];
    EXPECT_EQ(a.lastError, want.lastError) << name;
    EXPECT_EQ(a.attempts, 3) << name;
    EXPECT_EQ(a.submitQueued, want.stops) << name;
    EXPECT_EQ(a.state, want.stops ? S::queued : S::draft) << name;
    EXPECT_EQ(out.report.offline, want.offline) << name;
    EXPECT_EQ(out.report.notLaunched, want.notLaunched) << name;
    EXPECT_EQ(out.report.signInNeeded, want.signIn) << name;
    // Equality with the untouched copy covers its attempts and time as well. If the flush goes on,
    // the second entry is submitted and differs.
    EXPECT_EQ(out.outbox.entries()[1] == second, want.stops) << name;
    EXPECT_EQ(f.calls().size(), want.stops ? 1U : 2U) << name;
}

TEST(AtlasOutboxFlush, FailuresAreSortedIntoStopsAndRefusals) {
    // The recorded error is the body's detail or error text, and http_ plus the status when the
    // body has neither, so 503 with {} gives "http_503". A 503 counts as not launched, whereas
    // 500, 429 and 408 count as offline. A 401 asks for sign-in, and with the internal-only detail
    // it also reports not launched. Of these replies, the 422 alone lets the flush continue.
    const struct {
        const char* name;
        int status;
        const char* body;
        FlushOutcome want;
    } replies[] = {
        {"not launched",
         403,
         R"({"detail":"contributions_not_launched"})",
         {"contributions_not_launched", true, false, true, false}},
        {"internal, signed out",
         401,
         R"({"detail":"contributions_internal_only"})",
         {"contributions_internal_only", true, false, true, true}},
        {"unavailable", 503, "{}", {"http_503", true, false, true, false}},
        {"signed out", 401, "{}", {"http_401", true, false, false, true}},
        {"server fault", 500, "{}", {"http_500", true, true, false, false}},
        {"too many", 429, R"({"error":"slow_down"})", {"slow_down", true, true, false, false}},
        {"timed out", 408, "{}", {"http_408", true, true, false, false}},
        {"refusal of this one",
         422,
         R"({"detail":"invalid"})",
         {"invalid", false, false, false, false}},
    };
    for (const auto& c : replies) {
        expectFlushOutcome(
            c.name,
            [&c](FlushRig& f, const std::string& path) {
                f.rig.server.script("POST", path, flushReply(c.status, c.body));
            },
            c.want);
    }
    // The request reaches the server and just the answer is lost, so the client cannot know the
    // result. The entry has to stay queued for a retry.
    expectFlushOutcome(
        "lost reply",
        [](FlushRig& f, const std::string& path) { f.rig.server.loseReplies("POST", path); },
        {"offline", true, true, false, false});
}

/// Fails every request with what the account client throws before a reply exists.
class ThrowingTransport final : public AtlasTransport {
public:
    explicit ThrowingTransport(std::function<void()> fail) : fail_(std::move(fail)) {}
    AtlasHttp call(std::string_view, std::string_view, const std::optional<AnyJSON>&,
                   bool) override {
        fail_();
        // Reached only if the callable returns without throwing; the empty reply is there to
        // satisfy the return type.
        return {};
    }
    AtlasHttp upload(std::string_view, std::string_view, std::string_view, std::string_view,
                     const std::map<std::string, std::string>&) override {
        fail_();
        return {};
    }

private:
    std::function<void()> fail_;
};

TEST(AtlasOutboxFlush, AccountClientFailuresStopTheFlush) {
    // An exception from the account client stops the flush whatever its kind. Even a 400 with a
    // detail keeps the entry queued here, unlike the 422 that arrives as an ordinary reply in the
    // test above. Just the 502 is reported as offline.
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* lastError;
        bool offline;
        bool signIn;
    } cases[] = {
        {"sign-in gone", [] { throw SyncError(SyncError::Kind::notSignedIn); }, "not_signed_in",
         false, true},
        {"gateway", [] { throw SyncError::http(502, ""); }, "http_502", true, false},
        {"refused by detail", [] { throw SyncError::http(400, "bad_request"); }, "bad_request",
         false, false},
        {"expired", [] { throw SyncError(SyncError::Kind::expired); }, "expired", false, false},
    };
    for (const auto& c : cases) {
        ThrowingTransport transport(c.fail);
        AtlasApi api(transport);
        AtlasOutboxEntry first = flushEntry("a");
        // With a server id and no dirty flag the entry goes straight to the submit call. There are
        // no files, so the reader given below has no influence.
        first.serverId = "srv-a";
        first.dirty = false;
        const AtlasOutboxEntry second = flushEntry("b");
        const auto out = AtlasOutbox({first, second})
                             .flush(
                                 api, [](const AtlasLocalFile&) { return std::nullopt; }, 1);
        EXPECT_EQ(out.outbox.entries()[0].lastError, c.lastError) << c.name;
        EXPECT_TRUE(out.outbox.entries()[0].submitQueued) << c.name;
        EXPECT_EQ(out.outbox.entries()[1], second) << c.name;
        EXPECT_EQ(out.report.offline, c.offline) << c.name;
        EXPECT_EQ(out.report.signInNeeded, c.signIn) << c.name;
    }
}

TEST(AtlasOutboxFlush, ALostCreateReplyIsRetriedIntoTheSameContribution) {
    FlushRig f;
    f.rig.server.loseReplies("POST", "/v1/atlas/contributions");
    const auto first = AtlasOutbox({flushEntry("a")}).flush(f.api, f.readFile, 1);
    EXPECT_TRUE(first.report.offline);
    EXPECT_FALSE(first.outbox.entries().front().serverId);
    ASSERT_EQ(f.stored().size(), 1U); // the service made it; the client never heard

    // The entry still has no server id, so the create is sent again. It carries the same client
    // id, by which the service finds the contribution it already made; the count therefore stays
    // at one.
    const auto second = first.outbox.flush(f.api, f.readFile, 2);
    const auto stored = f.stored();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(second.outbox.entries().front().serverId, stored[0]["id"].get<std::string>());
    EXPECT_EQ(second.outbox.entries().front().state, S::pendingReview);
    EXPECT_EQ(stored[0]["state"], "pending_review");
}

TEST(AtlasOutboxFlush, ALostUploadKeepsWhatWasDoneAndTheNextCallGoesOn) {
    FlushRig f;
    AtlasOutboxEntry e = f.known("a");
    e.dirty = true;
    e.files = {AtlasLocalFile{"p", "photo.png", "image/png", 1, "h", "photo", {}}};
    f.files = {{"p", kPng}};
    const std::string upload = "/v1/atlas/contributions/" + *e.serverId + "/attachments";
    f.rig.server.loseReplies("POST", upload);
    const auto first = AtlasOutbox({e}).flush(f.api, f.readFile, 1);
    const auto& kept = first.outbox.entries().front();
    EXPECT_TRUE(first.report.offline);
    EXPECT_EQ(kept.serverId, e.serverId);
    // The server stored the upload, but without the reply its id is unknown here, so the file
    // still counts as not uploaded and will be sent again.
    EXPECT_FALSE(kept.files[0].serverId);
    EXPECT_TRUE(kept.submitQueued);
    EXPECT_EQ(kept.lastError, "offline");

    f.calls();
    const auto second = first.outbox.flush(f.api, f.readFile, 2);
    // The retry begins with the upload. A create here would mean that the server id had been lost
    // between the two flushes.
    EXPECT_EQ(f.calls().front(), "POST " + upload);
    const auto& sent = second.outbox.entries().front();
    EXPECT_EQ(sent.state, S::pendingReview);
    EXPECT_EQ(sent.attempts, 2);
    // The upload whose reply was lost stays on the service but is not part of the contribution.
    const auto stored = f.stored();
    ASSERT_EQ(stored[0]["attachments"].size(), 2U);
    EXPECT_EQ(stored[0]["contribution"]["attachments"],
              nlohmann::json::array({*sent.files[0].serverId}));

    // A withdrawal refused for its own reasons leaves the queue and keeps its state.
    AtlasOutboxEntry w = flushEntry("w");
    // No contribution with this id exists on the fake server, which is what produces the
    // "not_found" refusal.
    w.serverId = "srv-w";
    w.state = S::pendingReview;
    w.submitQueued = false;
    w.withdrawQueued = true;
    const auto refused = AtlasOutbox({w}).flush(f.api, f.readFile, 3);
    EXPECT_EQ(refused.outbox.entries().front().state, S::pendingReview);
    EXPECT_FALSE(refused.outbox.entries().front().withdrawQueued);
    EXPECT_EQ(refused.report.failed.at("w"), "not_found");
}

} // namespace

} // namespace ostrakel_tests::atlas_outbox_flush_test_cpp
