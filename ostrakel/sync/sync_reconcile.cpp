// Pulled records set against local changes before a push.
#include "ostrakel/sync/sync_reconcile.hpp"

#include "ostrakel/store/json_record.hpp"
#include "ostrakel/sync/sync_hold.hpp"
#include "ostrakel/sync/sync_merge.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace ostrakel::SyncReconcile {

namespace {

/// The hash a version leaves in the table: none for a deletion or a record without data.
std::optional<std::string> tableHash(const SyncItem* item) {
    if (item == nullptr || item->deleted || !item->data) {
        return std::nullopt;
    }
    return SyncEngine::recordHash(item->data);
}

// A missing key gives nothing, the same form tableHash uses for a deletion, so the two results can
// be compared directly.
std::optional<std::string> lookup(const SyncEngine::HashTable& hashes, const std::string& key) {
    const auto found = hashes.find(key);
    return found == hashes.end() ? std::nullopt : std::optional<std::string>(found->second);
}

/// Members that stamp when a record was last saved: two saves merge to the later one, which is
/// no conflict of content.
constexpr std::string_view savedStamps[] = {"savedAt", "updatedAt"};

/// Settles the saved-stamp conflicts of a merge with the later of the two values; false when
/// another conflict is left.
bool settleStamps(SyncMerge::MergeResult& merged, const AnyJSON& mine, const AnyJSON& theirs) {
    auto* object = merged.result ? merged.result->asObject() : nullptr;
    for (const auto& path : merged.conflicts) {
        // Paths are compared whole, so only stamps at the record's root qualify; "a.savedAt"
        // counts as a content conflict.
        if (object == nullptr || std::find(std::begin(savedStamps), std::end(savedStamps), path) ==
                                     std::end(savedStamps)) {
            // The merged object may already hold some settled stamps here; the caller then drops
            // it and records the untouched versions instead.
            return false;
        }
        const AnyJSON* a = mine.find(path);
        const AnyJSON* b = theirs.find(path);
        if (a == nullptr || b == nullptr) {
            return false;
        }
        // Stamps are compared only within one type, numbers by value and strings character by
        // character. A tie keeps mine, and mixed types leave the conflict open.
        if (a->asNumber() != nullptr && b->asNumber() != nullptr) {
            object->insert_or_assign(path, *a->asNumber() >= *b->asNumber() ? *a : *b);
        } else if (a->asString() != nullptr && b->asString() != nullptr) {
            object->insert_or_assign(path, *a->asString() >= *b->asString() ? *a : *b);
        } else {
            return false;
        }
    }
    merged.conflicts.clear();
    return true;
}

} // namespace

// Gives each pulled key one outcome: it updates a held conflict, is skipped as already synced, is
// applied, is merged with the local change, or becomes a new conflict. The choice rests on three
// hashes, those of the last synced, the local and the server version. apply receives what to store
// here, and server the matching version exactly as it was pulled.
Outcome reconcile(const std::vector<SyncItem>& pulled, const std::vector<SyncItem>& local,
                  const SyncEngine::HashTable& hashes, const SyncBases::Map& bases,
                  const std::vector<SyncRecordConflict>& existing,
                  const std::set<std::string>& retainedKeys, std::int64_t now) {
    Outcome out;
    out.conflicts = existing;
    const auto held = SyncHold::keys(existing);

    std::unordered_map<std::string, const SyncItem*> localByKey;
    for (const auto& item : local) {
        localByKey.try_emplace(SyncHold::key(item.collection, item.id), &item);
    }
    std::set<std::string> retained;
    for (const auto& key : retainedKeys) {
        // Lower-cased to match SyncHold::key, which the lookups below use.
        retained.insert(lowerCased(key));
    }

    // The last pulled version of each key, in the order first met.
    std::vector<std::string> order;
    std::map<std::string, const SyncItem*> latest;
    for (const auto& item : pulled) {
        const auto key = SyncHold::key(item.collection, item.id);
        // A later version replaces the pointer but not the position: pulled A1, B1, A2 gives the
        // order A, B with A pointing to A2.
        const auto [it, added] = latest.insert_or_assign(key, &item);
        if (added) {
            order.push_back(key);
        }
    }

    for (const auto& heldKey : order) {
        const SyncItem& server = *latest.at(heldKey);
        // A record in conflict is not applied; only its server side moves on, and not to an older
        // stamp.
        if (held.contains(heldKey)) {
            for (auto& conflict : out.conflicts) {
                if (SyncHold::key(conflict.collection, conflict.itemId) == heldKey &&
                    server.updatedAt >= conflict.theirs.updatedAt) {
                    conflict.theirs = server;
                }
            }
            continue;
        }
        // The hash table and the bases are looked up with the collection as the server spells it,
        // not with the lower-cased key used above.
        const auto key = syncKey(server.collection, server.id);
        const auto synced = lookup(hashes, key);
        const auto serverHash = tableHash(&server);
        const auto found = localByKey.find(heldKey);
        const SyncItem* mine = found == localByKey.end() ? nullptr : found->second;
        // Must come before the hash comparison: a deletion of a key with no stored hash would
        // match there and be dropped.
        if (server.deleted && mine == nullptr) {
            // Nothing here to lose: the deletion still takes what hangs on the record (photos).
            out.apply.push_back(server);
            out.server.push_back(server);
            continue;
        }
        // Both can also be empty: a server deletion of a key with no stored hash is skipped, and
        // the local record stays.
        if (serverHash == synced) {
            // The version this device already holds as synced: an echo of its own push.
            continue;
        }
        // A retained key's missing record does not count as a local deletion, so the server's
        // version may come in.
        const bool missingKept = mine == nullptr && retained.contains(heldKey);
        const auto localHash = tableHash(mine);
        // With synced h1 and server h2, a local h1 is unchanged and a local h2 already agrees, so
        // both apply. A local h3 is a change of its own and goes on to the merge.
        if (missingKept || localHash == synced || localHash == serverHash) {
            out.apply.push_back(server);
            out.server.push_back(server);
            continue;
        }

        // A synced record that is gone locally is represented by a deletion stamped now, so the
        // conflict has a local side.
        const SyncItem localVersion =
            mine != nullptr ? *mine
                            : SyncItem{server.collection, server.id, std::nullopt, now, true};
        SyncRecordConflict conflict{server.collection, server.id, localVersion, server};
        if (conflict.canMerge()) {
            const auto base = bases.find(key);
            // Without a stored base, members on one side only count as additions, and differing
            // ones conflict.
            auto merged = SyncMerge::merge(
                base == bases.end() ? std::nullopt : std::optional<AnyJSON>(base->second),
                localVersion.data, server.data);
            if (merged.result && settleStamps(merged, *localVersion.data, *server.data)) {
                // The merged data takes the server's stamp, while the server list below gets the
                // pulled version without the local changes.
                out.apply.push_back(SyncItem{server.collection, server.id,
                                             std::move(*merged.result), server.updatedAt, false});
                out.server.push_back(server);
                continue;
            }
        }
        out.conflicts.push_back(std::move(conflict));
    }
    return out;
}

std::int64_t pushStamp(std::int64_t now, std::int64_t highestSeen) {
    // Adding one to the largest value would overflow a signed integer, which is undefined
    // behaviour.
    if (highestSeen == std::numeric_limits<std::int64_t>::max()) {
        return highestSeen;
    }
    // Puts the stamp above everything seen even when the local clock is behind: now 100 and
    // highest 250 give 251, now 300 gives 300.
    return std::max(now, highestSeen + 1);
}

// An empty list returns the floor itself, and the result never falls below it.
std::int64_t highestStamp(const std::vector<SyncItem>& items, std::int64_t floor) {
    for (const auto& item : items) {
        floor = std::max(floor, item.updatedAt);
    }
    return floor;
}

} // namespace ostrakel::SyncReconcile
