// Map pictures of dive sites kept on disk for offline use: JPEG files in one folder with a JSON
// index, and the rule that says when a stored picture is out of date.
#pragma once

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

enum class SiteMapStyle { standard, satellite };

/// "standard" or "satellite".
std::string_view text(SiteMapStyle style);
/// Exactly "standard" or "satellite"; nothing for any other text.
std::optional<SiteMapStyle> siteMapStyle(std::string_view text);

/// One stored picture: centred on the site where it stood when taken, `spanMeters` east-west.
struct SiteMapSnapshot {
    Uuid siteID{};
    SiteMapStyle style = SiteMapStyle::standard;
    std::string fileName{};
    Date takenAt{};
    double latitude = 0;
    double longitude = 0;
    double spanMeters = 0;
    std::int64_t bytes = 0;

    /// A record whose file name follows `SiteMapSnapshotStore::fileName`.
    static SiteMapSnapshot make(const Uuid& siteID, SiteMapStyle style, Date takenAt,
                                double latitude, double longitude, double spanMeters,
                                std::int64_t bytes);

    friend bool operator==(const SiteMapSnapshot&, const SiteMapSnapshot&) = default;
};

/// An object keyed by the field names; dates as seconds since 2001, the identifier upper-case.
nlohmann::json toJson(const SiteMapSnapshot& snapshot);
/// Requires all eight keys with their types; throws `JsonReadError` otherwise. The file name is
/// taken as read.
SiteMapSnapshot siteMapSnapshotFromJson(const nlohmann::json& json);

/// Thread-safe: one lock guards the index and is never held while a picture file is written,
/// read or deleted. Folder 0700, files 0600, written atomically.
class SiteMapSnapshotStore {
public:
    static constexpr std::string_view indexName = "index.json";
    static constexpr double defaultSpanMeters = 3000;
    static constexpr double movedMeters = 50;
    static constexpr double maxAge = 31'536'000;
    /// An index file larger than this is not read.
    static constexpr std::uintmax_t maxIndexBytes = 8u * 1024u * 1024u;
    /// A picture file larger than this is not read back.
    static constexpr std::uintmax_t maxPictureBytes = 16u * 1024u * 1024u;

    /// Loads the index: an unreadable or undecodable one reads as empty (and is left as it is);
    /// records whose file is missing, or whose file name is not a single plain name inside the
    /// folder, are dropped. Creates nothing.
    explicit SiteMapSnapshotStore(std::filesystem::path directory);
    SiteMapSnapshotStore(const SiteMapSnapshotStore&) = delete;
    SiteMapSnapshotStore& operator=(const SiteMapSnapshotStore&) = delete;

    /// "<UPPER-CASE-UUID>-<style>.jpg".
    static std::string fileName(const Uuid& siteID, SiteMapStyle style);
    /// True for no record, a centre more than `movedMeters` from the site, or a record older
    /// than `maxAge` seconds. Span and style play no part.
    static bool needsRefresh(const std::optional<SiteMapSnapshot>& snapshot, const DiveSite& site,
                             Date now);
    /// A name the store may read or delete: one path component, no separator, not "." or "..".
    static bool isPlainFileName(std::string_view name);

    const std::filesystem::path& directory() const { return directory_; }
    std::vector<SiteMapSnapshot> all() const;
    std::int64_t totalBytes() const;
    std::optional<SiteMapSnapshot> snapshot(const Uuid& siteID, SiteMapStyle style) const;
    /// The site's records, "standard" before "satellite".
    std::vector<SiteMapSnapshot> snapshots(const Uuid& siteID) const;
    std::filesystem::path url(const SiteMapSnapshot& snapshot) const;

    /// Writes the picture, then replaces any record of the same site and style with the new one
    /// at the end of the index. Throws `FileError`: a failed picture write changes nothing; a
    /// failed index write leaves the new record in memory and its file on disk.
    SiteMapSnapshot save(std::string_view jpeg, const DiveSite& site, SiteMapStyle style,
                         double spanMeters, Date at);
    /// Deletes the site's files and records; failures are ignored.
    void remove(const Uuid& siteID);
    /// Removes every site not kept; an empty set removes nothing.
    void prune(const std::set<Uuid>& keeping);
    void clear();
    /// The picture scaled so that its longer side is at most `maxPixel`; none when the file
    /// cannot be read or decoded.
    std::optional<ImageCodec::Picture> thumbnail(const SiteMapSnapshot& snapshot,
                                                 std::int64_t maxPixel) const;
    /// JPEG at `quality` from 0 to 1; throws `ImageError` `encodeFailed`.
    static std::string jpeg(const ImageCodec::Picture& picture, double quality);

private:
    /// With the lock held.
    void saveIndex();

    const std::filesystem::path directory_;
    mutable std::mutex lock_;
    std::vector<SiteMapSnapshot> index_;
};

} // namespace ostrakel
