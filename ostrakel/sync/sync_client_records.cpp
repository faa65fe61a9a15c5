// Record sync transport of the account server client: capabilities, pull and push.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/sync_engine.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrakel {

// Asks the server for its capabilities and moves records in both directions. `pull` and `push`
// both name `SyncEngine::optInCollections` in the query, and `push` splits its items into batches
// and folds the replies into one result.
std::set<std::string> SyncClient::serverCapabilities() {
    return SyncReplies::capabilities(getBody("/v1/sync/capabilities"));
}

PullResult SyncClient::pull(std::int64_t since) {
    std::string path = "/v1/sync?since=" + std::to_string(since) + "&include=";
    path += SyncEngine::optInCollections;
    return SyncReplies::pull(getBody(path));
}

PushResult SyncClient::push(const std::vector<SyncItem>& items) {
    PushResult total;
    if (items.empty()) {
        return total;
    }
    std::string path = "/v1/sync?include=";
    path += SyncEngine::optInCollections;
    // With a `pushBatchSize` of 100, 250 items would go out as 0-99, 100-199 and 200-249. If one
    // batch throws, the earlier ones have already been sent and their totals are lost to the
    // caller.
    for (std::size_t start = 0; start < items.size(); start += pushBatchSize) {
        const std::size_t end = std::min(items.size(), start + pushBatchSize);
        nlohmann::json batch = nlohmann::json::array();
        for (std::size_t i = start; i < end; ++i) {
            batch.push_back(toJson(items[i]));
        }
        PushResult reply = SyncReplies::push(sendBody("PUT", path, {{"items", std::move(batch)}}));
        total.accepted += reply.accepted;
        std::move(reply.newer.begin(), reply.newer.end(), std::back_inserter(total.newer));
        // The time of the last batch stands for the whole push.
        total.serverTime = reply.serverTime;
    }
    return total;
}

} // namespace ostrakel
