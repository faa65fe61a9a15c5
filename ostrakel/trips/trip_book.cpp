// The trip book: loading, editing operations and the plan-run cache of the flight checks.
#include "ostrakel/trips/trip_book.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace ostrakel {

namespace {

std::optional<std::int64_t> msOf(Date date) {
    return date.roundedMillisecondsSince1970();
}

// Both ends of the window count: a dive may end exactly at a departure or exactly pullWindowMs
// before it. With a departure at 900, an end at 1000 does not match, though a later departure may
// still do so. No departures gives false.
bool nearDeparture(std::int64_t end, const std::vector<std::int64_t>& departures) {
    return std::any_of(departures.begin(), departures.end(), [end](std::int64_t d) {
        return end <= d && d - end <= TripSafety::pullWindowMs;
    });
}

} // namespace

// Both stores get the same clock and access mode, with the photos in a subfolder of the trip
// directory. `defaults` may be null and is kept as a plain pointer, so the settings must outlive
// the book.
TripBook::TripBook(std::filesystem::path directory, JSONFileStore::Clock clock, Settings* defaults,
                   const SitePhotoStore* sitePhotos, JSONFileStore::Access access)
    : storage_(directory, clock, JSONFileStore::dataFolderSyncedLists(), access),
      photos_(std::make_unique<PrivatePhotoStore>(directory / photosFolder, clock, access)),
      defaults_(defaults) {
    if (defaults_) {
        // Without settings or a stored number, quotaMb_ keeps the value it was initialised with.
        if (const auto stored = defaults_->integerValue(quotaKey)) {
            quotaMb_ = *stored;
        }
    }
    // No loaded list means an empty book. The predicate is the same test that upsert makes, so
    // trips from the file and edited trips are held to one rule.
    trips_ = storage_
                 .load<std::vector<Trip>>(fileName, std::nullopt,
                                          [](const Trip& trip) { return trip.isValid(); })
                 .value_or(std::vector<Trip>{});
    prefs_ = storage_.load<PhotoSync::Prefs>(prefsFileName).value_or(PhotoSync::Prefs{});
    // Copying writes to the photo folder, so it is skipped for a book opened without write access.
    // It has to run before photoRecords_ is filled below, or the copied photos would be absent
    // from photos() until the next refresh.
    if (sitePhotos != nullptr && access == JSONFileStore::Access::readWrite) {
        photos_->copySitePhotos(sitePhotos->directory(),
                                [sitePhotos] { return sitePhotos->all(); });
    }
    photoRecords_ = photos_->all();
}

// Defaulting the destructor here lets the header manage with a forward declaration of the store
// that photos_ owns, since unique_ptr needs the full type only where it deletes.
TripBook::~TripBook() = default;

// Joins the messages of both stores, those of the trip storage first.
std::vector<std::string> TripBook::issues() const {
    auto out = storage_.issues();
    for (auto& issue : photos_->issues()) {
        out.push_back(std::move(issue));
    }
    return out;
}

std::vector<WarningArg> TripBook::keptIssues() const {
    auto out = storage_.keptIssues();
    for (auto& issue : photos_->keptIssues()) {
        out.push_back(std::move(issue));
    }
    return out;
}

// Call this after the state has been updated, as the listener may read the book straight away.
// Having no listener is fine.
void TripBook::photosChanged() {
    if (onPhotoChange_) {
        onPhotoChange_();
    }
}

// photos() reads the copy in photoRecords_ and not the store, so each change to the index must be
// followed by this call. The copy is renewed before the listener runs, so the listener sees the
// new state.
void TripBook::refreshPhotoRecords() {
    photoRecords_ = photos_->all();
    photosChanged();
}

// Leaves photoRecords_ as it was; remove() calls refreshPhotoRecords afterwards. A failure is not
// passed on, because by then the trip itself is already gone from the file.
void TripBook::dropPhotos(const std::vector<PhotoRecord>& records) {
    if (records.empty()) {
        return;
    }
    std::vector<std::string> ids;
    ids.reserve(records.size());
    for (const auto& record : records) {
        ids.push_back(record.id);
    }
    try {
        photos_->removeAll(ids);
    } catch (const std::exception&) {
        // Each removal that could go went; the rest stay indexed and can be removed later.
    }
}

std::optional<std::filesystem::path> TripBook::url(const PhotoRecord& record) const {
    return photos_->url(record);
}

bool TripBook::hasFile(const PhotoRecord& record) const {
    return photos_->hasFile(record.id);
}

std::vector<PhotoRecord> TripBook::photos(PhotoOwnerKind kind, std::string_view ownerId) const {
    std::vector<PhotoRecord> out;
    for (const auto& record : photoRecords_) {
        if (record.belongsTo(kind, ownerId)) {
            out.push_back(record);
        }
    }
    // Oldest first. Photos added in the same millisecond are ordered by id, so their order does
    // not depend on where they stand in the index.
    std::stable_sort(out.begin(), out.end(), [](const PhotoRecord& a, const PhotoRecord& b) {
        if (a.addedAt != b.addedAt) {
            return a.addedAt < b.addedAt;
        }
        return detail::trips::utf16Less(a.id, b.id);
    });
    return out;
}

// Builds a record from the prepared image and lets the store file it. If the store throws, the
// exception reaches the caller and photoRecords_ is not refreshed.
PhotoRecord TripBook::addPhoto(const PhotoImport::Prepared& prepared, PhotoOwnerKind owner,
                               std::string_view ownerId, const std::optional<std::string>& tripId) {
    PhotoRecord templ;
    templ.id = PhotoRecord::freshId();
    templ.ownerKind = owner;
    templ.ownerId = std::string(ownerId);
    // Only photos of a trip or of something inside it carry a trip id; for a dive or a site a
    // passed id is dropped. With no default case, a compiler can warn when a new owner kind is not
    // handled here.
    switch (owner) {
    case PhotoOwnerKind::trip:
    case PhotoOwnerKind::flight:
    case PhotoOwnerKind::transfer:
    case PhotoOwnerKind::stay:
        templ.tripId = tripId;
        break;
    case PhotoOwnerKind::dive:
    case PhotoOwnerKind::site:
        templ.tripId.reset();
        break;
    }
    templ.fileType = "jpg";
    // Size and hash are blank in this template. Callers get the record that the store returns, not
    // this one.
    templ.bytes = 0;
    templ.width = prepared.width;
    templ.height = prepared.height;
    templ.original = prepared.original;
    templ.takenAt = prepared.takenAt;
    templ.latitude = prepared.latitude;
    templ.longitude = prepared.longitude;
    templ.addedAt = nowMs();
    templ.caption.clear();
    templ.sha256.clear();
    PhotoRecord stored = photos_->add(prepared.data, templ);
    refreshPhotoRecords();
    return stored;
}

// Works on a copy of the record; a caption of exactly 500 units is kept whole.
void TripBook::setCaption(const PhotoRecord& record, std::string_view caption) {
    constexpr std::size_t limit = 500;
    PhotoRecord edited = record;
    if (detail::trips::utf16Units(caption) <= limit) {
        edited.caption = std::string(caption);
    } else {
        // Whole characters only, so an emoji or an accented letter is never split.
        std::string kept;
        std::size_t units = 0;
        for (const auto& character : splitGraphemes(caption)) {
            const std::size_t more = detail::trips::utf16Units(character);
            // Stops at the first character that does not fit and does not try later, shorter ones,
            // so the result is a true beginning of the text. With 499 units kept, an emoji of two
            // units ends the caption at 499.
            if (units + more > limit) {
                break;
            }
            units += more;
            kept += character;
        }
        edited.caption = std::move(kept);
    }
    if (edited.isValid()) {
        try {
            photos_->upsert(edited);
        } catch (const std::exception&) {
            // The index keeps the old caption; what the screen shows follows the index.
        }
    }
    // Runs even when the edit was invalid or failed, so the listener can put the stored caption
    // back on the screen.
    refreshPhotoRecords();
}

void TripBook::deletePhoto(const PhotoRecord& record) {
    try {
        photos_->remove(record.id);
    } catch (const std::exception&) {
        // What could be removed is gone; the index shows what is left.
    }
    refreshPhotoRecords();
}

// A quiet no-op for an empty set and when no photo was removed: the listener is then not called.
// After an exception it is called, because part of the photos may be gone.
void TripBook::removeOwners(PhotoOwnerKind kind, const std::set<std::string>& ownerIds) {
    if (ownerIds.empty()) {
        return;
    }
    try {
        if (photos_->removeOwners(kind, ownerIds).empty()) {
            return;
        }
    } catch (const std::exception&) {
        // Some may have gone before the failure; the index shows what is left.
    }
    refreshPhotoRecords();
}

bool TripBook::syncs(const PhotoRecord& record) const {
    return PhotoSync::syncable(record, prefs_);
}

bool TripBook::setPrefs(const PhotoSync::Prefs& prefs) {
    // Must be worked out before prefs_ is overwritten. True as soon as one switch goes from off to
    // on, even if the other goes off at the same time; only switching off gives false.
    const bool turnedOn = (prefs.syncPhotos && !prefs_.syncPhotos) ||
                          (prefs.syncSitePhotos && !prefs_.syncSitePhotos);
    prefs_ = prefs;
    photosChanged();
    try {
        storage_.save(prefs_, prefsFileName);
    } catch (const std::exception&) {
        // The switches hold the new value for this run.
    }
    return turnedOn;
}

void TripBook::setQuotaMb(std::int64_t megabytes) {
    // A quota of zero or less is ignored and the present one stays. Without settings, an accepted
    // value lasts only as long as this object.
    if (megabytes < 1) {
        return;
    }
    quotaMb_ = megabytes;
    if (defaults_) {
        defaults_->setInteger(quotaKey, megabytes);
    }
    photosChanged();
}

// Writes the whole list each time and lets exceptions through, so each caller decides what a
// failed write means: upsert passes it on, remove rolls back, wipe carries on.
void TripBook::save() {
    storage_.save(trips_, fileName);
}

void TripBook::changed() {
    if (onChange_) {
        onChange_();
    }
}

// Hands out a copy. The editing methods change that copy and give it back to upsert, so an edit
// that fails validation leaves the book untouched.
std::optional<Trip> TripBook::trip(std::string_view id) const {
    for (const Trip& t : trips_) {
        if (detail::trips::sameId(t.id, id)) {
            return t;
        }
    }
    return std::nullopt;
}

std::vector<Trip> TripBook::sorted(std::int64_t now, std::string_view deviceZone) const {
    return Trips::sorted(trips_, now, deviceZone);
}

std::optional<Trip> TripBook::tripOfDive(std::string_view diveId) const {
    return Trips::tripOfDive(trips_, diveId);
}

// False means only that the trip was invalid, with nothing changed. A failed write is thrown
// instead, and by then the edit is in trips_ and the listener has been told, so memory is ahead of
// the file.
bool TripBook::upsert(const Trip& trip) {
    if (!trip.isValid()) {
        return false;
    }
    Trip copy = trip;
    // Stamped here, so whatever the caller put in updatedAt is replaced. createdAt is stored as
    // passed in.
    copy.updatedAt = nowMs();
    const auto found = std::find_if(trips_.begin(), trips_.end(), [&](const Trip& t) {
        return detail::trips::sameId(t.id, copy.id);
    });
    // An existing trip is replaced where it stands, while a new one goes to the front of the list.
    if (found != trips_.end()) {
        *found = std::move(copy);
    } else {
        trips_.insert(trips_.begin(), std::move(copy));
    }
    changed();
    save();
    return true;
}

void TripBook::remove(std::string_view id) {
    const auto found = trip(id);
    if (!found) {
        return;
    }
    // The file is written first: a trip that stays on disk keeps its photos.
    const auto photos = Trips::photosOf(*found, photos_->all());
    // A full copy to fall back on, since save() writes trips_ and the trip must be out of it
    // before the write.
    const auto kept = trips_;
    std::erase_if(trips_, [&](const Trip& t) { return detail::trips::sameId(t.id, id); });
    try {
        save();
    } catch (...) {
        // The book is put back as it was and the caller gets the exception. The photos have not
        // been touched yet and the listener has heard nothing.
        trips_ = kept;
        throw;
    }
    dropPhotos(photos);
    changed();
    refreshPhotoRecords();
}

// Moves dives to one trip and takes them from the others. If A holds d1 and d2, and B holds d3,
// linking "D1" to B leaves A with d2 and B with d3 and D1. An unknown trip changes nothing.
void TripBook::link(const std::vector<std::string>& diveIds, std::string_view tripId) {
    auto target = trip(tripId);
    if (!target) {
        return;
    }
    // Lowered once here, so the erasing below can look ids up in the set and still ignore letter
    // case.
    std::set<std::string> wanted;
    for (const auto& id : diveIds) {
        wanted.insert(detail::trips::lowerId(id));
    }
    for (std::size_t i = 0; i < diveIds.size(); ++i) {
        // Asked again after each addition, so an id given twice in `diveIds`, even in different
        // case, is added once.
        if (!target->linksDive(diveIds[i])) {
            target->diveIds.push_back(diveIds[i]);
        }
    }
    // Linking overrides an earlier exclusion; otherwise a dive would stand in both lists of the
    // trip.
    std::erase_if(target->excludedDiveIds, [&](const std::string& id) {
        return wanted.contains(detail::trips::lowerId(id));
    });
    // Checked before the other trips give the dives up, so a refused target leaves them linked.
    if (!target->isValid()) {
        return;
    }
    // upsert writes into trips_ while this loop runs, so it walks over a copy. `other` is taken by
    // value because it is edited before being handed back.
    const std::vector<Trip> snapshot = trips_;
    for (Trip other : snapshot) {
        if (detail::trips::sameId(other.id, tripId)) {
            continue;
        }
        const auto before = other.diveIds.size();
        std::erase_if(other.diveIds, [&](const std::string& id) {
            return wanted.contains(detail::trips::lowerId(id));
        });
        // Trips that lost no dive are left alone and keep their updatedAt. Each upsert writes the
        // file and calls the listener, so taking dives from two trips means three writes with the
        // target's own.
        if (other.diveIds.size() != before) {
            upsert(other);
        }
    }
    upsert(*target);
}

// Only takes the link away and does not add the dive to the excluded list, as exclude() does. The
// trip gets a new updatedAt even when the dive was not linked.
void TripBook::unlink(std::string_view diveId, std::string_view tripId) {
    auto target = trip(tripId);
    if (!target) {
        return;
    }
    std::erase_if(target->diveIds,
                  [&](const std::string& id) { return detail::trips::sameId(id, diveId); });
    upsert(*target);
}

// Moves the dive from the linked to the excluded list, so after a successful call it stands in the
// second one only.
void TripBook::exclude(std::string_view diveId, std::string_view tripId) {
    auto target = trip(tripId);
    if (!target) {
        return;
    }
    std::erase_if(target->diveIds,
                  [&](const std::string& id) { return detail::trips::sameId(id, diveId); });
    // Without this test, repeated calls would fill the list with the same id, perhaps in different
    // letter case, and use up its limit.
    const bool known =
        std::any_of(target->excludedDiveIds.begin(), target->excludedDiveIds.end(),
                    [&](const std::string& id) { return detail::trips::sameId(id, diveId); });
    if (!known) {
        target->excludedDiveIds.emplace_back(diveId);
    }
    upsert(*target);
}

// Lifts the exclusion and nothing more; the dive is not linked again.
void TripBook::restore(std::string_view diveId, std::string_view tripId) {
    auto target = trip(tripId);
    if (!target) {
        return;
    }
    std::erase_if(target->excludedDiveIds,
                  [&](const std::string& id) { return detail::trips::sameId(id, diveId); });
    upsert(*target);
}

// The two stores are emptied in separate try blocks, so a failure to write the trips does not keep
// the photos from being removed.
void TripBook::wipe() {
    trips_.clear();
    changed();
    try {
        save();
    } catch (const std::exception&) {
        // The emptied book stands; the next successful save writes it.
    }
    try {
        photos_->wipe();
    } catch (const std::exception&) {
        // The index shows whatever could not be removed.
    }
    // Cleared before the refresh, because that calls the photo listener, which should not find
    // figures from before the wipe.
    usage_.reset();
    quotaError_.reset();
    refreshPhotoRecords();
}

// The cache is keyed by plan id, but an entry counts only if the stored input equals the present
// one. An edited plan is therefore run again and its new result replaces the old, leaving one
// entry per id.
TripSafety::PlanInfo TripBook::planInfo(const PlanInput& plan) {
    const std::string key = plan.id.lowercaseText();
    if (const auto found = planRuns_.find(key);
        found != planRuns_.end() && found->second.plan == plan) {
        return found->second.info;
    }
    const TripSafety::PlanInfo info = planInfoOf(plan);
    planRuns_.insert_or_assign(key, PlanRun{plan, info});
    return info;
}

// A plan that ends in an error keeps the default PlanInfo instead of passing on partial figures.
// Otherwise any stop time above zero counts as deco.
TripSafety::PlanInfo TripBook::planInfoOf(const PlanInput& plan) {
    const PlanResult result = Planning::plan(plan);
    TripSafety::PlanInfo info;
    if (!result.error) {
        info.runtimeMin = result.runtimeMin;
        info.deco = result.stopTimeMin > 0;
    }
    return info;
}

// Both sides are compared in lower case, so a planned dive finds its plan whatever the case of its
// stored id. Of several plans with the same id, the first wins.
std::optional<PlanInput> TripBook::plan(std::string_view id, const std::vector<PlanInput>& plans) {
    const std::string wanted = detail::trips::lowerId(id);
    for (const PlanInput& candidate : plans) {
        if (candidate.id.lowercaseText() == wanted) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Gathers the dives that may matter for the trip's flights from three sources, in this order:
// logged dives, pending phone dives and planned dives. The result is not sorted by time.
std::vector<TripSafety::TripDive> TripBook::checkDives(const Trip& trip,
                                                       const std::vector<DiveLogEntry>& log,
                                                       const std::vector<PhoneDive>& pending,
                                                       const Judge& judge, const PlanLookup& plan,
                                                       std::string_view deviceZone) {
    std::vector<std::int64_t> departures;
    for (const Flight& flight : trip.flights) {
        // Flights whose departure cannot be placed in time are left out. If none can, logged dives
        // count only when linked and phone dives not at all.
        if (const auto at = flight.departAt(deviceZone)) {
            departures.push_back(*at);
        }
    }
    std::vector<TripSafety::TripDive> out;
    for (const DiveLogEntry& entry : log) {
        const auto start = msOf(entry.date);
        const auto duration = TripSafety::minutesMs(entry.durationMin);
        // A date or duration that does not fit milliseconds is no dive the checks can place.
        if (!start || !duration || *duration < 0 || *duration > 365 * TripSafety::dayMs) {
            continue;
        }
        const std::int64_t end = *start + *duration;
        const std::string id = entry.id.lowercaseText();
        // A linked dive counts however long before a flight it ended; an unlinked one only inside
        // the window. The excluded list is not consulted, so a dive taken off the trip still
        // counts when it ended shortly before a departure.
        if (!trip.linksDive(id) && !nearDeparture(end, departures)) {
            continue;
        }
        TripSafety::TripDive dive{id, *start, end, std::nullopt, std::nullopt, false};
        // Without a judge, deco and model time stay empty, which means unknown and not "no deco".
        if (judge) {
            const auto [deco, clearAt] = judge(entry);
            dive.deco = deco;
            if (clearAt) {
                if (const auto clear = msOf(*clearAt)) {
                    // Minutes from the end of the dive until the model is clear: 3,600,000 ms
                    // later gives 60. A clear time before the end is held at 0, so the value is
                    // never negative.
                    dive.modelMin = std::max(0.0, static_cast<double>(*clear - end) / 60'000.0);
                }
            }
        }
        out.push_back(std::move(dive));
    }
    for (const PhoneDive& phone : pending) {
        const auto start = msOf(phone.start);
        const auto end = msOf(phone.end);
        // Pending phone dives are not looked up among the trip's links, so the window before a
        // departure is the sole way in. Both times must fit milliseconds.
        if (!start || !end || !nearDeparture(*end, departures)) {
            continue;
        }
        out.push_back(TripSafety::TripDive{phone.markID.lowercaseText(), *start, *end, phone.deco,
                                           std::nullopt, false});
    }
    for (const PlannedDive& planned : trip.plannedDives) {
        // The lookup may be empty or not know the plan. The planned dive is then still passed on
        // with default figures instead of being skipped here.
        const auto info = plan ? plan(planned.planId) : std::nullopt;
        const TripSafety::PlanInfo known = info.value_or(TripSafety::PlanInfo{});
        if (auto dive =
                TripSafety::planned(trip, planned, known.runtimeMin, known.deco, deviceZone)) {
            out.push_back(std::move(*dive));
        }
    }
    return out;
}

// The result is keyed by trip id, and a trip without flights has no entry at all, so readers must
// allow for a missing key.
std::map<std::string, std::vector<TripSafety::FlightCheck>>
TripBook::allChecks(const std::vector<DiveLogEntry>& log, const std::vector<PhoneDive>& pending,
                    const Judge& judge, const std::vector<PlanInput>& plans,
                    std::string_view deviceZone) {
    std::map<std::string, std::vector<TripSafety::FlightCheck>> out;
    // Goes through planInfo, so a plan used by several trips is run once while its input stays the
    // same. It captures by reference and must not outlive this call.
    const PlanLookup lookup = [&](std::string_view id) -> std::optional<TripSafety::PlanInfo> {
        const auto found = plan(id, plans);
        if (!found) {
            return std::nullopt;
        }
        return planInfo(*found);
    };
    // A copy keeps the loop valid even if a callback such as the judge leads to an edit of the
    // book.
    const std::vector<Trip> snapshot = trips_;
    for (const Trip& t : snapshot) {
        if (t.flights.empty()) {
            continue;
        }
        out[t.id] = TripSafety::checks(t, checkDives(t, log, pending, judge, lookup, deviceZone),
                                       deviceZone);
    }
    return out;
}

} // namespace ostrakel
