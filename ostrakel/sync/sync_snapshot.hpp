// The local records as record sync sees them: the snapshot's collections as sync items, and
// the record keys that must not be taken for deletions while a file was not fully loaded.
#pragma once

#include "ostrakel/sync/sync_engine.hpp"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class JSONFileStore;
struct RecordSnapshot;

namespace SyncSnapshot {

/// A data-folder file and the collection its records sync as.
struct SyncedFile {
    std::string_view file;
    std::string_view collection;
};

/// The snapshot's files in the order their items are listed.
inline constexpr std::array<SyncedFile, 10> files = {{
    {"plans.json", "plans"},
    {"equipment.json", "equipment"},
    {"divelog.json", "log"},
    {"divesites.json", "sites"},
    {"divecenters.json", "centers"},
    {"certifications.json", "certifications"},
    {"insurance.json", "insurance"},
    {"diveprofiles.json", "diveprofiles"},
    {"caveprofiles.json", "caveprofiles"},
    {"profile.json", "profile"},
}};

/// The identifier of the one profile record.
inline constexpr std::string_view profileId = "me";

/// A record as a sync item: `updatedAt` 0, not deleted, the identifier lower-cased. Every
/// local item is made here, so hashes, bases and pushes all see one form of each identifier.
SyncItem item(std::string_view collection, std::string_view id, AnyJSON data);

/// One item per record of `snapshot`, collections in the order of `files`, records in list
/// order; the profile only when it is not empty. Plans, equipment, insurance policies and the
/// profile are written as the sync coder writes them. Throws `EncodingError` for the first record
/// that cannot be written; nothing partial is returned.
std::vector<SyncItem> items(const RecordSnapshot& snapshot);

/// Keys of `hashes` and held records that the push must not delete: for every file of `files`,
/// the held records' keys, and every key of its collection while the file may have lost
/// deletions or was not loaded completely through `store`.
std::set<std::string> retainedKeys(const JSONFileStore& store, const SyncEngine::HashTable& hashes);

} // namespace SyncSnapshot

} // namespace ostrakel
