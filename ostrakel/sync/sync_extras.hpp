// Server members that this build's records do not carry, remembered per record and added back
// before every push so that a push never erases them on the server.
#pragma once

#include "ostrakel/sync/sync_engine.hpp"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class JSONFileStore;

namespace SyncExtras {

/// Record key (`syncKey`) to an object of the remembered members, nested as in the record.
using Map = std::map<std::string, AnyJSON>;

inline constexpr std::string_view fileName = "sync-extras.json";

/// Member keys, at any depth, that this build models itself and never adds back.
inline constexpr std::array<std::string_view, 1> known = {"atlasRoute"};
/// Member paths from the record's root that this build models itself.
inline constexpr std::array<std::string_view, 8> knownPaths = {
    "vizu.nav",       "vizu.backReserveFraction", "vizu.manualJumps", "vizu.twinset",
    "vizu.inventory", "vizu.checklist",           "vizu.routeKind",   "vizu.entrance"};

/// The server's members that the local data lacks, nested objects compared member by member
/// down to `SyncMerge::maxDepth`; nothing when either side is not an object or none is missing.
std::optional<AnyJSON> extras(const std::optional<AnyJSON>& server,
                              const std::optional<AnyJSON>& local);

/// The map after applying pulled records: received deletions lose their entry; every applied
/// record keeps the extras of its data against the local record of its key (`local` as it
/// stands after applying), or loses its entry when there are none.
Map remember(Map extras, const SyncEngine::ItemSet& accepted, const std::vector<SyncItem>& deleted,
             const std::vector<SyncItem>& local);

/// The records with their remembered members merged back into their data, in order.
std::vector<SyncItem> apply(const Map& extras, std::vector<SyncItem> items);

/// `extras` added into `data` from the root: members the data lacks are added (stripped of the
/// members this build models), objects on both sides merge, the data's own values stand.
std::optional<AnyJSON> merge(const std::optional<AnyJSON>& extras,
                             const std::optional<AnyJSON>& data);
/// The same for values placed at `path` ("" at the root, members joined with ".").
std::optional<AnyJSON> merge(const std::optional<AnyJSON>& extras,
                             const std::optional<AnyJSON>& data, std::string_view path);

/// `value`, placed at `path`, without the members this build models at any depth; nothing when
/// an object had members and none is left. Objects below `SyncMerge::maxDepth` are left out.
std::optional<AnyJSON> withoutKnown(const AnyJSON& value, std::string_view path);

/// Reads "sync-extras.json" through `store`, which must be the store that later saves it:
/// empty when the file is missing or unusable. Never throws.
Map load(JSONFileStore& store);
/// Writes the map as one JSON object through `store`. Throws `FileStoreError`.
void save(JSONFileStore& store, const Map& extras);

} // namespace SyncExtras

} // namespace ostrakel
