// The records held in conflict, kept in the data folder with their base, local and server
// versions until the diver settles them.
#pragma once

#include "ostrakel/sync/sync_bases.hpp"
#include "ostrakel/sync/sync_conflict.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class JSONFileStore;

namespace SyncConflictFile {

inline constexpr std::string_view fileName = "sync-conflicts.json";

struct Loaded {
    std::vector<SyncRecordConflict> conflicts;
    /// The merge base of each conflict that had one, by `syncKey`.
    SyncBases::Map bases;
    /// The file (or one of its entries) could not be used: what it held is unknown, so the
    /// next sync must pull everything again before it pushes anything.
    bool damaged = false;
    /// "safety-copies/..." where the damaged content was put aside; empty when none was made.
    std::string copy;

    friend bool operator==(const Loaded&, const Loaded&) = default;
};

/// Reads the held conflicts through `store` (the store that later saves them), in the order
/// they were saved. Never throws.
Loaded load(JSONFileStore& store);

/// Writes every conflict with its base from `bases` (when there is one) atomically through
/// `store`. Throws `FileStoreError`; the old file then stays.
void save(JSONFileStore& store, const std::vector<SyncRecordConflict>& conflicts,
          const SyncBases::Map& bases);

} // namespace SyncConflictFile

} // namespace ostrakel
