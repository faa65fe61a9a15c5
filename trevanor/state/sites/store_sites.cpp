// The diver's dive sites and dive centres in the state.
#include "trevanor/state/sites/store_sites.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_trips.hpp"

#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/site_list_file.hpp"
#include "ostrakel/sites/site_map_snapshots.hpp"
#include "ostrakel/sites/site_maps_model.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace trevanor {

namespace {

// Numbers of the texts that say, Said::text and I18n::text look up. The text behind each has to
// fit the arguments passed where it is used: fileImportedText gets two counts (added and skipped),
// logSitesText and foundAddedText get one.
constexpr int siteSavedText = 662;
constexpr int siteDeletedText = 663;
constexpr int centerSavedText = 664;
constexpr int centerDeletedText = 665;
constexpr int fileUnreadableText = 626;
constexpr int fileNotSitesText = 658;
constexpr int fileImportedText = 657;
constexpr int logSitesText = 704;
constexpr int exportedText = 705;
constexpr int saveFailedText = 2;
constexpr int appliedWithDepthText = 699;
constexpr int appliedText = 793;
constexpr int foundAddedText = 777;
constexpr int newPlanNameText = 10;
constexpr int droppedText = 15501;
constexpr int logUnplacedText = 27350;
constexpr int logListedText = 27351;
// In kilometres, and compared with <=, so two centres exactly 50 m apart still count as the same
// place.
constexpr double sameCenterKm = 0.05;

using ostrakel::JsonRecord;

nlohmann::json jsonOf(const JsonRecord& record) {
    nlohmann::json json;
    ostrakel::RecordCoding<JsonRecord>::encode(record, json);
    return json;
}

// Goes through JSON, since a stored record keeps its fields untyped. Only ostrakel::Error means
// "does not read"; other exceptions pass on to the caller. Dive sites need the store's own date
// coding, the other types use the default one.
template <class Record> std::optional<Record> typedOf(const JsonRecord& record) {
    try {
        if constexpr (std::is_same_v<Record, ostrakel::DiveSite>) {
            return ostrakel::fromJson(jsonOf(record), std::type_identity<ostrakel::DiveSite>{},
                                      ostrakel::DateCoding::store);
        } else {
            return ostrakel::fromJson(jsonOf(record), std::type_identity<Record>{});
        }
    } catch (const ostrakel::Error&) {
        return std::nullopt;
    }
}

/// Every key a record of this build writes; the others in a stored record came from a newer
/// build and stay when the record is changed here.
template <class Record> const std::set<std::string>& ownKeys() {
    // Built once per record type, by writing a sample record and collecting its keys. The optional
    // members of a site are filled first, so that their keys are counted even if toJson leaves
    // empty ones out. A new optional field has to be filled here too: otherwise its key looks
    // foreign, and recordOf would bring back the old value after the user cleared it.
    static const std::set<std::string> keys = [] {
        Record full;
        if constexpr (std::is_same_v<Record, ostrakel::DiveSite>) {
            full.maxDepthM = 0;
            full.aliases = std::vector<std::string>{};
            full.fix = ostrakel::PlaceFix{};
            full.otherFixes = std::vector<ostrakel::PlaceFix>{};
        }
        std::set<std::string> out;
        const auto written = ostrakel::toJson(full);
        for (const auto& [key, value] : written.items()) {
            out.insert(key);
        }
        return out;
    }();
    return keys;
}

/// The record's stored form with the keys of `kept` this build does not write; nothing when it
/// cannot be written faithfully.
template <class Record>
std::optional<JsonRecord> recordOf(const Record& record, const JsonRecord* kept = nullptr) {
    try {
        nlohmann::json written = ostrakel::toJson(record);
        if (kept) {
            const auto stored = jsonOf(*kept);
            if (stored.is_object()) {
                for (const auto& [key, value] : stored.items()) {
                    // A key of this build that is absent from the new form was cleared on purpose,
                    // so it must not be copied back from the stored record. Only keys that are
                    // foreign to this build and not written already are carried over.
                    if (!ownKeys<Record>().contains(key) && !written.contains(key)) {
                        written[key] = value;
                    }
                }
            }
        }
        return ostrakel::RecordCoding<JsonRecord>::decode(written);
    } catch (const ostrakel::Error&) {
        return std::nullopt;
    }
}

/// Spaces and tabs only: a name of line breaks is the user's and stays.
bool blankName(std::string_view name) {
    // An empty name counts as blank too, because the search then finds nothing.
    return name.find_first_not_of(" \t") == std::string_view::npos;
}

/// Replaces the first record of the same id in place, else puts the new one first.
template <class Record> bool upsert(std::vector<JsonRecord>& list, const Record& record) {
    const auto id = record.id.lowercaseText();
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const JsonRecord& r) { return r.matchId() == id; });
    // Encoded before the list changes: the stored record that `at` points to supplies the foreign
    // keys and is overwritten just below.
    const auto written = recordOf(record, at == list.end() ? nullptr : &*at);
    if (!written) {
        return false;
    }
    if (at == list.end()) {
        list.insert(list.begin(), *written);
    } else {
        *at = *written;
    }
    return true;
}

// Keeps the list order and leaves out records that do not decode, so the result can be shorter
// than the list and its positions must not be used as indexes into it.
template <class Record> std::vector<Record> readAll(const std::vector<JsonRecord>& list) {
    std::vector<Record> out;
    out.reserve(list.size());
    for (const auto& record : list) {
        if (auto typed = typedOf<Record>(record)) {
            out.push_back(std::move(*typed));
        }
    }
    return out;
}

// Works on the first record with this id and changes it only once both decoding and encoding have
// succeeded. False means nothing changed: the id is unlisted, or its record does not read or
// cannot be written.
template <class Record> bool flipFavorite(std::vector<JsonRecord>& list, const ostrakel::Uuid& id) {
    const auto key = id.lowercaseText();
    for (auto& record : list) {
        if (record.matchId() != key) {
            continue;
        }
        auto typed = typedOf<Record>(record);
        if (!typed) {
            return false;
        }
        typed->favorite = !typed->favorite;
        typed->updatedAt = ostrakel::Date::now();
        // The old record is passed along so that its foreign keys survive the flip.
        auto written = recordOf(*typed, &record);
        if (!written) {
            return false;
        }
        record = std::move(*written);
        return true;
    }
    return false;
}

std::string describe(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const ostrakel::Error*>(&error)) {
        return ours->what();
    }
    return error.what();
}

} // namespace

// As a QObject child this object is deleted by the base destructor of the store, after the store's
// own members are gone, so a destructor added here must not use store_.
SiteState::SiteState(Store& store) : QObject(&store), store_(store) {}

void SiteState::load(ostrakel::JSONFileStore& files) {
    using ostrakel::RecordSnapshot;
    // Sync, the map and the photos address a record by its id, so only its first copy may stay.
    const auto firstOfEachId = [](std::vector<JsonRecord>& list) {
        // insert reports false for an id already met, so ids A, B, A leave A, B. The result tells
        // whether anything was removed.
        std::set<std::string> ids;
        return std::erase_if(list, [&ids](const JsonRecord& r) {
                   return !ids.insert(r.matchId()).second;
               }) > 0;
    };
    // A list that cannot be loaded starts out empty.
    store_.sites_ = files.load<std::vector<JsonRecord>>(RecordSnapshot::sitesFile)
                        .value_or(std::vector<JsonRecord>{});
    store_.advanceLoadProgress(RecordSnapshot::sitesFile);
    firstOfEachId(store_.sites_);
    files.standIn(RecordSnapshot::sitesFile, store_.sites_);
    store_.centers_ = files.load<std::vector<JsonRecord>>(RecordSnapshot::centersFile)
                          .value_or(std::vector<JsonRecord>{});
    store_.advanceLoadProgress(RecordSnapshot::centersFile);
    if (firstOfEachId(store_.centers_)) {
        files.standIn(RecordSnapshot::centersFile, store_.centers_);
    }
}

// Decodes the whole list on each call; a caller that needs it more than once should hold on to the
// result.
std::vector<ostrakel::DiveSite> SiteState::sites() const {
    return readAll<ostrakel::DiveSite>(store_.sites_);
}

std::vector<ostrakel::DiveCenter> SiteState::centers() const {
    return readAll<ostrakel::DiveCenter>(store_.centers_);
}

void SiteState::upsertSite(const ostrakel::DiveSite& site) {
    if (!ostrakel::DiveSites::isValid(site)) {
        return;
    }
    auto copy = site;
    // The time and the fallback name go into a copy, so the caller's object keeps its old values.
    copy.updatedAt = ostrakel::Date::now();
    if (blankName(copy.name)) {
        copy.name = ostrakel::DiveSites::coordinateLabel(copy);
    }
    if (!upsert(store_.sites_, copy)) {
        return;
    }
    // Published before saving, so the change shows even when the save fails; only the success
    // message depends on persist.
    store_.publish(Store::Field::sites);
    if (store_.persist()) {
        store_.say(siteSavedText);
    }
}

// Follows the same steps as upsertSite, except that a blank name is replaced by the formatted
// coordinates.
void SiteState::upsertCenter(const ostrakel::DiveCenter& center) {
    if (!center.isValid()) {
        return;
    }
    auto copy = center;
    copy.updatedAt = ostrakel::Date::now();
    if (blankName(copy.name)) {
        copy.name = ostrakel::Geo::format(copy.latitude, copy.longitude);
    }
    if (!upsert(store_.centers_, copy)) {
        return;
    }
    store_.publish(Store::Field::centers);
    if (store_.persist()) {
        store_.say(centerSavedText);
    }
}

void SiteState::deleteSite(const ostrakel::DiveSite& site) {
    const auto id = site.id.lowercaseText();
    if (std::erase_if(store_.sites_, [&](const JsonRecord& r) { return r.matchId() == id; }) > 0) {
        store_.publish(Store::Field::sites);
    }
    // Saves and reports even when no record had this id.
    if (store_.persist()) {
        store_.say(siteDeletedText);
    }
    // Has to come after the erase: removeSitePhotos spares every id still in the list, so called
    // earlier it would keep this site's pictures.
    removeSitePhotos({site.id});
}

void SiteState::deleteCenter(const ostrakel::DiveCenter& center) {
    const auto id = center.id.lowercaseText();
    if (std::erase_if(store_.centers_, [&](const JsonRecord& r) { return r.matchId() == id; }) >
        0) {
        store_.publish(Store::Field::centers);
    }
    if (store_.persist()) {
        store_.say(centerDeletedText);
    }
}

// Flips the value in the stored record, not the one in the object passed in, so an outdated copy
// held by a view does no harm. Only the id is used, and no message is said.
void SiteState::toggleFavorite(const ostrakel::DiveSite& site) {
    if (flipFavorite<ostrakel::DiveSite>(store_.sites_, site.id)) {
        store_.publish(Store::Field::sites);
        store_.persist();
    }
}

void SiteState::toggleFavorite(const ostrakel::DiveCenter& center) {
    if (flipFavorite<ostrakel::DiveCenter>(store_.centers_, center.id)) {
        store_.publish(Store::Field::centers);
        store_.persist();
    }
}

// Merges on typed sites, then rebuilds the raw list from the result: listed sites take their old
// record, new ones are encoded, and unreadable records follow at the end. Returns the number added
// even when the save fails, as the list in memory already holds them.
std::int64_t SiteState::mergeSites(const std::vector<ostrakel::DiveSite>& add, int text,
                                   bool withSkipped, std::vector<Said> why) {
    const auto listed = sites();
    const auto merged = ostrakel::DiveSites::merge(listed, add);
    // Listed sites keep their stored records as they are; records that do not read as sites
    // stay after them, so that nothing stored is lost.
    std::map<std::string, const JsonRecord*> stored;
    std::set<std::string> readable;
    for (const auto& site : listed) {
        readable.insert(site.id.lowercaseText());
    }
    for (const auto& record : store_.sites_) {
        // These pointers lead into store_.sites_, which must stay unchanged until `next` is
        // complete. For a repeated id, emplace keeps the first record.
        stored.emplace(record.matchId(), &record);
    }
    std::vector<JsonRecord> next;
    // Room for the merged sites plus the records that do not read. With 10 stored, 8 of them
    // readable, and 11 after the merge, that is 11 + 10 - 8 = 13. The subtraction cannot go below
    // zero, since `listed` is drawn from the stored records.
    next.reserve(merged.sites.size() + store_.sites_.size() - listed.size());
    std::int64_t unwritable = 0;
    for (const auto& site : merged.sites) {
        const auto at = stored.find(site.id.lowercaseText());
        // The stored record is reused only when it reads as a site. A new site that shares its id
        // with an unreadable record is encoded from its own data instead.
        if (at != stored.end() && readable.contains(at->first)) {
            next.push_back(*at->second);
        } else if (auto written = recordOf(site)) {
            next.push_back(std::move(*written));
        } else {
            // Only a newly added site can get here, since listed ones reuse their record; that is
            // why this count can be taken off merged.added below.
            ++unwritable;
        }
    }
    // Ids already in the new list, so that an unreadable record is not appended under an id that a
    // merged site has taken.
    std::set<std::string> placed;
    for (const auto& record : next) {
        placed.insert(record.matchId());
    }
    for (const auto& record : store_.sites_) {
        if (!readable.contains(record.matchId()) && !placed.contains(record.matchId())) {
            next.push_back(record);
        }
    }
    store_.sites_ = std::move(next);
    store_.publish(Store::Field::sites);
    // With 5 sites merged in and 1 that could not be encoded, 4 are reported as added and the
    // dropped count grows by 1.
    const auto added = merged.added - unwritable;
    if (!store_.persist()) {
        return added;
    }
    Said message = withSkipped ? Said::text(text, added, merged.skipped) : Said::text(text, added);
    std::vector<Said> parts{std::move(message)};
    if (const auto dropped = merged.dropped + unwritable; dropped > 0) {
        parts.push_back(Said::text(droppedText, dropped));
    }
    for (auto& reason : why) {
        parts.push_back(std::move(reason));
    }
    // A single part is said as it is; several are joined into one notice, so the counts and the
    // reasons arrive together.
    store_.say(parts.size() == 1 ? std::move(parts.front()) : Said::joined(std::move(parts), " "));
    return added;
}

void SiteState::importSitesFromLog() {
    const auto fresh = ostrakel::DiveSites::fromLogCounted(store_.diveLog().logEntries(), sites());
    // A dive that gave no site says why: a site stands at a position, and one is made once.
    std::vector<Said> why;
    if (fresh.unplaced > 0) {
        why.push_back(Said::text(logUnplacedText, fresh.unplaced));
    }
    if (fresh.listed > 0) {
        why.push_back(Said::text(logListedText, fresh.listed));
    }
    // The reasons gathered above are said after the count, and only if the save succeeds.
    mergeSites(fresh.sites, logSitesText, false, std::move(why));
}

std::int64_t SiteState::addPublicSites(const std::vector<ostrakel::DiveSite>& found) {
    return mergeSites(found, foundAddedText, false);
}

std::int64_t SiteState::addPublicCenters(const std::vector<ostrakel::DiveCenter>& found) {
    // Grows with each centre accepted below, so repeats within `found` are caught as well. Stored
    // centres that do not read are not part of the comparison.
    auto listed = centers();
    std::int64_t count = 0;
    for (const auto& center : found) {
        if (!center.isValid()) {
            continue;
        }
        const auto name = ostrakel::lowerCased(center.name);
        const bool duplicate =
            std::any_of(listed.begin(), listed.end(), [&](const ostrakel::DiveCenter& other) {
                // The same id is enough by itself; otherwise both position and name must agree.
                // "Blue Reef" and "blue reef" 40 m apart are one centre, while at 60 m, or under
                // different names at one spot, they are two.
                return other.id == center.id ||
                       (ostrakel::Geo::distanceKm(center.latitude, center.longitude, other.latitude,
                                                  other.longitude) <= sameCenterKm &&
                        ostrakel::lowerCased(other.name) == name);
            });
        if (duplicate) {
            continue;
        }
        auto written = recordOf(center);
        if (!written) {
            continue;
        }
        // Each one goes to the very front, so A then B in `found` end up as B, A. The order of
        // `listed` does not matter, as it only serves the comparison.
        store_.centers_.insert(store_.centers_.begin(), std::move(*written));
        listed.push_back(center);
        ++count;
    }
    if (count > 0) {
        store_.publish(Store::Field::centers);
        if (store_.persist()) {
            store_.say(foundAddedText, count);
        }
    }
    return count;
}

void SiteState::importSites(const std::filesystem::path& file, std::function<void()> done) {
    // Carries the outcome from the worker to the main thread: a failure text, or the parsed sites,
    // or neither when the file is in no known format.
    struct Read {
        std::optional<std::string> failure;
        std::optional<std::vector<ostrakel::DiveSite>> sites;
    };
    auto read = std::make_shared<Read>();
    // The worker gets only the shared result and the path; this object is touched again on the
    // main thread alone, and only if it still exists by then.
    QPointer<SiteState> self(this);
    store_.inBackground(
        [read, file] {
            try {
                const auto bytes =
                    ostrakel::AtomicFile::read(file, ostrakel::DiveSites::maxFileBytes);
                if (!bytes) {
                    // With no bytes and no exception there is no error text, so the file's name is
                    // shown instead.
                    read->failure = file.filename().string();
                    return;
                }
                read->sites = ostrakel::DiveSites::parse(*bytes);
            } catch (const std::exception& error) {
                read->failure = describe(error);
            }
        },
        [self, read, done = std::move(done)](std::exception_ptr) {
            // The exception argument goes unread because the work stores standard exceptions in
            // `failure` itself. `done` is called after a failed import too.
            if (self) {
                if (read->failure) {
                    self->store_.say(fileUnreadableText, *read->failure);
                } else if (!read->sites) {
                    self->store_.say(fileNotSitesText);
                } else {
                    // Merges into the list as it is now, so changes made while the file was being
                    // read are kept.
                    self->mergeSites(*read->sites, fileImportedText, true);
                }
            }
            if (done) {
                done();
            }
        });
}

void SiteState::exportSites(const std::filesystem::path& file) {
    // Holds only the records that read as sites; the count in the message comes from this same
    // list, so it matches what was written.
    const auto list = sites();
    try {
        ostrakel::AtomicFile::write(file, ostrakel::DiveSites::exportJSON(list));
    } catch (const std::exception& error) {
        store_.say(saveFailedText, describe(error));
        return;
    }
    store_.say(exportedText, static_cast<std::int64_t>(list.size()));
}

void SiteState::applySite(const ostrakel::DiveSite& site, ostrakel::DiveSites::ApplyOptions options,
                          bool asNewPlan) {
    // Taken before setTech replaces the plan, as this is what the undo goes back to.
    const ostrakel::PlanInput before = store_.tech();
    ostrakel::PlanInput start = before;
    if (asNewPlan) {
        start = ostrakel::PlanInput::sampleTech();
        start.name = ostrakel::I18n::text(newPlanNameText);
    }
    auto plan = ostrakel::DiveSites::applied(site, start, options);
    const auto name = plan.name;
    // Stays empty for a plan without levels, which the message then shows as a dash. Levels at 21,
    // 60 and 45 m give 60. Both this and the name are read here because the plan is moved away
    // below.
    std::optional<double> deepest;
    for (const auto& level : plan.levels) {
        if (!deepest || level.depthM > *deepest) {
            deepest = level.depthM;
        }
    }
    store_.setTech(std::move(plan));
    if (asNewPlan) {
        store_.plans().markTemplate();
    }
    // Must come before sayWithUndo, which asks the plans whether an undo would change anything and
    // offers the button only then.
    store_.plans().setPlanBeforeChange(before);
    // The depth in the diver's units of the moment, as every other depth on screen.
    const Said depth = deepest ? Said::measure(*deepest, ostrakel::UnitQuantity::depth, 0)
                               : Said::asGiven("\u2014");
    store_.sayWithUndo(options.environment ? Said::text(appliedWithDepthText, name, depth)
                                           : Said::text(appliedText, name));
}

// Counts the site photo store only; photos in the trip book and map pictures do not enter into it.
std::size_t SiteState::photoCount() {
    return store_.trips().sitePhotos().all().size();
}

// Compares totals, so removing seven photos in one operation raises the version by one and emits
// one signal.
void SiteState::notePhotoCount(std::size_t before) {
    if (photoCount() != before) {
        ++sitePhotosVersion_;
        emit sitePhotosChanged();
    }
}

void SiteState::removeSitePhotos(const std::set<ostrakel::Uuid>& asked) {
    // A site still listed keeps its pictures: a pull may delete a site and bring it back.
    std::set<ostrakel::Uuid> ids = asked;
    // Walks the raw records rather than sites(), so a listed site that does not read in this build
    // keeps its pictures too.
    for (const auto& record : store_.sites_) {
        if (const auto id = ostrakel::Uuid::parse(record.id())) {
            ids.erase(*id);
        }
    }
    if (ids.empty()) {
        return;
    }
    // Has to be taken before the first removal, or notePhotoCount would see no difference.
    const auto before = photoCount();
    store_.trips().sitePhotos().removeSites(ids);
    std::set<std::string> owners;
    for (const auto& id : ids) {
        owners.insert(id.lowercaseText());
    }
    store_.trips().tripBook().removeOwners(ostrakel::PhotoOwnerKind::site, owners);
    // The saved map pictures belong to the site as much as its photos do.
    auto& maps = store_.siteMaps().model();
    for (const auto& id : ids) {
        maps.remove(id);
    }
    notePhotoCount(before);
}

void SiteState::pruneSitePhotos() {
    const auto before = photoCount();
    std::set<ostrakel::Uuid> keeping;
    // Raw records again: a site whose record does not read still counts as listed and keeps its
    // photos.
    for (const auto& record : store_.sites_) {
        if (const auto id = ostrakel::Uuid::parse(record.id())) {
            keeping.insert(*id);
        }
    }
    store_.trips().sitePhotos().prune(keeping);
    // Site by site rather than the store's prune, which keeps everything for an empty list: with
    // no site left (another account's data), every picture goes.
    auto& maps = store_.siteMaps().model();
    // The ids are collected first and removed afterwards, so the pictures are not changed while
    // they are being walked. The set also takes care of sites with several pictures, each of which
    // is then removed once.
    std::set<ostrakel::Uuid> gone;
    for (const auto& picture : maps.maps().snapshots().all()) {
        if (!keeping.contains(picture.siteID)) {
            gone.insert(picture.siteID);
        }
    }
    for (const auto& id : gone) {
        maps.remove(id);
    }
    notePhotoCount(before);
}

} // namespace trevanor
