// What one sync pushes, chosen by record hashes, and the request constants of record sync.
#pragma once

#include "ostrakel/store/sync_item.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ostrakel::SyncEngine {

/// Names the record format this client writes, on every request to the account server.
inline constexpr std::string_view versionHeader = "X-Trevanor-Version";
inline constexpr std::string_view clientFormat = "1.6";

inline constexpr std::string_view capabilitiesHeader = "X-Trevanor-Capabilities";
inline constexpr std::array<std::string_view, 1> clientCapabilities = {"cylinder-body-v1"};
/// `clientCapabilities` joined with ", ".
inline constexpr std::string_view capabilitiesValue = "cylinder-body-v1";

/// The opt-in collections that pull and push ask the server to include, sent as they stand.
inline constexpr std::string_view optInCollections = "diveprofiles,caveprofiles,trips,photos";

/// Record key (`syncKey`: collection, "/", identifier lower-cased) to record hash.
using HashTable = std::map<std::string, std::string>;
using ItemSet = std::unordered_set<SyncItem>;

struct Plan {
    /// Changed records in the order of the local list, then deletions.
    std::vector<SyncItem> toPush;
    /// The table once the push is accepted.
    HashTable newHashes;

    friend bool operator==(const Plan&, const Plan&) = default;
};

/// The record hash of a record's data: `SyncCoding::hash`, absent data hashed as null.
std::string recordHash(const std::optional<AnyJSON>& data);

/// The push of one sync. Every key is compared in the `syncKey` form, the table's keys
/// included, so a record never stands beside (or is deleted as) its twin in another letter
/// case; `newHashes` holds the table's keys in that form. Changed records go out stamped `now`;
/// a table key that no local record has and `retainedKeys` does not name becomes a deletion
/// when it splits into collection and identifier, and leaves the table either way.
Plan plan(const std::vector<SyncItem>& local, const HashTable& hashes, std::int64_t now,
          const std::set<std::string>& retainedKeys);

/// The table after applying pulled records: a received deletion removes its key, an applied
/// record with data sets the hash of its data, anything else leaves its key as it was.
HashTable hashesAfterPull(HashTable hashes, const std::vector<SyncItem>& incoming,
                          const ItemSet& acceptedItems);

} // namespace ostrakel::SyncEngine
