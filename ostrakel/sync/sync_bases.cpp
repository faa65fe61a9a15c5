// The merge bases: every synced record's data as it stood after its last successful sync.
#include "ostrakel/sync/sync_bases.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/sync/sync_record_map.hpp"

#include <set>

namespace ostrakel::SyncBases {

// Works on its own copy of the bases and returns it. If A, B and C are pushed, B is answered as
// newer and C is a deletion, then A takes its pushed data, B keeps its old base and C loses its
// base.
Map afterPush(Map bases, const std::vector<SyncItem>& pushed, const std::vector<SyncItem>& newer) {
    std::set<std::string> answeredNewer;
    for (const auto& item : newer) {
        answeredNewer.insert(syncKey(item.collection, item.id));
    }
    for (const auto& item : pushed) {
        std::string key = syncKey(item.collection, item.id);
        // The server holds another version of this record, so the pushed data is not the state
        // both sides share.
        if (answeredNewer.contains(key)) {
            continue;
        }
        if (item.deleted || !item.data) {
            bases.erase(key);
        } else {
            bases.insert_or_assign(std::move(key), *item.data);
        }
    }
    return bases;
}

Map afterApply(Map bases, const SyncEngine::ItemSet& accepted,
               const std::vector<SyncItem>& deleted) {
    // Deletions go first, so a record found in both lists ends up with the accepted data as its
    // base.
    for (const auto& item : deleted) {
        bases.erase(syncKey(item.collection, item.id));
    }
    for (const auto& item : accepted) {
        // An accepted item without data leaves any existing base as it was; only the deleted list
        // removes entries.
        if (item.data) {
            bases.insert_or_assign(syncKey(item.collection, item.id), *item.data);
        }
    }
    return bases;
}

Map load(JSONFileStore& store) {
    return SyncRecordMap::load(store, fileName);
}

void save(JSONFileStore& store, const Map& bases) {
    SyncRecordMap::save(store, fileName, bases);
}

} // namespace ostrakel::SyncBases
