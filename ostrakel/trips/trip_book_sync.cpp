// The trip book's side of the record sync: the trips and syncable photo records it offers, the
// hashes it lets the push see, and how it applies pulled items.
#include "ostrakel/trips/trip_book.hpp"

#include "ostrakel/sync/sync_snapshot.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/sync_coding.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrakel {

namespace {

constexpr std::string_view tripsCollection = TripBook::collections[0];
constexpr std::string_view photosCollection = TripBook::collections[1];

void retainAll(std::set<std::string>& out, const std::set<std::string>& known,
               std::string_view collection) {
    const std::string prefix = std::string(collection) + "/";
    for (auto it = known.lower_bound(prefix); it != known.end() && it->starts_with(prefix); ++it) {
        out.insert(*it);
    }
}

} // namespace

std::vector<SyncItem> TripBook::syncItems() const {
    std::vector<SyncItem> out;
    out.reserve(trips_.size() + photoRecords_.size());
    for (const Trip& trip : trips_) {
        out.push_back(SyncSnapshot::item(tripsCollection, trip.id, SyncCoding::json(toJson(trip))));
    }
    for (const PhotoRecord& record : photos_->all()) {
        if (PhotoSync::syncable(record, prefs_)) {
            out.push_back(
                SyncSnapshot::item(photosCollection, record.id, SyncCoding::json(toJson(record))));
        }
    }
    return out;
}

std::map<std::string, std::string>
TripBook::hashesForPush(const std::map<std::string, std::string>& hashes) const {
    return PhotoSync::forgetUnsynced(hashes, photos_->all(), prefs_);
}

std::set<std::string> TripBook::retainedKeys(const std::set<std::string>& knownKeys) const {
    auto keys = storage_.retainedSyncKeys(fileName, tripsCollection, knownKeys);
    if (!storage_.loadedCompletely(fileName)) {
        retainAll(keys, knownKeys, tripsCollection);
    }
    keys.merge(photos_->retainedSyncKeys(knownKeys));
    return keys;
}

std::optional<TripBook::Applied> TripBook::apply(const SyncItem& item) {
    const bool trips = item.collection == tripsCollection;
    if (!trips && item.collection != photosCollection) {
        return std::nullopt;
    }
    const std::string id = lowerCased(item.id);
    return trips ? applyTrip(item, id) : applyPhoto(item, id);
}

TripBook::Applied TripBook::applyTrip(const SyncItem& item, const std::string& id) {
    if (item.deleted || !item.data) {
        const auto found = trip(id);
        if (!found) {
            return Applied::notApplied;
        }
        dropPhotos(Trips::photosOf(*found, photos_->all()));
        std::erase_if(trips_, [&](const Trip& t) { return detail::trips::sameId(t.id, id); });
        changed();
        try {
            save();
        } catch (const std::exception&) {
            // The list in memory holds the change; the next save writes it.
        }
        refreshPhotoRecords();
        return Applied::deleted;
    }
    Trip received;
    try {
        received = tripFromJson(toJson(*item.data));
    } catch (const std::exception&) {
        return Applied::skipped;
    }
    if (!received.isValid() || detail::trips::lowerId(received.id) != id) {
        return Applied::skipped;
    }
    // Conflicts are settled before this point: the received trip wins as it stands.
    const auto found = std::find_if(trips_.begin(), trips_.end(), [&](const Trip& t) {
        return detail::trips::sameId(t.id, received.id);
    });
    if (found != trips_.end()) {
        *found = std::move(received);
    } else {
        trips_.insert(trips_.begin(), std::move(received));
    }
    changed();
    try {
        save();
    } catch (const std::exception&) {
        // As above.
    }
    return Applied::received;
}

TripBook::Applied TripBook::applyPhoto(const SyncItem& item, const std::string& id) {
    if (item.deleted || !item.data) {
        if (!photos_->record(id)) {
            return Applied::notApplied;
        }
        try {
            photos_->remove(id);
        } catch (const std::exception&) {
            // The index shows what is left.
        }
        refreshPhotoRecords();
        return Applied::deleted;
    }
    PhotoRecord record;
    try {
        if (!PhotoSync::accepts(item, prefs_)) {
            return Applied::notApplied;
        }
        record = photoRecordFromJson(toJson(*item.data));
    } catch (const std::exception&) {
        return Applied::skipped;
    }
    // A valid record's id passed the file-name check, so it cannot leave the photos folder.
    if (!record.isValid() || lowerCased(record.id) != id) {
        return Applied::skipped;
    }
    try {
        if (!photos_->upsert(record)) {
            return Applied::skipped;
        }
    } catch (const std::exception&) {
        // The store undid the change. Counted as received, the record's hash would be kept
        // while the record is missing here, and the next push would delete it on the account.
        return Applied::skipped;
    }
    refreshPhotoRecords();
    return Applied::received;
}

} // namespace ostrakel
