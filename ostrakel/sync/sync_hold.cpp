// Records held back from a sync while they are in conflict.
#include "ostrakel/sync/sync_hold.hpp"

#include "ostrakel/store/json_record.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <unordered_map>

namespace ostrakel::SyncHold {

namespace {

// Keeps conflicting records out of a sync and works out which conflicts remain afterwards. prepare
// takes held records out of the push and has keepHashes restore their old hashes; settle then
// turns the server's newer answers into conflicts and passes on only the received records that are
// not held. Everything is matched through key, so the spelling of a collection's case does not
// matter. Versions are compared by deletion flag and data, so a different time stamp alone is no
// conflict.
bool sameVersion(const SyncItem& a, const SyncItem& b) {
    return a.deleted == b.deleted && a.data == b.data;
}

} // namespace

std::string key(std::string_view collection, std::string_view id) {
    return syncKey(lowerCased(collection), id);
}

std::set<std::string> keys(const std::vector<SyncRecordConflict>& conflicts) {
    std::set<std::string> out;
    for (const auto& conflict : conflicts) {
        out.insert(key(conflict.collection, conflict.itemId));
    }
    return out;
}

SyncEngine::Plan prepare(SyncEngine::Plan plan, const SyncEngine::HashTable& hashes,
                         const std::set<std::string>& held) {
    if (held.empty()) {
        return plan;
    }
    std::erase_if(plan.toPush, [&](const SyncItem& item) {
        return held.contains(key(item.collection, item.id));
    });
    // A held record was not pushed, so its new hash must not be stored: the local change would
    // then look already synced.
    plan.newHashes = keepHashes(std::move(plan.newHashes), hashes, held);
    return plan;
}

SyncEngine::HashTable keepHashes(SyncEngine::HashTable newHashes,
                                 const SyncEngine::HashTable& previous,
                                 const std::set<std::string>& held) {
    if (held.empty()) {
        return newHashes;
    }
    // Removes held entries that previous lacks; the loop below resets the others. With "x/1" and
    // "x/2" held, previous {x/1: h1} and new {x/1: h2, x/2: h3} give {x/1: h1}.
    std::erase_if(newHashes, [&](const auto& entry) {
        return held.contains(lowerCased(entry.first)) && !previous.contains(entry.first);
    });
    // Also brings back a held entry that newHashes no longer has at all.
    for (const auto& [tableKey, hash] : previous) {
        if (held.contains(lowerCased(tableKey))) {
            newHashes.insert_or_assign(tableKey, hash);
        }
    }
    return newHashes;
}

Settled settle(const std::vector<SyncItem>& pushedNewer, const std::vector<SyncItem>& pulled,
               const std::vector<SyncItem>& local, const std::vector<SyncRecordConflict>& existing,
               const std::vector<SyncItem>& pushed) {
    // Holds pointers into local and pushed, valid for this call. try_emplace lets a snapshot
    // record win over a pushed deletion of the same key.
    std::unordered_map<std::string, const SyncItem*> localByKey;
    for (const auto& item : local) {
        localByKey.try_emplace(key(item.collection, item.id), &item);
    }
    // A pushed deletion is the local version of a record the snapshot no longer has.
    for (const auto& item : pushed) {
        if (item.deleted) {
            localByKey.try_emplace(key(item.collection, item.id), &item);
        }
    }

    Settled settled;
    std::set<std::string> fresh;
    for (const auto& server : pushedNewer) {
        const std::string serverKey = key(server.collection, server.id);
        const auto found = localByKey.find(serverKey);
        // With no local version there is nothing to conflict with; the record can still reach
        // incoming below.
        if (found == localByKey.end()) {
            continue;
        }
        const SyncItem& mine = *found->second;
        // Two deletions agree whatever data they carry.
        if (sameVersion(mine, server) || (mine.deleted && server.deleted)) {
            continue;
        }
        settled.conflicts.push_back(SyncRecordConflict{server.collection, server.id, mine, server});
        fresh.insert(serverKey);
    }
    // An earlier conflict is carried over unless this round produced a new one for the same
    // record.
    for (const auto& conflict : existing) {
        if (!fresh.contains(key(conflict.collection, conflict.itemId))) {
            settled.conflicts.push_back(conflict);
        }
    }

    const std::set<std::string> held = keys(settled.conflicts);
    for (const auto& item : pulled) {
        const std::string itemKey = key(item.collection, item.id);
        if (!held.contains(itemKey)) {
            continue;
        }
        // Always finds an entry, since held was built from these conflicts and the loop changes
        // only their server side, not their keys.
        const auto conflict =
            std::find_if(settled.conflicts.begin(), settled.conflicts.end(),
                         [&](const auto& c) { return key(c.collection, c.itemId) == itemKey; });
        // An older version cannot replace a newer one; on equal stamps the later item in the list
        // wins.
        if (item.updatedAt >= conflict->theirs.updatedAt) {
            conflict->theirs = item;
        }
    }
    const auto pass = [&](const std::vector<SyncItem>& items) {
        for (const auto& item : items) {
            if (!held.contains(key(item.collection, item.id))) {
                settled.incoming.push_back(item);
            }
        }
    };
    // For a key in both lists, the version answered to the push comes after the pulled one.
    pass(pulled);
    pass(pushedNewer);
    return settled;
}

} // namespace ostrakel::SyncHold
