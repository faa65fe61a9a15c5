// Pulled records set against local changes before a push: what is applied, what merges and
// what is held as a conflict, so that a server change this device has not seen is never
// overwritten in silence.
#pragma once

#include "ostrakel/sync/sync_bases.hpp"
#include "ostrakel/sync/sync_conflict.hpp"
#include "ostrakel/sync/sync_engine.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ostrakel::SyncReconcile {

struct Outcome {
    /// What to write into the local records: a pulled version where nothing changed locally,
    /// the merged version where both sides changed different fields.
    std::vector<SyncItem> apply;
    /// The server version behind each entry of `apply`, in the same order: hashes and merge
    /// bases move to these, so a merged version still counts as a local change to push.
    std::vector<SyncItem> server;
    /// Held conflicts: the existing ones (their server side moved to a newer pulled version),
    /// then the records both sides changed where the merge cannot settle every field.
    std::vector<SyncRecordConflict> conflicts;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

/// Sets each pulled record against the local one. A pulled version equal to the one last
/// synced (`hashes`) changes nothing; where the local record is unchanged since then, the
/// pulled one is applied; where both changed, the three-way merge over `bases` runs and a
/// field changed differently on both sides, a deletion against an edit, or an edit without a
/// base that differs makes a conflict. A local record that is missing counts as deleted
/// unless its key is in `retainedKeys`. Keys are compared in the held form
/// (`SyncHold::key`); a later pulled version of a key replaces an earlier one.
Outcome reconcile(const std::vector<SyncItem>& pulled, const std::vector<SyncItem>& local,
                  const SyncEngine::HashTable& hashes, const SyncBases::Map& bases,
                  const std::vector<SyncRecordConflict>& existing,
                  const std::set<std::string>& retainedKeys, std::int64_t now);

/// The stamp of a push: `now`, or just above the highest stamp seen when the clock is behind.
std::int64_t pushStamp(std::int64_t now, std::int64_t highestSeen);

/// The highest `updatedAt` of `items`, or `floor` when higher.
std::int64_t highestStamp(const std::vector<SyncItem>& items, std::int64_t floor);

} // namespace ostrakel::SyncReconcile
