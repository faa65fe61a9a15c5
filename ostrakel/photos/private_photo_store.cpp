// The user's own photos of trips, flights, transfers, stays, dives and sites: one file per
// photo and an index of their records, in a private folder.
#include "ostrakel/photos/private_photo_store.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/photos/site_photo_type.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrakel {

namespace {

namespace fs = std::filesystem;

// Keeps photo files and the index in memory in step. A change takes the lock, touches the file,
// alters index_ and saves it, and puts the old index_ back when the save fails. Readers copy out
// of index_ under the lock and work on the copy, so data and hasFile touch the disk without
// holding it. The mutex is not recursive: code that holds it must not call all, record or hasFile,
// while saveIndex and removeLocked expect it held. Bulk removals go through remove and lock afresh
// for each photo.
FileStoreError fileStoreError(const FileError& error, std::string_view name) {
    return FileStoreError(FileStoreError::kindOfSystemError(error.code()), std::string(name),
                          error.what());
}

void writeFile(const fs::path& path, std::string_view bytes) {
    try {
        AtomicFile::write(path, bytes);
    } catch (const FileError& error) {
        throw fileStoreError(error, path.filename().string());
    }
}

/// A missing file is no failure: what was to be deleted is gone.
void deleteFile(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        // Saved at once, because the calls that build the exception may overwrite errno.
        const int error = errno;
        throw FileStoreError(FileStoreError::kindOfSystemError(error), path.filename().string(),
                             std::generic_category().message(error));
    }
}

// lstat does not follow links, so a symbolic link under a photo's name does not count as its file.
bool isRegularFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whatever stands under the name counts, including a folder or a link whose target is gone.
bool nameTaken(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

/// A name that stays inside the folder it is joined to: no separator, no NUL, not "." or "..".
bool isPlainName(std::string_view name) {
    // The length 2 is spelled out because a string view made from the literal alone would end at
    // the NUL and leave that character untested.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

/// The file name a record's photo has: only for an id that passes `PhotoPolicy::fileId` and a
/// type of `localTypes`.
std::optional<std::string> photoFileName(const PhotoRecord& record) {
    const auto id = PhotoPolicy::fileId(record.id);
    if (!id || !PhotoPolicy::isLocalType(record.fileType)) {
        return std::nullopt;
    }
    return *id + "." + record.fileType;
}

bool sameId(std::string_view a, std::string_view b) {
    return a == b || lowerCased(a) == lowerCased(b);
}

// The iterator is good until index_ next changes. Callers hold the lock and finish with the
// iterator before they erase or append.
std::vector<PhotoRecord>::iterator findId(std::vector<PhotoRecord>& index, std::string_view id) {
    const std::string lower = lowerCased(id);
    return std::find_if(index.begin(), index.end(), [&](const PhotoRecord& r) {
        return r.id == id || lowerCased(r.id) == lower;
    });
}

} // namespace

// Members are initialised in the order of their declaration, so directory_ is filled before store_
// is built from it; the parameter has been moved from by then. Entries that fail isValid do not
// reach index_.
PrivatePhotoStore::PrivatePhotoStore(fs::path directory, JSONFileStore::Clock clock,
                                     JSONFileStore::Access access)
    : directory_(std::move(directory)),
      store_(std::make_unique<JSONFileStore>(directory_, std::move(clock), JSONFileStore::NameSet{},
                                             access)) {
    const auto loaded = store_->load<std::vector<PhotoRecord>>(
        indexName, std::nullopt, [](const PhotoRecord& record) { return record.isValid(); });
    index_ = loaded.value_or(std::vector<PhotoRecord>{});
}

PrivatePhotoStore::~PrivatePhotoStore() = default;

std::vector<std::string> PrivatePhotoStore::issues() const {
    return store_->issues();
}

std::vector<WarningArg> PrivatePhotoStore::keptIssues() const {
    return store_->keptIssues();
}

std::set<std::string>
PrivatePhotoStore::retainedSyncKeys(const std::set<std::string>& knownKeys) const {
    constexpr std::string_view collection = "photos";
    auto keys = store_->retainedSyncKeys(indexName, collection, knownKeys);
    if (!store_->loadedCompletely(indexName)) {
        const std::string prefix = std::string(collection) + "/";
        // The set is sorted, so keys with the same prefix stand together. The walk starts at the
        // first key not less than "photos/" and stops at the first one without the prefix, such as
        // "places/1".
        for (auto it = knownKeys.lower_bound(prefix);
             it != knownKeys.end() && it->starts_with(prefix); ++it) {
            keys.insert(*it);
        }
    }
    return keys;
}

std::vector<PhotoRecord> PrivatePhotoStore::all() const {
    const std::lock_guard guard(lock_);
    return index_;
}

std::vector<PhotoRecord> PrivatePhotoStore::photos(PhotoOwnerKind kind,
                                                   std::string_view ownerId) const {
    // all() copies under the lock, so filtering and sorting work on a snapshot and leave the order
    // of index_ alone.
    std::vector<PhotoRecord> result = all();
    std::erase_if(result, [&](const PhotoRecord& r) { return !r.belongsTo(kind, ownerId); });
    std::stable_sort(result.begin(), result.end(), [](const PhotoRecord& a, const PhotoRecord& b) {
        if (a.addedAt != b.addedAt) {
            return a.addedAt < b.addedAt;
        }
        return JsonKeyLess{}(a.id, b.id);
    });
    return result;
}

// Returns a copy, which stays usable after the lock is released and the index changes.
std::optional<PhotoRecord> PrivatePhotoStore::record(std::string_view id) const {
    const std::string lower = lowerCased(id);
    const std::lock_guard guard(lock_);
    for (const auto& r : index_) {
        if (r.id == id || lowerCased(r.id) == lower) {
            return r;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> PrivatePhotoStore::url(const PhotoRecord& record) const {
    const auto name = photoFileName(record);
    if (!name) {
        return std::nullopt;
    }
    return pathOf(*name);
}

bool PrivatePhotoStore::hasFile(std::string_view id) const {
    const auto found = record(id);
    if (!found) {
        return false;
    }
    const auto path = url(*found);
    return path && isRegularFile(*path);
}

std::optional<std::string> PrivatePhotoStore::data(const PhotoRecord& record) const {
    const auto path = url(record);
    if (!path) {
        return std::nullopt;
    }
    try {
        return AtomicFile::read(*path, static_cast<std::uintmax_t>(PhotoPolicy::maxLocalBytes));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

fs::path PrivatePhotoStore::pathOf(std::string_view fileName) const {
    // Every caller passes a name built from a checked id; this guards the folder regardless.
    if (!isPlainName(fileName)) {
        throw FileStoreError(FileStoreError::Kind::writeNoPermission, std::string(fileName),
                             "not a plain file name");
    }
    return directory_ / fileName;
}

void PrivatePhotoStore::ensureDirectory() const {
    std::error_code error;
    fs::create_directories(directory_, error);
    if (error) {
        throw FileStoreError(FileStoreError::kindOfSystemError(error.value()),
                             directory_.filename().string(), error.message());
    }
    struct stat info {};
    // create_directories is content with a link to an existing folder. lstat looks at the link
    // itself, so a link in place of the folder is refused. The mode is set on each call, which
    // also narrows a folder that already stood there with wider rights.
    if (::lstat(directory_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw FileStoreError(FileStoreError::Kind::failed, directory_.filename().string(),
                             "not a folder");
    }
    ::chmod(directory_.c_str(), 0700);
}

void PrivatePhotoStore::saveIndex() {
    ensureDirectory();
    store_->save(index_, indexName);
}

// The size, type, id and validity checks come before the lock and the first write, so a refused
// photo leaves folder and index as they were. After that the file is written first and the index
// second, and a failed index save undoes both.
PhotoRecord PrivatePhotoStore::add(std::string_view bytes, const PhotoRecord& templ) {
    if (bytes.size() > static_cast<std::size_t>(PhotoPolicy::maxBytes)) {
        throw PhotoError(templ.original ? PhotoError::Kind::originalTooLarge
                                        : PhotoError::Kind::tooLarge);
    }
    const auto type = PhotoPolicy::fileType(bytes);
    if (!type) {
        throw PhotoError(PhotoError::Kind::unsupportedType);
    }
    PhotoRecord record = templ;
    record.fileType = *type;
    record.bytes = static_cast<std::int64_t>(bytes.size());
    record.sha256 = PhotoPolicy::sha256(bytes);
    // Tested before the record as a whole, so that a bad id is reported as invalidId and not as
    // the general error below.
    if (!PhotoPolicy::fileId(record.id)) {
        throw PhotoError(PhotoError::Kind::invalidId);
    }
    if (!record.isValid()) {
        throw PhotoError(PhotoError::Kind::unsupportedType);
    }
    ensureDirectory();
    const fs::path path = pathOf(*photoFileName(record));

    const std::lock_guard guard(lock_);
    // A file of the same name (this id re-added) gets its bytes back if the index save fails.
    std::optional<std::string> previous;
    try {
        // An empty result makes the undo delete the new file instead of restoring an old one. A
        // read that throws ends the call here, before the old bytes are overwritten.
        previous = AtomicFile::read(path, static_cast<std::uintmax_t>(PhotoPolicy::maxLocalBytes));
    } catch (const FileError& error) {
        throw fileStoreError(error, path.filename().string());
    }
    writeFile(path, bytes);
    // The whole list is copied because replacing an entry also moves it. With entries a, b, c,
    // adding B gives a, c, B; a failed save brings back a, b, c in that order.
    std::vector<PhotoRecord> before = index_;
    std::erase_if(index_, [&](const PhotoRecord& r) { return sameId(r.id, record.id); });
    index_.push_back(record);
    try {
        saveIndex();
    } catch (...) {
        index_ = std::move(before);
        try {
            if (previous) {
                AtomicFile::write(path, *previous);
            } else {
                deleteFile(path);
            }
        } catch (const Error&) {
            // The save's error is the one to report; this file stays as it is.
        }
        // Rethrows the save's exception, even when the inner handler has just caught another one.
        throw;
    }
    return record;
}

bool PrivatePhotoStore::upsert(const PhotoRecord& record) {
    if (!record.isValid()) {
        return false;
    }
    const std::lock_guard guard(lock_);
    const auto found = findId(index_, record.id);
    // The type is part of the file name. When a record goes from "jpg" to "png", its name points
    // to another file and nothing would name the old one any more, so the old name has to be
    // worked out before the entry is replaced.
    if (found != index_.end() && found->fileType != record.fileType) {
        if (const auto name = photoFileName(*found)) {
            deleteFile(pathOf(*name));
        }
    }
    std::vector<PhotoRecord> before = index_;
    std::erase_if(index_, [&](const PhotoRecord& r) { return sameId(r.id, record.id); });
    index_.push_back(record);
    try {
        saveIndex();
    } catch (...) {
        index_ = std::move(before);
        throw;
    }
    return true;
}

bool PrivatePhotoStore::putFile(std::string_view id, std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(PhotoPolicy::maxBytes)) {
        return false;
    }
    const auto type = PhotoPolicy::fileType(bytes);
    if (!type) {
        return false;
    }
    ensureDirectory();
    // The lock spans the type check and the write, so the record cannot be swapped for one of
    // another type in between. The record itself does not change, so the index is not saved.
    const std::lock_guard guard(lock_);
    const auto found = findId(index_, id);
    if (found == index_.end() || found->fileType != *type) {
        return false;
    }
    const auto name = photoFileName(*found);
    if (!name) {
        return false;
    }
    writeFile(pathOf(*name), bytes);
    return true;
}

// Needs the lock held. An id with no entry returns before the disk is touched, so removing the
// same id twice does no harm.
void PrivatePhotoStore::removeLocked(std::string_view id) {
    const auto found = findId(index_, id);
    if (found == index_.end()) {
        return;
    }
    // The file goes first: a record without its file can be fetched again, while a file without
    // its record would stay on disk unseen after the user removed the photo.
    if (const auto name = photoFileName(*found)) {
        deleteFile(pathOf(*name));
    }
    std::vector<PhotoRecord> before = index_;
    std::erase_if(index_, [&](const PhotoRecord& r) { return sameId(r.id, id); });
    try {
        saveIndex();
    } catch (...) {
        index_ = std::move(before);
        throw;
    }
}

void PrivatePhotoStore::remove(std::string_view id) {
    const std::lock_guard guard(lock_);
    removeLocked(id);
}

void PrivatePhotoStore::removeAll(const std::vector<std::string>& ids) {
    std::exception_ptr first;
    for (const auto& id : ids) {
        try {
            // Locks and unlocks for each id, so other threads may change the store between two
            // removals. An exception that is not a FileStoreError ends the loop at once.
            remove(id);
        } catch (const FileStoreError&) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

std::vector<std::string> PrivatePhotoStore::removeOwners(PhotoOwnerKind kind,
                                                         const std::set<std::string>& ownerIds) {
    std::set<std::string> lower;
    for (const auto& id : ownerIds) {
        lower.insert(lowerCased(id));
    }
    std::vector<std::string> victims;
    // The ids are gathered from a copy first: remove takes the lock and erases from index_, which
    // would break a loop over index_ itself. If a removal fails, the exception replaces the
    // returned list.
    for (const auto& r : all()) {
        if (r.ownerKind == kind && lower.contains(lowerCased(r.ownerId))) {
            victims.push_back(r.id);
        }
    }
    removeAll(victims);
    return victims;
}

// Goes through remove for each photo, so the index is saved once per photo: three photos give
// saves with 2, 1 and 0 entries.
void PrivatePhotoStore::wipe() {
    std::vector<std::string> ids;
    for (const auto& r : all()) {
        ids.push_back(r.id);
    }
    removeAll(ids);
}

// Reads each site photo and builds its record without the lock, then locks just to insert it.
// Photos are saved one by one, so a run that breaks off keeps what it has copied, and the next run
// passes over those by their id.
std::size_t
PrivatePhotoStore::copySitePhotos(const fs::path& siteDirectory,
                                  const std::function<std::vector<SitePhoto>()>& siteIndex) {
    const fs::path marker = directory_ / migratedName;
    if (nameTaken(marker)) {
        return 0;
    }
    std::size_t copied = 0;
    for (const auto& photo : siteIndex()) {
        const std::string id = photo.id.lowercaseText();
        // The early look spares reading a file that is already here; it is repeated under the lock
        // below. The name test keeps the join with siteDirectory inside that folder.
        if (record(id) || !isPlainName(photo.fileName)) {
            continue;
        }
        std::optional<std::string> bytes;
        try {
            bytes = AtomicFile::read(siteDirectory / photo.fileName,
                                     static_cast<std::uintmax_t>(PhotoPolicy::maxLocalBytes));
        } catch (const FileError&) {
            continue;
        }
        const auto type = bytes ? detectSitePhotoType(*bytes) : std::nullopt;
        // Turns seconds into whole milliseconds: 1.5 becomes 1500. A time that gives no result
        // makes the photo be skipped.
        const auto addedAt = roundedInt64(photo.addedAt.secondsSince1970() * 1000.0);
        if (!type || !addedAt) {
            continue;
        }
        // From here to the end of the loop body this variable hides the method record used above.
        PhotoRecord record;
        record.id = id;
        record.ownerKind = PhotoOwnerKind::site;
        record.ownerId = photo.siteID.lowercaseText();
        switch (*type) {
        case SitePhotoType::jpg:
            record.fileType = "jpg";
            break;
        case SitePhotoType::png:
            record.fileType = "png";
            break;
        case SitePhotoType::heic:
            record.fileType = "heic";
            break;
        }
        record.bytes = static_cast<std::int64_t>(bytes->size());
        record.addedAt = *addedAt;
        record.original = true;
        record.sha256 = PhotoPolicy::sha256(*bytes);
        if (!record.isValid()) {
            continue;
        }
        try {
            ensureDirectory();
            const fs::path path = pathOf(*photoFileName(record));
            const std::lock_guard guard(lock_);
            // The lock was free while the file was read, so another thread may have added the same
            // id since the first look.
            if (findId(index_, id) != index_.end()) {
                continue;
            }
            writeFile(path, *bytes);
            index_.push_back(record);
            try {
                saveIndex();
            } catch (const FileStoreError&) {
                // The lock has been held since push_back, so the last entry is still this one. If
                // deleteFile throws, the outer handler skips the photo too.
                index_.pop_back();
                deleteFile(path);
                continue;
            }
            ++copied;
        } catch (const FileStoreError&) {
            continue;
        }
    }
    // The marker comes last, so a run that an exception cuts short, for example one from
    // siteIndex, leaves none and is repeated.
    try {
        ensureDirectory();
        AtomicFile::write(marker, migratedContent);
    } catch (const Error&) {
        // The copy runs again next time; photos already copied are skipped then.
    }
    return copied;
}

} // namespace ostrakel
