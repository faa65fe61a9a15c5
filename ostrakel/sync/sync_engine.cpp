// What one sync pushes, chosen by record hashes.
#include "ostrakel/sync/sync_engine.hpp"

#include "ostrakel/store/json_record.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace ostrakel::SyncEngine {

namespace {

/// Collection and identifier of a table key: separators before the collection and between the
/// two are skipped, further slashes belong to the identifier; nothing without both pieces.
std::optional<std::pair<std::string_view, std::string_view>> split(std::string_view key) {
    const auto start = key.find_first_not_of('/');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    key.remove_prefix(start);
    const auto slash = key.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view collection = key.substr(0, slash);
    std::string_view id = key.substr(slash);
    id.remove_prefix(std::min(id.size(), id.find_first_not_of('/')));
    if (id.empty()) {
        return std::nullopt;
    }
    return std::pair{collection, id};
}

/// A table key in the form local keys take; a key that does not split stays as it is.
std::string normalised(const std::string& key) {
    const auto pieces = split(key);
    return pieces ? syncKey(pieces->first, pieces->second) : key;
}

} // namespace

std::string recordHash(const std::optional<AnyJSON>& data) {
    return SyncCoding::hash(data ? *data : AnyJSON());
}

Plan plan(const std::vector<SyncItem>& local, const HashTable& hashes, std::int64_t now,
          const std::set<std::string>& retainedKeys) {
    Plan result;
    // Keys stored by a build that kept the identifier's letter case count as their lower-case
    // form; where both forms are stored, the lower-case entry wins.
    for (const auto& [key, hash] : hashes) {
        std::string form = normalised(key);
        if (form == key) {
            result.newHashes.insert_or_assign(std::move(form), hash);
        } else {
            result.newHashes.try_emplace(std::move(form), hash);
        }
    }
    const HashTable previous = result.newHashes;

    std::set<std::string> seen;
    for (const SyncItem& item : local) {
        std::string key = syncKey(item.collection, item.id);
        seen.insert(key);
        std::string hash = recordHash(item.data);
        const auto stored = previous.find(key);
        if (stored != previous.end() && stored->second == hash) {
            continue;
        }
        SyncItem pushed = item;
        pushed.updatedAt = now;
        result.toPush.push_back(std::move(pushed));
        result.newHashes.insert_or_assign(std::move(key), std::move(hash));
    }

    std::set<std::string> retained;
    for (const auto& key : retainedKeys) {
        retained.insert(normalised(key));
    }
    for (const auto& [key, hash] : previous) {
        if (seen.contains(key) || retained.contains(key)) {
            continue;
        }
        if (const auto pieces = split(key)) {
            SyncItem deletion;
            deletion.collection = std::string(pieces->first);
            deletion.id = std::string(pieces->second);
            deletion.updatedAt = now;
            deletion.deleted = true;
            result.toPush.push_back(std::move(deletion));
        }
        result.newHashes.erase(key);
    }
    return result;
}

HashTable hashesAfterPull(HashTable hashes, const std::vector<SyncItem>& incoming,
                          const ItemSet& acceptedItems) {
    for (const SyncItem& item : incoming) {
        std::string key = syncKey(item.collection, item.id);
        if (item.deleted) {
            hashes.erase(key);
        } else if (item.data && acceptedItems.contains(item)) {
            hashes.insert_or_assign(std::move(key), recordHash(item.data));
        }
    }
    return hashes;
}

} // namespace ostrakel::SyncEngine
