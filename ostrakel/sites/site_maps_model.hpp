// What the site map screens ask of the offline map data: a site's pictures and their
// thumbnails, taking pictures on request or by itself, removing them, emptying the caches.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/sites/site_maps.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ostrakel {

/// Thread-safe, so that the screens may run `capture` on a worker: `busy`, `version` and the
/// thumbnail cache sit behind one lock that is never held while rendering or writing. The
/// change callback runs after every change, on the thread that made it, without the lock.
class SiteMapsModel {
public:
    /// JPEG bytes of the site in the style; throws on failure.
    using Render = std::function<std::string(const DiveSite&, SiteMapStyle)>;
    using Thumbnail = std::shared_ptr<const ImageCodec::Picture>;

    /// `render` defaults to the service's own, at the default span and picture size.
    explicit SiteMapsModel(std::shared_ptr<SiteMaps> maps, Render render = {});

    const SiteMaps& maps() const { return *maps_; }
    std::int64_t version() const;
    std::set<Uuid> busy() const;
    void setOnChange(std::function<void()> onChange);
    /// Automatic pictures are taken only while the user has switched OpenStreetMap maps on.
    void setAutomaticAllowed(bool allowed);

    std::optional<SiteMapSnapshot> snapshot(const Uuid& siteID, SiteMapStyle style) const;
    bool hasSnapshot(const Uuid& siteID) const;
    std::int64_t totalBytes() const;
    std::int64_t tileBytes() const;
    std::int64_t snapshotBytes() const;

    /// Cached by file name, time taken and size; a failed read is not cached.
    Thumbnail thumbnail(const SiteMapSnapshot& snapshot, std::int64_t maxPixel);

    /// Takes and stores a picture per style in order; returns at once (nothing changes) while the
    /// site is already being taken. The first failure ends the loop and is rethrown after
    /// `busy` and `version` were updated; pictures stored before it stay.
    void capture(const DiveSite& site, const std::vector<SiteMapStyle>& styles);
    /// The standard picture when allowed, online, nothing else is being taken, the position is
    /// valid and the stored one is missing, moved or old. Never throws.
    void autoCapture(const DiveSite& site, bool online) noexcept;

    void remove(const Uuid& siteID);
    void prune(const std::set<Uuid>& keeping);
    void clearTiles();
    void flush();
    void clearSnapshots();

    /// "<file>|<seconds since 1970>|<maxPixel>".
    static std::string thumbnailKey(const SiteMapSnapshot& snapshot, std::int64_t maxPixel);

private:
    void changed(bool emptyThumbnails);

    const std::shared_ptr<SiteMaps> maps_;
    const Render render_;
    mutable std::mutex mutex_;
    std::int64_t version_ = 0;
    std::set<Uuid> busy_;
    std::map<std::string, Thumbnail, std::less<>> thumbs_;
    std::function<void()> onChange_;
    bool automaticAllowed_ = false;
};

} // namespace ostrakel
