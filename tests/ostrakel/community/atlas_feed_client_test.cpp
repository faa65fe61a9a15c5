// The atlas feed client: paging, retries, snapshots and error codes over a scripted transport.
#include "ostrakel/community/atlas_feed_client.hpp"

#include "ostrakel/community/atlas_transport.hpp"
#include "ostrakel/util/error.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace ostrakel_tests::atlas_feed_client_test_cpp {

using namespace ostrakel;

namespace {

/// Answers feed and snapshot requests from queues, in order, and records every path asked for.
class ScriptedTransport : public AtlasTransport {
public:
    // Serves every path other than the snapshot path, so a test lists its replies in the order the
    // client should ask for them.
    std::deque<AtlasHttp> feed;
    std::deque<AtlasHttp> snapshots;
    std::vector<std::string> paths;
    /// Throws on the request with this index (0 first).
    int throwAt = -1;

    // Each request is also checked for its form: a GET with no body and no authentication.
    AtlasHttp call(std::string_view method, std::string_view path,
                   const std::optional<AnyJSON>& body, bool auth) override {
        EXPECT_EQ(method, "GET");
        EXPECT_FALSE(body);
        EXPECT_FALSE(auth);
        // The count of recorded paths is the index of this request. A request that throws is not
        // recorded, so the index stays put and another attempt would throw again. The default of
        // -1 never matches.
        if (static_cast<int>(paths.size()) == throwAt) {
            throw Error("offline");
        }
        paths.emplace_back(path);
        auto& queue = path == "/v1/atlas/snapshot" ? snapshots : feed;
        // Taking the front of an empty deque is undefined, so an unplanned request fails the test
        // and gets a 599 reply, which lets the sync come to an end.
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected request " << path;
            return AtlasHttp(599, std::string());
        }
        // Copied before the pop, which destroys the element.
        AtlasHttp reply = queue.front();
        queue.pop_front();
        return reply;
    }
    // The feed client only reads, so an upload fails the test.
    AtlasHttp upload(std::string_view, std::string_view, std::string_view, std::string_view,
                     const std::map<std::string, std::string>&) override {
        ADD_FAILURE() << "upload";
        return {};
    }
};

AtlasHttp json(int status, std::string_view text) {
    return AtlasHttp(status, std::string(text));
}

/// A page of `count` "set" items on fresh keys after `from`.
AtlasHttp page(int from, int count, bool more) {
    std::string items;
    // page(3, 2, …) yields seq 4 and 5 on keys c#k4 and c#k5. Since each key is new, no item needs
    // a prev. A count of 0 gives an empty list.
    for (int s = from + 1; s <= from + count; ++s) {
        items += (items.empty() ? "" : ",") + std::string(R"({"seq":)") + std::to_string(s) +
                 R"(,"key":"c#k)" + std::to_string(s) + R"(","op":"set","value":1})";
    }
    return json(200, R"({"schema":"atlas-sync/1.0","datasetId":"atlas-main","items":[)" + items +
                         "],\"more\":" + (more ? "true" : "false") + "}");
}

// Holds c#s at the snapshot's own seq, so a later "set" on c#s without prev is a conflict.
AtlasHttp snapshotAt(int seq) {
    return json(200, R"({"schema":"atlas-sync/1.0","datasetId":"atlas-main","seq":)" +
                         std::to_string(seq) + R"(,"data":{"c#s":{"value":2,"seq":)" +
                         std::to_string(seq) + "}}}");
}

// On an empty cache seq 1 is the right next number, but prev 9 claims a value that is not held,
// which makes it a conflict and not a gap.
const AtlasHttp conflictPage =
    json(200, R"({"schema":"atlas-sync/1.0","items":[{"seq":1,"key":"c#x","op":"set","prev":9}]})");

} // namespace

TEST(AtlasFeedClient, PagingAndLimits) {
    struct Case {
        int limit;
        const char* path;
    };
    // The page limit is clamped to 1..500 before it goes into the query: -5 asks for 1 and 501
    // asks for 500.
    for (const Case& c : std::vector<Case>{{0, "/v1/atlas/feed?since=0&limit=1"},
                                           {-5, "/v1/atlas/feed?since=0&limit=1"},
                                           {500, "/v1/atlas/feed?since=0&limit=500"},
                                           {501, "/v1/atlas/feed?since=0&limit=500"}}) {
        ScriptedTransport t;
        t.feed = {page(0, 0, false)};
        const auto out = AtlasFeedClient(t, c.limit, 100).sync({});
        EXPECT_EQ(t.paths, std::vector<std::string>{c.path}) << c.limit;
        // An empty last page still counts: the cache now follows the page's dataset.
        EXPECT_EQ(out.pages, 1);
        EXPECT_TRUE(out.changed());
        EXPECT_FALSE(out.error);
    }

    ScriptedTransport capped;
    // With two pages allowed, 3 and 2 items bring the cache to seq 5. The third page stays in the
    // queue, and stopping there is no error although the server had more.
    capped.feed = {page(0, 3, true), page(3, 2, true), page(5, 1, true)};
    const auto out = AtlasFeedClient(capped, 500, 2).sync({});
    EXPECT_EQ(out.pages, 2);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.cache.seq, 5);
    // The second request continues after the last applied item, hence since=3.
    EXPECT_EQ(capped.paths.back(), "/v1/atlas/feed?since=3&limit=500");

    ScriptedTransport none;
    const auto idle = AtlasFeedClient(none, 500, 0).sync({.seq = 4});
    EXPECT_TRUE(none.paths.empty());
    // With no page allowed and no mark nothing is requested, and the outcome is the cache as
    // given.
    EXPECT_EQ(idle, (AtlasFeedClient::Outcome{{.seq = 4}, 0, false, std::nullopt}));
    EXPECT_FALSE(idle.changed());

    // A marked cache with no pages allowed still takes its snapshot.
    none.snapshots = {snapshotAt(8)};
    const auto marked = AtlasFeedClient(none, 500, 0).sync({.seq = 4, .needsResync = true});
    // The earlier idle sync recorded nothing on this transport, so the snapshot is its only
    // request.
    EXPECT_EQ(none.paths, std::vector<std::string>{"/v1/atlas/snapshot"});
    EXPECT_TRUE(marked.snapshot);
    EXPECT_EQ(marked.cache.seq, 8);
    EXPECT_FALSE(marked.cache.needsResync);
}

TEST(AtlasFeedClient, GapsAndBadPages) {
    ScriptedTransport once;
    // The first reply starts at seq 4 while the cache is at 0. The client asks once more, and the
    // second reply fits.
    once.feed = {page(3, 1, false), page(0, 2, false)};
    auto out = AtlasFeedClient(once, 500, 100).sync({});
    // Two requests but one page: only applied pages are counted.
    EXPECT_EQ(out.pages, 1);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(once.paths.size(), 2u);

    ScriptedTransport twice;
    // The good page brings the cache to 1, then two replies in a row start at 6. The second gap
    // ends the sync with an error, and the progress up to seq 1 is kept.
    twice.feed = {page(0, 1, true), page(5, 1, false), page(5, 1, false)};
    out = AtlasFeedClient(twice, 500, 100).sync({});
    EXPECT_EQ(out.error, "gap");
    EXPECT_EQ(out.pages, 1);
    EXPECT_EQ(out.cache.seq, 1);

    struct Case {
        const char* name;
        AtlasHttp reply;
        const char* error;
    };
    // A 200 reply that is no usable page gives the code of its refusal. For other statuses the
    // body's "detail" is the error, or "http_" and the status when the body is empty.
    for (const Case& c : std::vector<Case>{
             {"not an object", json(200, "[1,2]"), "unsupported_schema"},
             {"not json", json(200, "<html>"), "unsupported_schema"},
             {"newer schema", json(200, R"({"schema":"atlas-sync/2.0"})"), "unsupported_schema"},
             {"other dataset", json(200, R"({"schema":"atlas-sync/1","datasetId":"x"})"),
              "dataset_mismatch"},
             {"unknown op",
              json(200, R"({"schema":"atlas-sync/1","datasetId":"atlas-main",)"
                        R"("items":[{"seq":3,"key":"k","op":"x"}]})"),
              "unsupported_op"},
             {"server detail", json(503, R"({"detail":"maintenance"})"), "maintenance"},
             {"empty error body", json(503, ""), "http_503"},
             {"no status", json(0, ""), "http_0"},
         }) {
        ScriptedTransport t;
        // Starts at seq 2 with a dataset, so the item with seq 3 is next in line and the foreign
        // dataset has something to differ from.
        const AtlasCache start{.datasetId = "atlas-main", .seq = 2};
        // Only one reply is queued, so a second request would fail the test: none of these errors
        // is retried.
        t.feed = {c.reply};
        out = AtlasFeedClient(t, 500, 100).sync(start);
        EXPECT_EQ(out, (AtlasFeedClient::Outcome{start, 0, false, std::string(c.error)})) << c.name;
    }
}

TEST(AtlasFeedClient, SnapshotsRepairConflicts) {
    // A conflict repaired by a snapshot continues from the snapshot's sequence number.
    ScriptedTransport repaired;
    repaired.feed = {conflictPage, page(7, 1, false)};
    repaired.snapshots = {snapshotAt(7)};
    auto out = AtlasFeedClient(repaired, 500, 100).sync({});
    EXPECT_EQ(repaired.paths,
              (std::vector<std::string>{"/v1/atlas/feed?since=0&limit=500", "/v1/atlas/snapshot",
                                        "/v1/atlas/feed?since=7&limit=500"}));
    EXPECT_TRUE(out.snapshot);
    // Neither the conflicting page nor the snapshot counts as a page.
    EXPECT_EQ(out.pages, 1);
    EXPECT_EQ(out.cache.seq, 8);
    EXPECT_FALSE(out.error);

    // A second conflict in the same sync stops without marking the cache.
    ScriptedTransport again;
    // The snapshot holds c#s at 7, so seq 8 is in order but its "set" has no prev and conflicts
    // again. One snapshot is queued, as a sync may repair itself only once.
    again.feed = {conflictPage,
                  json(200, R"({"schema":"atlas-sync/1","datasetId":"atlas-main","items":[)"
                            R"({"seq":8,"key":"c#s","op":"set"}]})")};
    again.snapshots = {snapshotAt(7)};
    out = AtlasFeedClient(again, 500, 100).sync({});
    EXPECT_EQ(out.error, "conflict");
    EXPECT_EQ(out.cache.seq, 7);
    EXPECT_FALSE(out.cache.needsResync);

    // A failed repair keeps the cache marked, and the next sync starts with a snapshot.
    ScriptedTransport failed;
    failed.feed = {conflictPage};
    failed.snapshots = {json(500, "")};
    out = AtlasFeedClient(failed, 500, 100).sync({});
    // The error names what made the repair necessary, not the failed snapshot.
    EXPECT_EQ(out.error, "conflict");
    EXPECT_TRUE(out.cache.needsResync);
    EXPECT_FALSE(out.snapshot);
    ScriptedTransport next;
    next.snapshots = {json(503, "")};
    // Here the sync opens with the snapshot, so its failure is the error reported. No feed reply
    // is queued: paging must not begin on a cache that is still marked.
    EXPECT_EQ(AtlasFeedClient(next, 500, 100).sync(out.cache),
              (AtlasFeedClient::Outcome{out.cache, 0, false, "snapshot_failed"}));

    // 410: a snapshot, then paging; a second 410 needs a resync the sync cannot give.
    ScriptedTransport gone;
    // The page after the snapshot says there is more, which leads the client to the second 410.
    gone.feed = {json(410, ""), page(7, 1, true), json(410, "")};
    gone.snapshots = {snapshotAt(7)};
    out = AtlasFeedClient(gone, 500, 100).sync({.seq = 3});
    EXPECT_EQ(out.error, "resync_required");
    EXPECT_EQ(out.pages, 1);
    EXPECT_EQ(out.cache.seq, 8);

    ScriptedTransport refused;
    refused.feed = {json(410, "")};
    // Status 200 is not enough: a snapshot with an unsupported schema counts as failed too. The
    // starting cache comes back unchanged and without a mark.
    refused.snapshots = {json(200, R"({"schema":"atlas-sync/2.0","seq":9})")};
    const AtlasCache start{.seq = 3};
    EXPECT_EQ(AtlasFeedClient(refused, 500, 100).sync(start),
              (AtlasFeedClient::Outcome{start, 0, false, "snapshot_failed"}));
}

TEST(AtlasFeedClient, TransportFailuresAreThrown) {
    ScriptedTransport t;
    t.feed = {page(0, 1, true), page(1, 1, true), page(2, 1, false)};
    // The first two pages apply and the third request throws. The exception passes through `sync`,
    // so the caller gets no outcome, not even for the applied pages.
    t.throwAt = 2;
    EXPECT_THROW((void)AtlasFeedClient(t, 500, 100).sync({}), Error);
}

TEST(AtlasCommunity, SwitchStartsOffAndIsShared) {
    EXPECT_FALSE(AtlasCommunity::enabled());
    // Sets the switch from another thread and joins before reading, so the value must be shared by
    // the process and not kept per thread.
    std::thread writer([] { AtlasCommunity::setEnabled(true); });
    writer.join();
    EXPECT_TRUE(AtlasCommunity::enabled());
    // The switch outlives the test, so it is put back for whatever runs later in the same process.
    AtlasCommunity::setEnabled(false);
}

} // namespace ostrakel_tests::atlas_feed_client_test_cpp
