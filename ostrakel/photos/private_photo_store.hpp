// The user's own photos of trips, flights, transfers, stays, dives and sites: one file per
// photo and an index of their records, in a private folder.
#pragma once

#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/photos/site_photo.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The private photo folder: "index.json" (through a JSON file store of its own) and one file
/// per record, named by `PhotoRecord::fileName`, mode 0600, in a folder of mode 0700. Only a
/// valid record enters the index, so every name derived from an id has passed
/// `PhotoPolicy::fileId` and stays inside the folder.
///
/// Thread-safe. One lock guards the index and every change of the folder: photo files are
/// written atomically (a unique temporary file renamed over the target) and the index saved
/// under it. A change whose index save fails is undone: the index in memory is restored and a
/// photo file written for it is removed again (or given back its old bytes), so no photo is
/// left on disk that the index does not name. Every failure of the file system is thrown as
/// `FileStoreError` naming the file.
class PrivatePhotoStore {
public:
    static constexpr std::string_view indexName = "index.json";
    static constexpr std::string_view migratedName = "sitephotos-copied";
    static constexpr std::string_view migratedContent = "1.6.2\n";

    /// Creates the folder (mode 0700) and loads the index: records that do not read or are not
    /// valid stay held in the file (see `issues`); a missing or unusable index reads as empty.
    /// A read-only store creates nothing and writes nothing.
    explicit PrivatePhotoStore(std::filesystem::path directory,
                               JSONFileStore::Clock clock = Date::now,
                               JSONFileStore::Access access = JSONFileStore::Access::readWrite);
    ~PrivatePhotoStore();
    PrivatePhotoStore(const PrivatePhotoStore&) = delete;
    PrivatePhotoStore& operator=(const PrivatePhotoStore&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    /// The issue texts of the index's store, in order.
    std::vector<std::string> issues() const;
    /// The same in their kept form (`JSONFileStore::keptIssues`).
    std::vector<WarningArg> keptIssues() const;
    /// Sync keys ("photos/" and the lower-cased id) of index entries that did not load, and
    /// every known "photos/" key while the index did not load completely or may have lost
    /// deletions: a record this store could not read is unknown, not deleted.
    std::set<std::string> retainedSyncKeys(const std::set<std::string>& knownKeys) const;

    std::vector<PhotoRecord> all() const;
    /// The records of one owner, oldest first; equal times by id in UTF-16 order, then index
    /// order.
    std::vector<PhotoRecord> photos(PhotoOwnerKind kind, std::string_view ownerId) const;
    /// The record with that id, compared lower-cased.
    std::optional<PhotoRecord> record(std::string_view id) const;
    /// The folder plus the record's file name; nothing when the record's id cannot name a file.
    std::optional<std::filesystem::path> url(const PhotoRecord& record) const;
    /// A record with that id exists and its file is a regular file in the folder.
    bool hasFile(std::string_view id) const;
    /// The bytes of the record's file; nothing when they cannot be read (or the id cannot name a
    /// file, or the file is larger than any photo may be).
    std::optional<std::string> data(const PhotoRecord& record) const;

    /// Files `bytes` under the template's id, type taken from the bytes, `bytes` and `sha256`
    /// filled in, every other field from the template; a record of the same id is replaced and
    /// moves to the end. Throws `PhotoError` (size over `maxBytes`, neither JPEG nor PNG, an
    /// invalid record, an id that cannot name a file) before anything changes, and
    /// `FileStoreError` when the file or the index cannot be written, after undoing the change.
    /// The bytes are stored as they are: callers strip metadata first.
    PhotoRecord add(std::string_view bytes, const PhotoRecord& templ);

    /// Inserts or replaces the record (a record that arrived by sync, or an edit). A record of
    /// another type loses its old file. False, with nothing changed, for an invalid record.
    /// Throws `FileStoreError` after undoing the change.
    bool upsert(const PhotoRecord& record);
    bool update(const PhotoRecord& record) { return upsert(record); }

    /// Writes the file of an existing record (a downloaded photo). False, with nothing written,
    /// when no record has the id, the bytes exceed `maxBytes`, or they are not of the record's
    /// own type (a file under another suffix would belong to no record). Throws `FileStoreError`.
    bool putFile(std::string_view id, std::string_view bytes);

    /// Deletes the photo's file, then its record. An unknown id changes nothing. Throws
    /// `FileStoreError` when the file cannot be deleted (nothing changes) or the index cannot be
    /// saved (the record stays, its file is gone).
    void remove(std::string_view id);
    /// `remove` for each id; goes on after a failure and throws the first one at the end.
    void removeAll(const std::vector<std::string>& ids);
    /// Removes every photo of those owners of that kind; the removed ids in index order.
    std::vector<std::string> removeOwners(PhotoOwnerKind kind,
                                          const std::set<std::string>& ownerIds);
    /// Removes every photo; "index.json" stays as an empty list.
    void wipe();

    /// Copies the site photos once, until the marker "sitephotos-copied" exists: each photo of
    /// a known type up to `maxLocalBytes` whose id is not yet in the index, as a site photo at
    /// full size. `siteIndex` copies the site store's index under that store's own lock; it is
    /// not called when the marker exists. A site photo whose file name is not a plain name
    /// inside `siteDirectory`, or that fails in any way, is skipped. Returns how many were copied.
    std::size_t copySitePhotos(const std::filesystem::path& siteDirectory,
                               const std::function<std::vector<SitePhoto>()>& siteIndex);

private:
    void ensureDirectory() const;
    /// With the lock held.
    void saveIndex();
    std::filesystem::path pathOf(std::string_view fileName) const;
    void removeLocked(std::string_view id);

    std::filesystem::path directory_;
    mutable std::mutex lock_;
    std::unique_ptr<JSONFileStore> store_;
    std::vector<PhotoRecord> index_;
};

} // namespace ostrakel
