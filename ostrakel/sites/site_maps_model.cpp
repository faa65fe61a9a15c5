// What the site map screens ask of the offline map data.
#include "ostrakel/sites/site_maps_model.hpp"

#include "ostrakel/sites/site_map_render.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ostrakel {

// Stands between the screens and the map service: it takes pictures, caches decoded thumbnails and
// counts changes. Reads of records go straight to the picture store, which has its own lock, while
// the busy sites, the version, the callback and the thumbnails share the mutex here. Operations
// that alter stored data end in one common step that raises the version and runs the callback. The
// default renderer set up here captures this object, so it must stay at its address; its mutex
// already rules out copying and moving.
SiteMapsModel::SiteMapsModel(std::shared_ptr<SiteMaps> maps, Render render)
    : maps_(std::move(maps)),
      render_(render ? std::move(render) : Render([this](const DiveSite& site, SiteMapStyle style) {
          return maps_->render(site.latitude, site.longitude, style,
                               SiteMapSnapshotStore::defaultSpanMeters, SiteMapRender::pictureWidth,
                               SiteMapRender::pictureHeight, Date::now());
      })) {}

std::int64_t SiteMapsModel::version() const {
    const std::lock_guard hold(mutex_);
    return version_;
}

std::set<Uuid> SiteMapsModel::busy() const {
    const std::lock_guard hold(mutex_);
    return busy_;
}

void SiteMapsModel::setOnChange(std::function<void()> onChange) {
    const std::lock_guard hold(mutex_);
    onChange_ = std::move(onChange);
}

// Starts out false, so autoCapture does nothing until this has been called with true.
void SiteMapsModel::setAutomaticAllowed(bool allowed) {
    const std::lock_guard hold(mutex_);
    automaticAllowed_ = allowed;
}

std::optional<SiteMapSnapshot> SiteMapsModel::snapshot(const Uuid& siteID,
                                                       SiteMapStyle style) const {
    return maps_->snapshots().snapshot(siteID, style);
}

bool SiteMapsModel::hasSnapshot(const Uuid& siteID) const {
    return !maps_->snapshots().snapshots(siteID).empty();
}

std::int64_t SiteMapsModel::totalBytes() const {
    return maps_->totalBytes();
}

std::int64_t SiteMapsModel::tileBytes() const {
    return maps_->tiles().totalBytes() + (maps_->imagery() ? maps_->imagery()->totalBytes() : 0);
}

std::int64_t SiteMapsModel::snapshotBytes() const {
    return maps_->snapshots().totalBytes();
}

// The time taken is part of the key, so a new picture under the same file name gets a new key and
// the old thumbnail is not returned for it. A picture taken at 1700000000 and asked for at 200
// pixels ends in "|1700000000.0|200".
std::string SiteMapsModel::thumbnailKey(const SiteMapSnapshot& snapshot, std::int64_t maxPixel) {
    const double seconds = snapshot.takenAt.secondsSince1970();
    std::string text;
    if (std::isfinite(seconds)) {
        // Plain decimals, never an exponent, and ".0" on whole numbers.
        char buffer[400];
        // The longest finite values need about 330 characters in fixed notation, so the buffer
        // holds them all.
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
        text.assign(buffer, ec == std::errc{} ? end : buffer);
        if (text.find('.') == std::string::npos) {
            text += ".0";
        }
    } else {
        text = std::isnan(seconds) ? "nan" : seconds > 0 ? "inf" : "-inf";
    }
    return snapshot.fileName + "|" + text + "|" + std::to_string(maxPixel);
}

SiteMapsModel::Thumbnail SiteMapsModel::thumbnail(const SiteMapSnapshot& snapshot,
                                                  std::int64_t maxPixel) {
    const std::string key = thumbnailKey(snapshot, maxPixel);
    {
        const std::lock_guard hold(mutex_);
        if (const auto it = thumbs_.find(key); it != thumbs_.end()) {
            return it->second;
        }
    }
    // Reading and decoding run without the lock, so two threads may decode the same picture at
    // once. The later one replaces the entry, and the shared pointer already handed out stays
    // valid, as it also does when the cache is emptied.
    auto picture = maps_->snapshots().thumbnail(snapshot, maxPixel);
    if (!picture) {
        return nullptr;
    }
    auto shared = std::make_shared<const ImageCodec::Picture>(std::move(*picture));
    const std::lock_guard hold(mutex_);
    thumbs_.insert_or_assign(key, shared);
    return shared;
}

void SiteMapsModel::changed(bool emptyThumbnails) {
    std::function<void()> onChange;
    {
        const std::lock_guard hold(mutex_);
        ++version_;
        if (emptyThumbnails) {
            thumbs_.clear();
        }
        // The callback is copied under the lock and run after it is released, because it may well
        // call version or busy, which take the same mutex and would deadlock.
        onChange = onChange_;
    }
    if (onChange) {
        onChange();
    }
}

void SiteMapsModel::capture(const DiveSite& site, const std::vector<SiteMapStyle>& styles) {
    {
        const std::lock_guard hold(mutex_);
        // Inserting is both the test and the claim in one locked step, so two threads cannot both
        // start on the same site.
        if (!busy_.insert(site.id).second) {
            return;
        }
    }
    std::exception_ptr failure;
    try {
        for (const SiteMapStyle style : styles) {
            const std::string jpeg = render_(site, style);
            maps_->snapshots().save(jpeg, site, style, SiteMapSnapshotStore::defaultSpanMeters,
                                    Date::now());
        }
    } catch (...) {
        // Held back so that the site leaves the busy set on failure too; otherwise each later
        // capture of it would return at once.
        failure = std::current_exception();
    }
    {
        const std::lock_guard hold(mutex_);
        busy_.erase(site.id);
    }
    // Runs after a failure as well, since pictures of earlier styles may have been stored. The
    // thumbnails can stay, because a new picture has a new key.
    changed(false);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void SiteMapsModel::autoCapture(const DiveSite& site, bool online) noexcept {
    {
        const std::lock_guard hold(mutex_);
        // One site at a time: an automatic picture never queues behind another capture.
        if (!automaticAllowed_ || !online || !busy_.empty()) {
            return;
        }
    }
    // The finite test is needed beside the ranges: NaN compares false with everything, so the
    // range tests alone would let it through. The limits themselves, 90 and 180 degrees, are
    // allowed.
    if (!std::isfinite(site.latitude) || !std::isfinite(site.longitude) ||
        std::fabs(site.latitude) > 90 || std::fabs(site.longitude) > 180) {
        return;
    }
    // The function is noexcept, so a render or write error that capture rethrows would end the
    // program if it were not caught here.
    try {
        if (!SiteMapSnapshotStore::needsRefresh(snapshot(site.id, SiteMapStyle::standard), site,
                                                Date::now())) {
            return;
        }
        capture(site, {SiteMapStyle::standard});
    } catch (...) {
        // Tried again at the next call; nothing is remembered of a failure.
    }
}

// Empties the whole thumbnail cache and not just this site's entries; the remaining ones are
// decoded again when asked for.
void SiteMapsModel::remove(const Uuid& siteID) {
    maps_->snapshots().remove(siteID);
    changed(true);
}

void SiteMapsModel::prune(const std::set<Uuid>& keeping) {
    maps_->snapshots().prune(keeping);
    changed(false);
}

// Thumbnails are made from stored pictures and not from tiles, so they remain valid here.
void SiteMapsModel::clearTiles() {
    maps_->tiles().clear();
    if (maps_->imagery()) {
        maps_->imagery()->clear();
    }
    changed(false);
}

void SiteMapsModel::flush() {
    maps_->tiles().flush();
    if (maps_->imagery()) {
        maps_->imagery()->flush();
    }
    changed(false);
}

// Thumbnails go with the pictures, or a caller still holding an old record would be given a
// picture whose file was deleted.
void SiteMapsModel::clearSnapshots() {
    maps_->snapshots().clear();
    changed(true);
}

} // namespace ostrakel
