// The dive sites' own photo folder: one file per photo and "index.json" describing them.
#include "ostrakel/photos/site_photo_store.hpp"

#include "ostrakel/photos/site_photo_type.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrakel {

namespace {

namespace fs = std::filesystem;

// Keeps an in-memory list of photo records in step with a folder holding the photo files and their
// index. The constructor loads the records and filters them; queries then work on copies of the
// list, and changes alter it and write it back whole through `saveIndex`. Adding puts the file on
// disk before its record, while removing unlinks the file before dropping the record. `lock_`
// guards the list and is not recursive, so bulk removal walks a copy and lets `remove` lock for
// itself.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// `lstat` does not follow links, so a symbolic link does not count as a photo file even when its
// target is a regular file.
bool isFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string_view typeText(SitePhotoType type) {
    switch (type) {
    case SitePhotoType::jpg:
        return "jpg";
    case SitePhotoType::png:
        return "png";
    case SitePhotoType::heic:
        return "heic";
    }
    return "jpg";
}

} // namespace

SitePhotoError::SitePhotoError(Kind kind)
    : Error(kind == Kind::tooLarge ? "site photo too large" : "site photo of no known type"),
      kind_(kind) {}

std::string SitePhotoError::localizedDescription() const {
    switch (kind_) {
    case Kind::tooLarge:
        return I18n::text(SitePhotoText::tooLarge);
    case Kind::unsupportedType:
        return I18n::text(SitePhotoText::unsupportedType);
    }
    return {};
}

// `directory_` is declared before `store_` and so is already set when the JSON store is built from
// it.
SitePhotoStore::SitePhotoStore(fs::path directory, JSONFileStore::Clock clock,
                               JSONFileStore::Access access)
    : directory_(std::move(directory)),
      store_(std::make_unique<JSONFileStore>(directory_, std::move(clock), JSONFileStore::NameSet{},
                                             access)) {
    auto loaded =
        store_->load<std::vector<SitePhoto>>(indexName, std::nullopt, [](const SitePhoto& photo) {
            return isPlainFileName(photo.fileName);
        });
    index_ = std::move(loaded).value_or(std::vector<SitePhoto>{});
    // Only the list in memory shrinks here; nothing is saved.
    std::erase_if(index_,
                  [this](const SitePhoto& photo) { return !isFile(directory_ / photo.fileName); });
}

SitePhotoStore::~SitePhotoStore() = default;

std::vector<std::string> SitePhotoStore::issues() const {
    return store_->issues();
}

// The copy is made under the lock, so callers can loop over it while `remove` changes the list.
std::vector<SitePhoto> SitePhotoStore::all() const {
    const std::lock_guard guard(lock_);
    return index_;
}

std::vector<SitePhoto> SitePhotoStore::photos(const Uuid& siteID) const {
    std::vector<SitePhoto> out = all();
    std::erase_if(out, [&](const SitePhoto& photo) { return photo.siteID != siteID; });
    std::stable_sort(out.begin(), out.end(), [](const SitePhoto& a, const SitePhoto& b) {
        return a.addedAt.secondsSince2001 < b.addedAt.secondsSince2001;
    });
    return out;
}

// Checks the name again because the caller may pass a record that did not come from the index. The
// file itself need not exist.
std::optional<fs::path> SitePhotoStore::url(const SitePhoto& photo) const {
    if (!isPlainFileName(photo.fileName)) {
        return std::nullopt;
    }
    return directory_ / photo.fileName;
}

// Mode 0700 is set only on a folder created here; one that already exists keeps its mode. The
// explicit `chmod` makes the result independent of the umask.
void SitePhotoStore::ensureDirectory() const {
    std::error_code error;
    if (fs::is_directory(directory_, error)) {
        return;
    }
    fs::create_directories(directory_, error);
    if (error) {
        throw FileStoreError(FileStoreError::kindOfSystemError(error.value()),
                             directory_.filename().string(), error.message());
    }
    ::chmod(directory_.c_str(), 0700);
}

void SitePhotoStore::saveIndex() {
    ensureDirectory();
    store_->save(index_, indexName);
}

// Exactly 26,214,400 bytes still pass; one more is refused. The type comes from the bytes alone
// and decides the file extension.
SitePhoto SitePhotoStore::add(std::string_view bytes, const Uuid& siteID, Date at) {
    if (bytes.size() > static_cast<std::size_t>(maxBytes)) {
        throw SitePhotoError(SitePhotoError::Kind::tooLarge);
    }
    const auto type = detectSitePhotoType(bytes);
    if (!type) {
        throw SitePhotoError(SitePhotoError::Kind::unsupportedType);
    }
    ensureDirectory();
    SitePhoto photo;
    photo.siteID = siteID;
    photo.fileName = photo.id.text() + "." + std::string(typeText(*type));
    photo.addedAt = at;
    try {
        AtomicFile::write(directory_ / photo.fileName, bytes);
    } catch (const FileError& error) {
        throw FileStoreError(FileStoreError::kindOfSystemError(error.code()), photo.fileName,
                             error.what());
    }
    // Locked only now, so readers are not held up while the photo is written. A failed write has
    // already thrown, leaving no record without a file.
    const std::lock_guard guard(lock_);
    index_.push_back(photo);
    saveIndex();
    return photo;
}

// A record whose name is not plain unlinks nothing but still loses its index entries. The result
// of `unlink` is ignored, so a file that is already gone does not stop the removal.
void SitePhotoStore::remove(const SitePhoto& photo) {
    if (const auto path = url(photo)) {
        ::unlink(path->c_str());
    }
    const std::lock_guard guard(lock_);
    std::erase_if(index_, [&](const SitePhoto& p) { return p.id == photo.id; });
    try {
        saveIndex();
    } catch (const Error&) {
        // The record is gone from memory; the next successful write drops it from the file.
    }
}

// `all` has released the lock before the first `remove` takes it. The index is rewritten once per
// removed photo.
void SitePhotoStore::removeSites(const std::set<Uuid>& siteIDs) {
    for (const auto& photo : all()) {
        if (siteIDs.contains(photo.siteID)) {
            remove(photo);
        }
    }
}

// An empty set removes the photos of all sites.
void SitePhotoStore::prune(const std::set<Uuid>& keeping) {
    for (const auto& photo : all()) {
        if (!keeping.contains(photo.siteID)) {
            remove(photo);
        }
    }
}

} // namespace ostrakel
