// The dive sites' own photo folder: one file per photo and "index.json" describing them.
#pragma once

#include "ostrakel/photos/site_photo.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

namespace SitePhotoText {
inline constexpr TextId tooLarge{890};
inline constexpr TextId unsupportedType{891};
} // namespace SitePhotoText

/// A photo the site store will not take.
class SitePhotoError : public Error {
public:
    enum class Kind { tooLarge, unsupportedType };
    explicit SitePhotoError(Kind kind);
    Kind kind() const noexcept { return kind_; }
    std::string localizedDescription() const;

private:
    Kind kind_;
};

/// Thread-safe: one lock guards the index. Files are written atomically with mode 0600 in a
/// folder of mode 0700. Only records whose `fileName` is a plain name inside the folder are
/// taken from the index file (others stay held in it), so no record reaches outside it.
class SitePhotoStore {
public:
    static constexpr std::string_view indexName = "index.json";
    static constexpr std::int64_t maxBytes = 26'214'400;

    /// Loads the index; records whose file is missing are left out (the file keeps them until
    /// the next change). A missing or unusable index reads as empty. A read-only store creates
    /// nothing and writes nothing.
    explicit SitePhotoStore(std::filesystem::path directory, JSONFileStore::Clock clock = Date::now,
                            JSONFileStore::Access access = JSONFileStore::Access::readWrite);
    ~SitePhotoStore();
    SitePhotoStore(const SitePhotoStore&) = delete;
    SitePhotoStore& operator=(const SitePhotoStore&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    std::vector<std::string> issues() const;

    std::vector<SitePhoto> all() const;
    /// The site's photos, oldest first; equal times keep their index order.
    std::vector<SitePhoto> photos(const Uuid& siteID) const;
    /// The folder plus the record's file name; none for a name that is not plain.
    std::optional<std::filesystem::path> url(const SitePhoto& photo) const;

    /// Files the bytes under a new id ("<UUID>.<type>"). Throws `SitePhotoError` before
    /// anything is written for more than `maxBytes` or no known type, `FileStoreError` when the
    /// folder, the file or the index cannot be written (after an index failure the record and
    /// its file stay, so the next index write keeps them).
    SitePhoto add(std::string_view bytes, const Uuid& siteID, Date at);
    /// Deletes the record's file and every index entry with its id; reports nothing.
    void remove(const SitePhoto& photo);
    void removeSites(const std::set<Uuid>& siteIDs);
    /// Removes the photos of every site not in the set.
    void prune(const std::set<Uuid>& keeping);

private:
    /// With the lock held; throws `FileStoreError`.
    void saveIndex();
    void ensureDirectory() const;

    std::filesystem::path directory_;
    mutable std::mutex lock_;
    std::unique_ptr<JSONFileStore> store_;
    std::vector<SitePhoto> index_;
};

} // namespace ostrakel
