// Server members that this build's records do not carry, remembered per record and added back
// before every push.
#include "ostrakel/sync/sync_extras.hpp"

#include "ostrakel/store/json_record.hpp"
#include "ostrakel/sync/sync_merge.hpp"
#include "ostrakel/sync/sync_record_map.hpp"

#include <algorithm>
#include <unordered_map>

namespace ostrakel::SyncExtras {

namespace {

// Keeps the members a server record has and the local one lacks, and puts them back into outgoing
// data. remember compares each accepted server record with the local record of its key and stores
// the difference; apply later looks up the same key and merges that difference into the item.
// extrasAt finds the difference, mergedAt walks it back in, and strippedAt prunes subtrees that
// are added whole. Modelled members are filtered on the way back, not when remembered, so a stored
// map may still hold them.
bool modelled(std::string_view key, std::string_view path) {
    return std::find(known.begin(), known.end(), key) != known.end() ||
           std::find(knownPaths.begin(), knownPaths.end(), path) != knownPaths.end();
}

std::optional<AnyJSON> extrasAt(const AnyJSON* server, const AnyJSON* local, std::size_t depth) {
    const auto* serverObject = server != nullptr ? server->asObject() : nullptr;
    const auto* localObject = local != nullptr ? local->asObject() : nullptr;
    // Ends the recursion as well as rejecting bad input. Scalars and arrays yield nothing, so a
    // member missing inside an array element is not remembered.
    if (serverObject == nullptr || localObject == nullptr || depth >= SyncMerge::maxDepth) {
        return std::nullopt;
    }
    AnyJSON::Object kept;
    for (const auto& [key, member] : *serverObject) {
        const auto mine = localObject->find(key);
        if (mine == localObject->end()) {
            // Only absence counts, not a different value: server {"a":1,"b":{"x":1,"y":2}} against
            // local {"a":5,"b":{"x":1}} keeps {"b":{"y":2}}.
            kept.emplace_hint(kept.end(), key, member);
        } else if (auto nested = extrasAt(&member, &mine->second, depth + 1)) {
            kept.emplace_hint(kept.end(), key, std::move(*nested));
        }
    }
    // Returning nothing instead of an empty object keeps parents from storing empty shells and
    // lets remember drop the entry.
    if (kept.empty()) {
        return std::nullopt;
    }
    return AnyJSON(std::move(kept));
}

// Rebuilds the value without modelled members. The path has to be passed down because knownPaths
// match from the record's root: "nav" goes under "vizu" but stays elsewhere, while "atlasRoute"
// goes at any depth.
std::optional<AnyJSON> strippedAt(const AnyJSON& value, std::string_view path, std::size_t depth) {
    const auto* object = value.asObject();
    if (object == nullptr) {
        return value;
    }
    // An object that was empty from the start is real data and is kept, unlike one emptied by the
    // stripping below.
    if (object->empty()) {
        return value;
    }
    if (depth >= SyncMerge::maxDepth) {
        return std::nullopt; // too deep to tell what it holds: never added back
    }
    AnyJSON::Object kept;
    for (const auto& [key, member] : *object) {
        const std::string memberPath = SyncMerge::memberPath(path, key);
        if (modelled(key, memberPath)) {
            continue;
        }
        if (auto stripped = strippedAt(member, memberPath, depth + 1)) {
            kept.emplace_hint(kept.end(), key, std::move(*stripped));
        }
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    return AnyJSON(std::move(kept));
}

// Starts from a copy of the data and only fills gaps, so extras {"b":{"y":2}} and data
// {"b":{"x":9}} give {"b":{"x":9,"y":2}}.
AnyJSON mergedAt(const AnyJSON::Object& extras, const AnyJSON::Object& data, std::string_view path,
                 std::size_t depth) {
    AnyJSON::Object result = data;
    if (depth >= SyncMerge::maxDepth) {
        return AnyJSON(std::move(result));
    }
    for (const auto& [key, member] : extras) {
        const std::string memberPath = SyncMerge::memberPath(path, key);
        if (modelled(key, memberPath)) {
            continue;
        }
        const auto own = result.find(key);
        if (own == result.end()) {
            // The absent member is added as a whole subtree, which may hold modelled members
            // further down, so it is stripped first.
            if (auto stripped = strippedAt(member, memberPath, depth + 1)) {
                result.emplace(key, std::move(*stripped));
            }
            continue;
        }
        const auto* extrasObject = member.asObject();
        const auto* ownObject = own->second.asObject();
        // When either side is not an object the data's value stands, even if an object was
        // remembered for that key.
        if (extrasObject != nullptr && ownObject != nullptr) {
            // ownObject points into own->second; mergedAt copies it and finishes its result before
            // the assignment replaces that value.
            own->second = mergedAt(*extrasObject, *ownObject, memberPath, depth + 1);
        }
    }
    return AnyJSON(std::move(result));
}

} // namespace

std::optional<AnyJSON> extras(const std::optional<AnyJSON>& server,
                              const std::optional<AnyJSON>& local) {
    return extrasAt(server ? &*server : nullptr, local ? &*local : nullptr, 0);
}

Map remember(Map extras, const SyncEngine::ItemSet& accepted, const std::vector<SyncItem>& deleted,
             const std::vector<SyncItem>& local) {
    // The pointers refer to elements of local and are used only within this call. The first record
    // of a duplicated key wins.
    std::unordered_map<std::string, const SyncItem*> byKey;
    for (const auto& item : local) {
        byKey.try_emplace(syncKey(item.collection, item.id), &item);
    }
    // Deletions are handled first, so a key that is also among the accepted records ends with the
    // accepted record's extras.
    for (const auto& item : deleted) {
        extras.erase(syncKey(item.collection, item.id));
    }
    for (const auto& item : accepted) {
        std::string key = syncKey(item.collection, item.id);
        const auto mine = byKey.find(key);
        // A record with no local counterpart yields no extras, which clears any older entry for
        // its key below.
        auto found = SyncExtras::extras(item.data, mine == byKey.end() ? std::optional<AnyJSON>()
                                                                       : mine->second->data);
        if (found) {
            extras.insert_or_assign(std::move(key), std::move(*found));
        } else {
            extras.erase(key);
        }
    }
    return extras;
}

std::vector<SyncItem> apply(const Map& extras, std::vector<SyncItem> items) {
    if (extras.empty()) {
        return items;
    }
    for (auto& item : items) {
        const auto entry = extras.find(syncKey(item.collection, item.id));
        if (entry != extras.end()) {
            // An item without data, such as a deletion, comes back unchanged because merge needs
            // an object on both sides.
            item.data = merge(entry->second, item.data);
        }
    }
    return items;
}

std::optional<AnyJSON> merge(const std::optional<AnyJSON>& extras,
                             const std::optional<AnyJSON>& data) {
    return merge(extras, data, {});
}

std::optional<AnyJSON> merge(const std::optional<AnyJSON>& extras,
                             const std::optional<AnyJSON>& data, std::string_view path) {
    const auto* extrasObject = extras ? extras->asObject() : nullptr;
    const auto* dataObject = data ? data->asObject() : nullptr;
    if (extrasObject == nullptr || dataObject == nullptr) {
        return data;
    }
    // Counts path segments so the depth limit is measured from the record's root: "" is 0, "vizu"
    // is 1 and "vizu.nav" is 2.
    const auto depth = path.empty() ? 0 : std::count(path.begin(), path.end(), '.') + 1;
    return mergedAt(*extrasObject, *dataObject, path, static_cast<std::size_t>(depth));
}

std::optional<AnyJSON> withoutKnown(const AnyJSON& value, std::string_view path) {
    // The starting depth comes from the path, so the cutoff falls at the same level as when a
    // whole record is stripped.
    const auto depth = path.empty() ? 0 : std::count(path.begin(), path.end(), '.') + 1;
    return strippedAt(value, path, static_cast<std::size_t>(depth));
}

Map load(JSONFileStore& store) {
    return SyncRecordMap::load(store, fileName);
}

void save(JSONFileStore& store, const Map& extras) {
    SyncRecordMap::save(store, fileName, extras);
}

} // namespace ostrakel::SyncExtras
