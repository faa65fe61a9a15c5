// Map pictures of dive sites kept on disk for offline use.
#include "ostrakel/sites/site_map_snapshots.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace ostrakel {

namespace {

// Keeps JPEG pictures of dive sites in one folder, described by a JSON index that is read once, at
// construction, and rewritten whole when records change. The in-memory index is the state the
// methods share, behind one lock; picture files are handled outside it. Saving writes the picture
// before its record, and removal deletes the files before the records; since loading drops a
// record whose file is gone, a removal cut short is tidied up at the next start. The helpers up
// here check a JSON value's presence and type before it is used, and throw when it does not fit.
const nlohmann::json& snapshotField(const nlohmann::json& json, const char* name) {
    const auto it = json.find(name);
    if (it == json.end()) {
        throw JsonReadError(std::string("map picture: \"") + name + "\" is missing");
    }
    return *it;
}

double snapshotNumber(const nlohmann::json& json, const char* name) {
    const auto& value = snapshotField(json, name);
    if (!value.is_number()) {
        throw JsonReadError(std::string("map picture: \"") + name + "\" must be a number");
    }
    return value.get<double>();
}

// The result refers into the JSON value and is no copy, so it holds only while that value lives
// unchanged.
const std::string& snapshotText(const nlohmann::json& json, const char* name) {
    const auto& value = snapshotField(json, name);
    if (!value.is_string()) {
        throw JsonReadError(std::string("map picture: \"") + name + "\" must be a text");
    }
    return value.get_ref<const std::string&>();
}

std::int64_t snapshotInteger(const nlohmann::json& json, const char* name) {
    const auto& value = snapshotField(json, name);
    if (value.is_number_integer()) {
        // The JSON library keeps non-negative parsed integers as unsigned, so values up to 2^64 -
        // 1 can arrive here; one above INT64_MAX would not fit the signed result.
        return value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX
                   ? throw JsonReadError("map picture: \"bytes\" is out of range")
                   : value.get<std::int64_t>();
    }
    // A whole number written with a fraction still counts, as the platform's decoder takes it.
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The bound keeps the cast defined, as INT64_MAX is about 9.22e18. So 2048.0 gives 2048,
        // while 2048.5 and 1e19 fall through to the error.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e18) {
            return static_cast<std::int64_t>(v);
        }
    }
    throw JsonReadError(std::string("map picture: \"") + name + "\" must be an integer");
}

// The error_code overload reports a file system failure instead of throwing it, so one file that
// cannot be deleted does not stop the loops in remove and clear.
void removeSnapshotFile(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
}

} // namespace

// These words go into file names and into the index, so siteMapStyle has to accept each of them,
// or a stored index no longer decodes.
std::string_view text(SiteMapStyle style) {
    return style == SiteMapStyle::satellite ? "satellite" : "standard";
}

std::optional<SiteMapStyle> siteMapStyle(std::string_view text) {
    if (text == "standard") {
        return SiteMapStyle::standard;
    }
    if (text == "satellite") {
        return SiteMapStyle::satellite;
    }
    return std::nullopt;
}

// Derives the file name from site and style, so a record made here always names the file that save
// writes for that pair.
SiteMapSnapshot SiteMapSnapshot::make(const Uuid& siteID, SiteMapStyle style, Date takenAt,
                                      double latitude, double longitude, double spanMeters,
                                      std::int64_t bytes) {
    return {siteID,     style,    SiteMapSnapshotStore::fileName(siteID, style),
            takenAt,    latitude, longitude,
            spanMeters, bytes};
}

// The keys must stay the ones siteMapSnapshotFromJson asks for: it requires all of them, so a key
// renamed on one side makes the index undecodable.
nlohmann::json toJson(const SiteMapSnapshot& snapshot) {
    return {{"siteID", snapshot.siteID.text()},  {"style", std::string(text(snapshot.style))},
            {"fileName", snapshot.fileName},     {"takenAt", snapshot.takenAt.secondsSince2001},
            {"latitude", snapshot.latitude},     {"longitude", snapshot.longitude},
            {"spanMeters", snapshot.spanMeters}, {"bytes", snapshot.bytes}};
}

// The file name is not compared with the one that site and style would give; the store's
// constructor decides whether it may be used.
SiteMapSnapshot siteMapSnapshotFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw JsonReadError("map picture: not an object");
    }
    SiteMapSnapshot snapshot;
    const auto id = Uuid::parse(snapshotText(json, "siteID"));
    if (!id) {
        throw JsonReadError("map picture: \"siteID\" is not an identifier");
    }
    snapshot.siteID = *id;
    const auto style = siteMapStyle(snapshotText(json, "style"));
    if (!style) {
        throw JsonReadError("map picture: \"style\" is unknown");
    }
    snapshot.style = *style;
    snapshot.fileName = snapshotText(json, "fileName");
    snapshot.takenAt = Date{snapshotNumber(json, "takenAt")};
    snapshot.latitude = snapshotNumber(json, "latitude");
    snapshot.longitude = snapshotNumber(json, "longitude");
    snapshot.spanMeters = snapshotNumber(json, "spanMeters");
    snapshot.bytes = snapshotInteger(json, "bytes");
    return snapshot;
}

// No lock is taken, since no other thread can reach the object before its constructor has
// finished.
SiteMapSnapshotStore::SiteMapSnapshotStore(std::filesystem::path directory)
    : directory_(std::move(directory)) {
    try {
        const auto bytes = AtomicFile::read(directory_ / indexName, maxIndexBytes);
        if (!bytes) {
            return;
        }
        const auto json = parseJson(*bytes);
        if (!json.is_array()) {
            return;
        }
        // Records gather in a local list first, so nothing enters the index until every one of
        // them has decoded.
        std::vector<SiteMapSnapshot> loaded;
        loaded.reserve(json.size());
        for (const auto& item : json) {
            loaded.push_back(siteMapSnapshotFromJson(item));
        }
        // Two records naming one file cannot both describe it, and removing either would take
        // the other's picture: the later one, the more recently stored, is kept.
        std::set<std::string, std::less<>> named;
        // Walking backwards lets the last record claim a name first. With records 1, 2 and 3 where
        // 1 and 3 both name a.jpg, record 3 claims it and record 1 loses its name; the loop below
        // then drops record 1, because an empty name is not a plain one.
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
            if (!named.insert(it->fileName).second) {
                it->fileName.clear();
            }
        }
        // With an error_code, exists answers false on failure, so a record whose file cannot be
        // examined is dropped like one whose file is missing.
        std::error_code error;
        for (auto& snapshot : loaded) {
            // A name that is not one plain component could make a later removal reach outside
            // the folder: such a record is never read or deleted.
            if (isPlainFileName(snapshot.fileName) &&
                std::filesystem::exists(directory_ / snapshot.fileName, error)) {
                index_.push_back(std::move(snapshot));
            }
        }
    } catch (const Error&) {
        index_.clear();
    } catch (const nlohmann::json::exception&) {
        index_.clear();
    }
}

// Depends on site and style alone, so a new picture of the same pair replaces the old file and
// leaves none behind to delete.
std::string SiteMapSnapshotStore::fileName(const Uuid& siteID, SiteMapStyle style) {
    return siteID.text() + "-" + std::string(text(style)) + ".jpg";
}

// Position is tested before age, and both limits are inclusive: a centre exactly 50 metres away,
// or a picture exactly 31,536,000 seconds (365 days) old, is still current.
bool SiteMapSnapshotStore::needsRefresh(const std::optional<SiteMapSnapshot>& snapshot,
                                        const DiveSite& site, Date now) {
    if (!snapshot) {
        return true;
    }
    const double metres =
        Geo::distanceKm(snapshot->latitude, snapshot->longitude, site.latitude, site.longitude) *
        1000.0;
    // A distance that cannot be computed (a non-finite position) counts as moved.
    if (!(metres <= movedMeters)) {
        return true;
    }
    return now.secondsSince2001 - snapshot->takenAt.secondsSince2001 > maxAge;
}

// The view is built with an explicit length of 2 because a plain literal would end at the NUL and
// test for the slash only. A NUL matters because system calls end a path there and would act on a
// shorter name than the one checked.
bool SiteMapSnapshotStore::isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<SiteMapSnapshot> SiteMapSnapshotStore::all() const {
    const std::lock_guard hold(lock_);
    return index_;
}

std::int64_t SiteMapSnapshotStore::totalBytes() const {
    const std::lock_guard hold(lock_);
    std::int64_t total = 0;
    for (const auto& snapshot : index_) {
        // A decoded record may hold a negative size, since snapshotInteger accepts any sign;
        // counting it as 0 keeps it from lowering the total.
        total += std::max<std::int64_t>(0, snapshot.bytes);
    }
    return total;
}

std::optional<SiteMapSnapshot> SiteMapSnapshotStore::snapshot(const Uuid& siteID,
                                                              SiteMapStyle style) const {
    const std::lock_guard hold(lock_);
    for (const auto& snapshot : index_) {
        if (snapshot.siteID == siteID && snapshot.style == style) {
            return snapshot;
        }
    }
    return std::nullopt;
}

// Returns copies, so callers such as remove can work on the files after the lock is released.
std::vector<SiteMapSnapshot> SiteMapSnapshotStore::snapshots(const Uuid& siteID) const {
    std::vector<SiteMapSnapshot> found;
    {
        const std::lock_guard hold(lock_);
        for (const auto& snapshot : index_) {
            if (snapshot.siteID == siteID) {
                found.push_back(snapshot);
            }
        }
    }
    // The descending order of the words puts "standard" before "satellite", as "t" sorts after "a"
    // in the second letter. The stable sort keeps index order among records of one style.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return text(a.style) > text(b.style); });
    return found;
}

// Joins without checking, and an absolute file name would replace the folder altogether. Records
// in the index meet the need for a plain name: loaded ones passed isPlainFileName and saved ones
// were named by fileName.
std::filesystem::path SiteMapSnapshotStore::url(const SiteMapSnapshot& snapshot) const {
    return directory_ / snapshot.fileName;
}

SiteMapSnapshot SiteMapSnapshotStore::save(std::string_view jpeg, const DiveSite& site,
                                           SiteMapStyle style, double spanMeters, Date at) {
    SiteMaps::prepare(directory_);
    auto record = SiteMapSnapshot::make(site.id, style, at, site.latitude, site.longitude,
                                        spanMeters, static_cast<std::int64_t>(jpeg.size()));
    // Written before the index is touched, so when this throws, the records still stand as they
    // were.
    AtomicFile::write(url(record), jpeg);
    const std::lock_guard hold(lock_);
    // Together with the append below this keeps at most one record per site and style, the newest
    // last. An index of A standard, A satellite becomes A satellite, A standard after a new
    // standard picture of A. The constructor relies on this order when it keeps the later of two
    // records with one name.
    std::erase_if(index_, [&](const SiteMapSnapshot& s) {
        return s.siteID == record.siteID && s.style == record.style;
    });
    index_.push_back(record);
    saveIndex();
    return record;
}

void SiteMapSnapshotStore::remove(const Uuid& siteID) {
    // This has to come before the lock below: snapshots takes the same mutex, which is not
    // recursive, so calling it with the lock held would deadlock.
    for (const auto& snapshot : snapshots(siteID)) {
        removeSnapshotFile(url(snapshot));
    }
    const std::lock_guard hold(lock_);
    std::erase_if(index_, [&](const SiteMapSnapshot& s) { return s.siteID == siteID; });
    // If this fails, the index on disk still lists the site, but records whose files are gone are
    // dropped at the next load.
    try {
        saveIndex();
    } catch (const Error&) {
    }
}

void SiteMapSnapshotStore::prune(const std::set<Uuid>& keeping) {
    // An empty set would otherwise match no stored site and delete every picture.
    if (keeping.empty()) {
        return;
    }
    // The identifiers are copied out because remove takes the lock itself and changes the index,
    // which must not happen during a walk over it. The set also holds a site with two styles once,
    // so remove runs once for it.
    std::set<Uuid> stored;
    {
        const std::lock_guard hold(lock_);
        for (const auto& snapshot : index_) {
            stored.insert(snapshot.siteID);
        }
    }
    for (const auto& id : stored) {
        if (!keeping.contains(id)) {
            remove(id);
        }
    }
}

// Works on a copy of the index, as remove does, so that the files are deleted without the lock.
void SiteMapSnapshotStore::clear() {
    for (const auto& snapshot : all()) {
        removeSnapshotFile(url(snapshot));
    }
    const std::lock_guard hold(lock_);
    index_.clear();
    try {
        saveIndex();
    } catch (const Error&) {
    }
}

std::optional<ImageCodec::Picture> SiteMapSnapshotStore::thumbnail(const SiteMapSnapshot& snapshot,
                                                                   std::int64_t maxPixel) const {
    // The name is checked again because the record comes from the caller and need not be one that
    // the constructor vetted.
    if (maxPixel < 1 || !isPlainFileName(snapshot.fileName)) {
        return std::nullopt;
    }
    try {
        const auto bytes = AtomicFile::read(url(snapshot), maxPictureBytes);
        if (!bytes) {
            return std::nullopt;
        }
        return ImageCodec::decode(*bytes, maxPixel);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string SiteMapSnapshotStore::jpeg(const ImageCodec::Picture& picture, double quality) {
    // clamp would pass NaN through, and rounding NaN to an integer gives no usable value, so a
    // non-finite quality is replaced first.
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 0.82;
    // Maps 0 to 1 onto whole percent with a floor of 1: 0.82 gives 82, and 0.004 rounds to 0 and
    // is raised to 1.
    return ImageCodec::encodeJpeg(picture,
                                  std::clamp(static_cast<int>(std::lround(q * 100)), 1, 100));
}

// Writes all records in index order, which is what tells older from newer when the index is
// loaded.
void SiteMapSnapshotStore::saveIndex() {
    SiteMaps::prepare(directory_);
    auto json = nlohmann::json::array();
    for (const auto& snapshot : index_) {
        json.push_back(toJson(snapshot));
    }
    AtomicFile::write(directory_ / indexName, json.dump());
}

} // namespace ostrakel
