// Sending the outbox: the order of requests, what each completed step records, and how
// failures are sorted.
#include "ostrakel/community/atlas_api.hpp"
#include "ostrakel/community/atlas_outbox.hpp"
#include "ostrakel/sync/sync_error.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace ostrakel;
using S = AtlasContribState;

/// Answers requests from a script, in order, and records what was asked.
class FlushTransport final : public AtlasTransport {
public:
    using Step = std::function<AtlasHttp()>;
    std::deque<Step> script;
    std::vector<std::string> calls;
    std::vector<AnyJSON> bodies;

    AtlasHttp call(std::string_view method, std::string_view path,
                   const std::optional<AnyJSON>& body, bool) override {
        calls.push_back(std::string(method) + " " + std::string(path));
        bodies.push_back(body.value_or(AnyJSON()));
        return next();
    }
    AtlasHttp upload(std::string_view path, std::string_view, std::string_view fileName,
                     std::string_view, const std::map<std::string, std::string>&) override {
        calls.push_back("UPLOAD " + std::string(path) + " " + std::string(fileName));
        bodies.emplace_back();
        return next();
    }

private:
    AtlasHttp next() {
        if (script.empty()) {
            throw std::runtime_error("unscripted request");
        }
        Step step = std::move(script.front());
        script.pop_front();
        return step();
    }
};

FlushTransport::Step flushReply(int status, std::string body) {
    return [status, body] { return AtlasHttp(status, body); };
}

FlushTransport::Step flushLost() {
    return []() -> AtlasHttp { throw std::runtime_error("connection reset"); };
}

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8) +
                         std::string(13, '\x01') + "CRC!" + std::string("\0\0\0\0IEND", 8) + "CRC!";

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

struct FlushRig {
    FlushTransport transport;
    AtlasApi api{transport};
    std::map<std::string, std::string> files;
    AtlasOutbox::ReadFile readFile = [this](const AtlasLocalFile& f) -> std::optional<std::string> {
        const auto it = files.find(f.localId);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    };
};

TEST(AtlasOutboxFlush, NothingPendingSendsNothing) {
    FlushRig rig;
    AtlasOutboxEntry draft = flushEntry("a");
    draft.submitQueued = false;
    const AtlasOutbox box({draft});
    const auto out = box.flush(rig.api, rig.readFile, 5);
    EXPECT_EQ(out.outbox, box);
    EXPECT_EQ(out.report, AtlasOutbox::Report{});
    EXPECT_TRUE(rig.transport.calls.empty());
}

TEST(AtlasOutboxFlush, NewContributionIsCreatedFilesUploadedUpdatedThenSubmitted) {
    FlushRig rig;
    AtlasOutboxEntry e = flushEntry("a");
    e.contribution.permission = AtlasPermission{"Club", "ok", std::nullopt};
    e.files = {AtlasLocalFile{"p", "photo.png", "image/png", 1, "h", "photo", {}},
               AtlasLocalFile{"v", "letter.png", "image/png", 1, "h", "evidence", {}}};
    rig.files = {{"p", kPng}, {"v", kPng}};
    rig.transport.script = {flushReply(201, R"({"id":"srv-a"})"),
                            flushReply(201, R"({"id":"att-p"})"),
                            flushReply(201, R"({"id":"att-v"})"), flushReply(200, "{}"),
                            flushReply(202, R"({"state":"draft"})")};
    const auto out = AtlasOutbox({e}).flush(rig.api, rig.readFile, 77);
    EXPECT_EQ(
        rig.transport.calls,
        (std::vector<std::string>{"POST /v1/atlas/contributions",
                                  "UPLOAD /v1/atlas/contributions/srv-a/attachments photo.png",
                                  "UPLOAD /v1/atlas/contributions/srv-a/attachments letter.png",
                                  "PUT /v1/atlas/contributions/srv-a",
                                  "POST /v1/atlas/contributions/srv-a/submit"}));
    EXPECT_EQ(*rig.transport.bodies[0].find("attachments"), AnyJSON(AnyJSON::Array{}));
    const AnyJSON& updated = rig.transport.bodies[3];
    EXPECT_EQ(*updated.find("attachments"), AnyJSON(AnyJSON::Array{"att-p"}));
    EXPECT_EQ(*updated.find("permission")->find("evidenceAttachmentId"), AnyJSON("att-v"));

    const auto& done = out.outbox.entries().front();
    EXPECT_EQ(done.state, S::submitted);
    EXPECT_FALSE(done.dirty || done.submitQueued);
    EXPECT_EQ(done.attempts, 1);
    EXPECT_EQ(done.updatedAt, 77);
    EXPECT_EQ(done.files[1].serverId, "att-v");
    EXPECT_EQ(out.report.sent, std::vector<std::string>{"a"});
}

TEST(AtlasOutboxFlush, KnownCleanContributionIsOnlySubmittedAndWithdrawalsAreSent) {
    FlushRig rig;
    AtlasOutboxEntry clean = flushEntry("a");
    clean.serverId = "srv-a";
    clean.dirty = false;
    AtlasOutboxEntry gone = flushEntry("b");
    gone.submitQueued = false;
    gone.withdrawQueued = true;
    AtlasOutboxEntry known = flushEntry("c");
    known.serverId = "srv-c";
    known.submitQueued = false;
    known.withdrawQueued = true;
    rig.transport.script = {flushReply(200, R"({"state":"pending_review"})"),
                            flushReply(200, R"({"state":"draft"})")};
    const auto out = AtlasOutbox({clean, gone, known}).flush(rig.api, rig.readFile, 1);
    EXPECT_EQ(rig.transport.calls,
              (std::vector<std::string>{"POST /v1/atlas/contributions/srv-a/submit",
                                        "POST /v1/atlas/contributions/srv-c/withdraw"}));
    ASSERT_EQ(out.outbox.entries().size(), 2U);
    EXPECT_EQ(out.outbox.entries()[0].state, S::pendingReview);
    EXPECT_EQ(out.outbox.entries()[1].state, S::withdrawn);
    EXPECT_FALSE(out.outbox.entries()[1].withdrawQueued);
    EXPECT_EQ(out.report.sent, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(AtlasOutboxFlush, AMissingFileReturnsThatContributionToDraftAndGoesOn) {
    FlushRig rig;
    AtlasOutboxEntry e = flushEntry("a");
    e.serverId = "srv-a";
    e.files = {AtlasLocalFile{"1", "one.png", "image/png", 1, "h", "photo", {}},
               AtlasLocalFile{"2", "two.png", "image/png", 1, "h", "photo", {}},
               AtlasLocalFile{"3", "three.png", "image/png", 1, "h", "photo", {}}};
    rig.files = {{"1", kPng}, {"3", kPng}};
    AtlasOutboxEntry next = flushEntry("b");
    next.serverId = "srv-b";
    next.dirty = false;
    rig.transport.script = {flushReply(201, R"({"id":"att-1"})"),
                            flushReply(200, R"({"state":"submitted"})")};
    const auto out = AtlasOutbox({e, next}).flush(rig.api, rig.readFile, 1);
    const auto& failed = out.outbox.entries()[0];
    EXPECT_EQ(failed.files[0].serverId, "att-1");
    EXPECT_FALSE(failed.files[1].serverId);
    EXPECT_EQ(failed.state, S::draft);
    EXPECT_FALSE(failed.submitQueued || failed.withdrawQueued);
    EXPECT_EQ(failed.lastError, "file_missing");
    EXPECT_EQ(failed.attempts, 1);
    EXPECT_EQ(out.report.failed, (std::map<std::string, std::string>{{"a", "file_missing"}}));
    EXPECT_EQ(out.report.sent, std::vector<std::string>{"b"});
}

TEST(AtlasOutboxFlush, FailuresAreSortedIntoStopsAndRefusals) {
    const struct {
        const char* name;
        FlushTransport::Step step;
        const char* lastError;
        bool stops;
        bool offline;
        bool notLaunched;
        bool signIn;
    } cases[] = {
        {"not launched", flushReply(403, R"({"detail":"contributions_not_launched"})"),
         "contributions_not_launched", true, false, true, false},
        {"internal, signed out", flushReply(401, R"({"detail":"contributions_internal_only"})"),
         "contributions_internal_only", true, false, true, true},
        {"unavailable", flushReply(503, "{}"), "http_503", true, false, true, false},
        {"signed out", flushReply(401, "{}"), "http_401", true, false, false, true},
        {"server fault", flushReply(500, "{}"), "http_500", true, true, false, false},
        {"too many", flushReply(429, R"({"error":"slow_down"})"), "slow_down", true, true, false,
         false},
        {"timed out", flushReply(408, "{}"), "http_408", true, true, false, false},
        {"not an HTTP reply", flushReply(0, ""), "http_0", true, true, false, false},
        {"lost reply", flushLost(), "offline", true, true, false, false},
        {"sign-in gone", []() -> AtlasHttp { throw SyncError(SyncError::Kind::notSignedIn); },
         "not_signed_in", true, false, false, true},
        {"gateway", []() -> AtlasHttp { throw SyncError::http(502, ""); }, "http_502", true, true,
         false, false},
        {"refused by detail", []() -> AtlasHttp { throw SyncError::http(400, "bad_request"); },
         "bad_request", true, false, false, false},
        {"expired", []() -> AtlasHttp { throw SyncError(SyncError::Kind::expired); }, "expired",
         true, false, false, false},
        {"refusal of this one", flushReply(422, R"({"detail":"invalid"})"), "invalid", false, false,
         false, false},
    };
    for (const auto& c : cases) {
        FlushRig rig;
        AtlasOutboxEntry first = flushEntry("a");
        first.serverId = "srv-a";
        first.dirty = false;
        first.attempts = 2;
        AtlasOutboxEntry second = flushEntry("b");
        second.serverId = "srv-b";
        second.dirty = false;
        rig.transport.script = {c.step, flushReply(200, R"({"state":"submitted"})")};
        const auto out = AtlasOutbox({first, second}).flush(rig.api, rig.readFile, 1);
        const auto& a = out.outbox.entries()[0];
        EXPECT_EQ(a.lastError, c.lastError) << c.name;
        EXPECT_EQ(a.attempts, 3) << c.name;
        EXPECT_EQ(a.submitQueued, c.stops) << c.name;
        EXPECT_EQ(a.state, c.stops ? S::queued : S::draft) << c.name;
        EXPECT_EQ(out.report.offline, c.offline) << c.name;
        EXPECT_EQ(out.report.notLaunched, c.notLaunched) << c.name;
        EXPECT_EQ(out.report.signInNeeded, c.signIn) << c.name;
        EXPECT_EQ(out.outbox.entries()[1] == second, c.stops) << c.name;
        EXPECT_EQ(rig.transport.calls.size(), c.stops ? 1U : 2U) << c.name;
    }
}

TEST(AtlasOutboxFlush, ALostUploadKeepsWhatWasDoneAndTheNextCallGoesOn) {
    FlushRig rig;
    AtlasOutboxEntry e = flushEntry("a");
    e.files = {AtlasLocalFile{"p", "photo.png", "image/png", 1, "h", "photo", {}}};
    rig.files = {{"p", kPng}};
    rig.transport.script = {flushReply(201, R"({"id":"srv-a"})"), flushLost()};
    const auto first = AtlasOutbox({e}).flush(rig.api, rig.readFile, 1);
    const auto& kept = first.outbox.entries().front();
    EXPECT_TRUE(first.report.offline);
    EXPECT_EQ(kept.serverId, "srv-a");
    EXPECT_TRUE(kept.submitQueued);
    EXPECT_EQ(kept.lastError, "offline");

    rig.transport.calls.clear();
    rig.transport.script = {flushReply(201, R"({"id":"att-p"})"), flushReply(200, "{}"),
                            flushReply(200, R"({"state":"submitted"})")};
    const auto second = first.outbox.flush(rig.api, rig.readFile, 2);
    EXPECT_EQ(rig.transport.calls.front(),
              "UPLOAD /v1/atlas/contributions/srv-a/attachments photo.png");
    EXPECT_EQ(second.outbox.entries().front().state, S::submitted);
    EXPECT_EQ(second.outbox.entries().front().attempts, 2);

    // A withdrawal refused for its own reasons leaves the queue and keeps its state.
    AtlasOutboxEntry w = flushEntry("w");
    w.serverId = "srv-w";
    w.state = S::pendingReview;
    w.submitQueued = false;
    w.withdrawQueued = true;
    rig.transport.script = {flushReply(404, R"({"detail":"not_found"})")};
    const auto refused = AtlasOutbox({w}).flush(rig.api, rig.readFile, 3);
    EXPECT_EQ(refused.outbox.entries().front().state, S::pendingReview);
    EXPECT_FALSE(refused.outbox.entries().front().withdrawQueued);
    EXPECT_EQ(refused.report.failed.at("w"), "not_found");
}

} // namespace
