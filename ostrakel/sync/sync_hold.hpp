// Records held back from a sync while they are in conflict: out of the push, out of what is
// applied, their hashes kept at the last synced state.
#pragma once

#include "ostrakel/sync/sync_conflict.hpp"
#include "ostrakel/sync/sync_engine.hpp"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::SyncHold {

/// The collection and the identifier, both lower-cased, joined by "/".
std::string key(std::string_view collection, std::string_view id);
std::set<std::string> keys(const std::vector<SyncRecordConflict>& conflicts);

/// The plan without the held records, its `newHashes` kept for them as in `hashes` (the table
/// the plan was made from). Unchanged when nothing is held.
SyncEngine::Plan prepare(SyncEngine::Plan plan, const SyncEngine::HashTable& hashes,
                         const std::set<std::string>& held);

/// `newHashes` with every entry whose key, lower-cased, is held put back as `previous` has it
/// (removed where `previous` lacks it).
SyncEngine::HashTable keepHashes(SyncEngine::HashTable newHashes,
                                 const SyncEngine::HashTable& previous,
                                 const std::set<std::string>& held);

struct Settled {
    std::vector<SyncRecordConflict> conflicts;
    /// The received records that may be applied.
    std::vector<SyncItem> incoming;

    friend bool operator==(const Settled&, const Settled&) = default;
};

/// After a push and a pull: a record the server answered as newer and whose local version
/// (or pushed deletion) differs becomes a conflict, replacing an earlier one of the same
/// record; later server versions of a held record only update its server side. `incoming` is
/// the pulled records and then the newer ones, without the held records.
Settled settle(const std::vector<SyncItem>& pushedNewer, const std::vector<SyncItem>& pulled,
               const std::vector<SyncItem>& local, const std::vector<SyncRecordConflict>& existing,
               const std::vector<SyncItem>& pushed);

} // namespace ostrakel::SyncHold
