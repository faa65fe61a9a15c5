// The merge bases: every synced record's data as it stood after its last successful sync.
#pragma once

#include "ostrakel/sync/sync_engine.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class JSONFileStore;

namespace SyncBases {

/// Record key (`syncKey`) to the record's data.
using Map = std::map<std::string, AnyJSON>;

inline constexpr std::string_view fileName = "sync-bases.json";

/// After a push: every pushed record that the server did not answer as newer takes its data
/// as base, or loses its base when it is a deletion or has no data.
Map afterPush(Map bases, const std::vector<SyncItem>& pushed, const std::vector<SyncItem>& newer);

/// After applying pulled records: received deletions lose their base, then every applied
/// record with data takes it as base.
Map afterApply(Map bases, const SyncEngine::ItemSet& accepted,
               const std::vector<SyncItem>& deleted);

/// Reads "sync-bases.json" through `store`, which must be the store that later saves it: empty
/// when the file is missing or unusable (the store reports why). Never throws.
Map load(JSONFileStore& store);
/// Writes the map as one JSON object through `store`. Throws `FileStoreError`.
void save(JSONFileStore& store, const Map& bases);

} // namespace SyncBases

} // namespace ostrakel
