// One sync of the state's records with the account server, the synced lists as sync items,
// and the automatic sync's wiring.
#include "trevanor/state/store_sync.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_scans.hpp"
#include "trevanor/state/store_trips.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_bases.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_conflict_file.hpp"
#include "ostrakel/sync/sync_extras.hpp"
#include "ostrakel/sync/sync_hold.hpp"
#include "ostrakel/sync/sync_reconcile.hpp"
#include "ostrakel/sync/sync_snapshot.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <iterator>

namespace trevanor {

namespace {
using Field = Store::Field;
}

using ostrakel::SyncItem;

namespace {

// These ids go to Said::text or I18n::text with their arguments. The synced text takes four
// numbers in the order sent, received, deleted, skipped; the failed text takes the failure, the
// held text the number of conflicts, and the damaged text the copy of the conflict file.
constexpr int syncedText = 715;
constexpr int failedText = 717;
constexpr int signedOutText = 718;
constexpr int heldText = 19420;
constexpr int damagedText = 19421;
// The name under which the storage is asked whether plan deletions are uncertain, and under which
// that mark is cleared after a good run. Both calls must use the same name, or the mark would stay
// and each run would pull from the start.
constexpr std::string_view roadPlansFile = "plans.json";

std::int64_t nowMs() {
    return ostrakel::AutoSyncPolicy::nowMs(std::chrono::system_clock::now());
}

/// A deletion, or a record the server sent without its body.
bool removes(const SyncItem& item) {
    // applyPulled takes its erase branch for both cases, so the code after that branch can
    // dereference the item's data without another check.
    return item.deleted || !item.data;
}

/// Newest first: numeric dates by value, texts (ISO dates sort as text) after them.
struct LogOrder {
    using Key = std::tuple<int, double, std::string>;
    // The first member is a rank: 0 for a numeric date, 1 for a text date, 2 for a record with no
    // usable date. The slot a rank doesn't use stays at 0 or empty, so it compares equal within
    // that rank.
    static Key key(const ostrakel::JsonRecord& record) {
        const nlohmann::json json = record.json();
        if (json.is_object()) {
            if (const auto found = json.find("date"); found != json.end()) {
                if (found->is_number()) {
                    return {0, found->get<double>(), {}};
                }
                if (found->is_string()) {
                    return {1, 0, found->get<std::string>()};
                }
            }
        }
        return {2, 0, {}};
    }
    // Ranks ascend while values within a rank descend. Numeric dates 200 and 100 come out as 200,
    // 100; then the texts "2024-05-01" and "2024-04-30" in that order; then the undated records.
    // Equal keys compare false both ways, so the stable sort keeps their present order.
    bool operator()(const Key& ka, const Key& kb) const {
        if (std::get<0>(ka) != std::get<0>(kb)) {
            return std::get<0>(ka) < std::get<0>(kb);
        }
        if (std::get<1>(ka) != std::get<1>(kb)) {
            return std::get<1>(ka) > std::get<1>(kb);
        }
        return std::get<2>(ka) > std::get<2>(kb);
    }
};

/// Replaces the record `same` finds, else puts `record` first or last.
template <class T, class Same> void place(std::vector<T>& list, T record, Same same, bool atEnd) {
    // A record that is found is overwritten where it stands, so an update doesn't move it; atEnd
    // matters only for a new one. The test must not read from the object the caller moved into the
    // record parameter, because that move happens before the search.
    const auto found = std::find_if(list.begin(), list.end(), same);
    if (found != list.end()) {
        *found = std::move(record);
    } else if (atEnd) {
        list.push_back(std::move(record));
    } else {
        list.insert(list.begin(), std::move(record));
    }
}

} // namespace

/// What one run carries from one step to the next.
struct StoreSync::SyncRun {
    // A quiet run still sets the sync status but says nothing to the user. The automatic driver
    // starts its runs this way.
    bool quiet = false;
    // The local clock in milliseconds plus the configured skew, taken once at the start. The
    // reconcile step uses it directly, and the push stamp is derived from it.
    std::int64_t stamp = 0;
    // Read once at the start. When set, the run pulls from 0, writes the lists at its end even if
    // nothing was sent, and clears the storage's mark only after that write and the account update
    // succeeded.
    bool plansUncertain = false;
    /// The pull cursor this run pulled from.
    std::int64_t since = 0;
    ostrakel::SyncAccount account;
    // What the push plan compares the local records with. It begins as the account's saved hashes
    // passed through tripHashesForPush, and moves forward over the accepted server versions after
    // the pull. The account's own table isn't changed until syncFinished.
    ostrakel::SyncEngine::HashTable pushHashes;
    ostrakel::SyncEngine::Plan plan;
    ostrakel::PushResult pushed;
    ostrakel::PullResult pulled;
    /// What the pull and the push applied.
    PulledCounts counts;
    /// The highest stamp seen or sent by this run.
    std::int64_t highest = 0;
};

// --- Automatic sync --------------------------------------------------------------------------

ostrakel::AutoSyncDriver& StoreSync::autoSync() {
    // The driver is built on first use and kept. Its operations call back into this object, and
    // syncNow itself calls autoSync(), so the driver and the run logic depend on each other only
    // through these four functions.
    if (!autoSync_) {
        QPointer<Store> self(&store_);
        auto scheduler = [self](std::int64_t delayMs,
                                std::function<void()> fire) -> std::function<void()> {
            // With the store gone there is no parent for a timer, so nothing is scheduled and the
            // returned cancel function does nothing.
            if (!self) {
                return [] {};
            }
            // The store is the timer's parent: destroying the store destroys a pending timer too,
            // and its callback can't fire into a dead object.
            auto* timer = new QTimer(self.data());
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
                // deleteLater only queues the deletion, so the timer and the callback it holds
                // stay alive while fire() runs, even though the deletion is asked for first.
                timer->deleteLater();
                fire();
            });
            // QTimer takes an int, so the 64-bit delay is clamped before the cast. A delay of -5
            // becomes 0 and fires on the next turn of the event loop; anything above 2147483647
            // ms, nearly 25 days, is cut to that value.
            timer->start(static_cast<int>(std::clamp<std::int64_t>(delayMs, 0, INT_MAX)));
            // The cancel function may be called after the timer has fired and been deleted. The
            // QPointer is null by then, so a late cancel does nothing instead of touching freed
            // memory.
            QPointer<QTimer> armed(timer);
            return [armed] {
                if (armed) {
                    armed->stop();
                    armed->deleteLater();
                }
            };
        };
        autoSync_ = std::make_unique<ostrakel::AutoSyncDriver>(
            ostrakel::AutoSyncDriver::Operations{
                .allowed = [this] { return autoSyncAllowed(); },
                .busy = [this] { return syncBusy_; },
                .hasLocalChanges = [this] { return hasUnsyncedChanges(); },
                .run = [this] { syncNow(true); }},
            std::move(scheduler));
    }
    return *autoSync_;
}

bool StoreSync::autoSyncAllowed() const {
    // The environment variable stops automatic runs only: syncNow checks isolated_ but not the
    // variable, so a sync asked for by hand still goes ahead.
    if (store_.isolated_ || store_.env_.value("TREVANOR_NO_SYNC")) {
        return false;
    }
    const auto account = store_.sync_->account();
    // While the user still has to decide about the previous account's records, automatic runs stay
    // off. Otherwise each would reach syncNow and bring up the switch prompt.
    return account.isSignedIn() && account.syncOnLaunch && !account.pendingSwitchDecision;
}

void StoreSync::watchSyncedData() {
    loadSyncTables();
    // The old connection is cut before a new one is made, so calling this again doesn't leave two
    // watchers that report each change twice. For a read-only store it also means that no watcher
    // remains.
    QObject::disconnect(autoSyncWatch_);
    if (store_.readOnly_) {
        return; // what a sync pulls could not be kept
    }
    // Cave profiles are synced but not watched: their edits reach the server with the next sync.
    autoSyncWatch_ = QObject::connect(&store_, &Store::changed, &store_, [this](Field field) {
        switch (field) {
        case Field::saved:
        case Field::equipment:
        case Field::log:
        case Field::diveProfiles:
        case Field::certifications:
        case Field::sites:
        case Field::centers:
        case Field::profile:
        case Field::insurance:
        case Field::trips:
            // The lists that applyPulled changes are published through the same signal and arrive
            // here too. That is why the driver's applying flag is raised around those calls: it
            // marks the change as coming from a sync and not from the user.
            autoSync().localChange();
            break;
        case Field::tripPhotos:
            // Also told of usage and quota figures, which are no local change.
            notePhotoRecords();
            break;
        default:
            break;
        }
    });
}

void StoreSync::appBecameActive() {
    if (store_.readOnly_) {
        return;
    }
    autoSync().foreground();
    // The import waits for the next turn of the event loop, so activation returns first. With the
    // store as context object, the call is dropped if the store is destroyed before then.
    QTimer::singleShot(0, &store_, [this] { store_.garmin_->autoImport(false); });
}

bool StoreSync::hasUnsyncedChanges() {
    loadSyncTables();
    std::vector<SyncItem> local;
    try {
        // The extras are merged into the snapshot as in a real run. Comparing the bare snapshot
        // could report differences in members that are only kept in the extras.
        local = ostrakel::SyncExtras::apply(syncExtras_, localSnapshot());
    } catch (...) {
        // A snapshot that can't be built counts as a change. The run that follows builds the same
        // snapshot and reports the failure through syncFailed, whereas false would hide it.
        return true;
    }
    const auto hashes = tripHashesForPush(store_.sync_->account().hashes);
    // Only whether toPush is empty matters here, so the stamp can be 0 and the plan is thrown
    // away. Hashes and retained keys are made as in syncPulled, so that both judge a record alike.
    return !ostrakel::SyncEngine::plan(local, hashes, 0, retainedSyncKeys(hashes)).toPush.empty();
}

void StoreSync::setSyncConflicts(std::vector<ostrakel::SyncRecordConflict> conflicts) {
    loadSyncTables();
    // After a damaged conflict file the empty list is not a no-op: it must still be written, since
    // the file on disk says nothing reliable until then.
    if (conflicts.empty() && syncConflicts_.empty() && !conflictsDamaged_) {
        return; // the file already says nothing is held; the badges stay as they are
    }
    // Written before anything relies on the hold: a conflict only in memory would be pushed
    // over at the next start.
    ostrakel::SyncConflictFile::save(*store_.storage_, conflicts, syncBases_);
    syncConflicts_ = std::move(conflicts);
    // An id put off for later is dropped once its conflict is gone. Left in the set, it would hide
    // a new conflict that comes back under the same id.
    std::erase_if(laterIds_, [this](const std::string& id) {
        return std::none_of(syncConflicts_.begin(), syncConflicts_.end(),
                            [&](const auto& c) { return c.id() == id; });
    });
    store_.publish(Field::syncConflicts);
}

std::vector<ostrakel::SyncRecordConflict> StoreSync::waitingConflicts() const {
    std::vector<ostrakel::SyncRecordConflict> out;
    for (const auto& conflict : syncConflicts_) {
        if (!laterIds_.contains(conflict.id())) {
            out.push_back(conflict);
        }
    }
    const auto first =
        std::find_if(out.begin(), out.end(), [this](const auto& c) { return c.id() == firstId_; });
    // Moves the conflict the user opened to the front and keeps the others in order: with A, B, C
    // and firstId_ naming B, the range up to just after B is rotated, giving B, A, C. If no id
    // matches, first is the end and the rotation changes nothing; an empty list is fine too.
    std::rotate(out.begin(), first, first == out.end() ? first : std::next(first));
    return out;
}

void StoreSync::holdForLater(const ostrakel::SyncRecordConflict& conflict) {
    // This affects only what waitingConflicts returns. The conflict stays in syncConflicts_, so
    // its record is still held back from the push and still holds the pull cursor back.
    laterIds_.insert(conflict.id());
    store_.publish(Field::syncConflicts);
}

void StoreSync::reviewConflicts() {
    laterIds_.clear();
    store_.publish(Field::syncConflicts);
}

bool StoreSync::reviewConflict(std::string_view collection, std::string_view id) {
    const auto wanted = ostrakel::SyncHold::key(collection, id);
    const auto found =
        std::find_if(syncConflicts_.begin(), syncConflicts_.end(), [&](const auto& c) {
            return ostrakel::SyncHold::key(c.collection, c.itemId) == wanted;
        });
    if (found == syncConflicts_.end()) {
        return false;
    }
    // Asking for a record by name overrides an earlier decision to leave it for later, and puts it
    // first in the waiting list. When no conflict matches, the method has returned before changing
    // or publishing anything.
    firstId_ = found->id();
    laterIds_.erase(firstId_);
    store_.publish(Field::syncConflicts);
    return true;
}

bool StoreSync::heldInConflict(std::string_view collection, std::string_view id) const {
    const auto wanted = ostrakel::SyncHold::key(collection, id);
    return std::any_of(syncConflicts_.begin(), syncConflicts_.end(), [&](const auto& c) {
        return ostrakel::SyncHold::key(c.collection, c.itemId) == wanted;
    });
}

std::string StoreSync::heldLine() const {
    if (syncConflicts_.empty()) {
        return {};
    }
    return ostrakel::I18n::text(heldText, static_cast<std::int64_t>(syncConflicts_.size()));
}

void StoreSync::loadSyncTables() {
    if (!syncTablesLoaded_) {
        // Set before the loading starts, so the tables are read once. Later calls must not read
        // them again, because that would replace newer values in memory with those on disk.
        syncTablesLoaded_ = true;
        syncBases_ = ostrakel::SyncBases::load(*store_.storage_);
        syncExtras_ = ostrakel::SyncExtras::load(*store_.storage_);
        auto held = ostrakel::SyncConflictFile::load(*store_.storage_);
        syncConflicts_ = std::move(held.conflicts);
        for (auto& [key, base] : held.bases) {
            // Bases saved with the conflicts only fill gaps. A key already present in the base
            // table keeps its value, as try_emplace doesn't overwrite.
            syncBases_.try_emplace(key, std::move(base));
        }
        if (held.damaged) {
            // What the file held is unknown: the next sync pulls every record again, and the
            // pull finds each record changed on both sides again before anything is pushed.
            conflictsDamaged_ = true;
            try {
                if (store_.sync_) {
                    // The reset cursor is persisted as well, so the full pull still happens if the
                    // app is closed before the next sync. If this fails, conflictsDamaged_ alone
                    // makes the run pull from 0.
                    store_.sync_->updatePersisted(
                        [](ostrakel::SyncAccount& account) { account.lastServerTime = 0; });
                }
            } catch (...) {
                // Still pulled from the start by this session; the file stays aside.
            }
            const Said damaged = Said::text(damagedText, held.copy);
            syncStatus_ = damaged;
            store_.say(damaged);
        }
    }
}

// --- The synced lists as sync items ----------------------------------------------------------

std::vector<SyncItem> StoreSync::localSnapshot() const {
    auto items = ostrakel::SyncSnapshot::items(store_.snapshot());
    // Trips and their related records live in the trip book and not in the store's snapshot, so
    // they are added here. Building the list can throw, and each caller decides what a failure
    // means for it.
    for (auto& item : store_.trips().tripBook_->syncItems()) {
        items.push_back(std::move(item));
    }
    return items;
}

StoreSync::PulledCounts StoreSync::applyPulled(const std::vector<SyncItem>& items) {
    PulledCounts counts;
    // Items are applied to the lists in memory, and writing those lists to disk is the caller's
    // part. A deletion is counted only if something was removed, and acceptedItems holds records
    // that were stored, not deletions. An item with data but an unknown collection counts as
    // skipped.
    if (items.empty()) {
        return counts; // nothing changed: no list is told to redraw
    }
    std::set<Field> touched;
    bool profilePulled = false;
    // Their photos go once every item is applied, whether or not the record was here.
    std::set<std::string> deletedDives;
    std::set<std::string> deletedSites;
    // Written back once at the end: one change hook for the whole pull, not one per plan.
    std::optional<std::vector<ostrakel::PlanInput>> plans;
    auto savedPlans = [&]() -> std::vector<ostrakel::PlanInput>& {
        if (!plans) {
            // Copied from the store on first use, so a later plan in the same pull sees the effect
            // of earlier ones. A pull without plans leaves the optional empty, and setSaved isn't
            // called.
            plans = store_.saved_;
        }
        return *plans;
    };
    for (const auto& pulled : items) {
        // The lists are compared by lowercase id, so the server's id is brought to that form
        // first. An id that differs only in case would otherwise be added as a second record.
        const std::string id = ostrakel::lowerCased(pulled.id);
        const std::string& collection = pulled.collection;
        // The trip book gets the first look. A result means the item was its to handle, whatever
        // came of it, and the loop moves on; an empty result sends the item to the store's own
        // lists below.
        if (const auto applied = store_.trips().tripBook_->apply(pulled)) {
            switch (*applied) {
            case ostrakel::TripBook::Applied::received:
                ++counts.received;
                counts.acceptedItems.insert(pulled);
                break;
            case ostrakel::TripBook::Applied::deleted:
                ++counts.deleted;
                break;
            case ostrakel::TripBook::Applied::skipped:
                ++counts.skipped;
                break;
            case ostrakel::TripBook::Applied::notApplied:
                break;
            }
            continue;
        }
        auto eraseJson = [&](std::vector<ostrakel::JsonRecord>& list, Field field) {
            if (std::erase_if(list, [&](const auto& r) { return r.matchId() == id; }) > 0) {
                ++counts.deleted;
                touched.insert(field);
            }
        };
        if (removes(pulled)) {
            if (collection == "plans") {
                if (std::erase_if(savedPlans(),
                                  [&](const auto& p) { return p.id.lowercaseText() == id; }) > 0) {
                    ++counts.deleted;
                }
            } else if (collection == "equipment") {
                if (std::erase_if(store_.equipment_,
                                  [&](const auto& k) { return k.id.lowercaseText() == id; }) > 0) {
                    ++counts.deleted;
                    touched.insert(Field::equipment);
                }
            } else if (collection == "log") {
                eraseJson(store_.log_, Field::log);
                deletedDives.insert(id);
            } else if (collection == "sites") {
                eraseJson(store_.sites_, Field::sites);
                deletedSites.insert(id);
            } else if (collection == "centers") {
                eraseJson(store_.centers_, Field::centers);
            } else if (collection == "diveprofiles") {
                eraseJson(store_.diveProfiles_, Field::diveProfiles);
            } else if (collection == "certifications") {
                // The scan is removed by id, even if the record itself is no longer in the list.
                // The same holds for insurance below.
                store_.scans().removeScanOf(collection, id);
                eraseJson(store_.certifications_, Field::certifications);
            } else if (collection == "insurance") {
                store_.scans().removeScanOf(collection, id);
                if (std::erase_if(store_.insurance_,
                                  [&](const auto& p) { return p.id.lowercaseText() == id; }) > 0) {
                    ++counts.deleted;
                    touched.insert(Field::insurance);
                }
            } else if (collection == "caveprofiles") {
                if (std::erase_if(store_.vizuProfiles_, [&](const auto& p) {
                        return ostrakel::lowerCased(p.id) == id;
                    }) > 0) {
                    ++counts.deleted;
                    touched.insert(Field::vizuProfiles);
                }
            } else if (collection == "profile") {
                // There is one profile and no list to erase from, so a deletion puts a default one
                // in its place. profilePulled stays false, so defaultsPulled isn't called for an
                // emptied profile.
                store_.profile_ = ostrakel::DiverProfile();
                ++counts.deleted;
                touched.insert(Field::profile);
            }
            continue;
        }

        bool placed = false;
        try {
            const nlohmann::json data = ostrakel::toJson(*pulled.data);
            auto jsonRecord = [&](std::vector<ostrakel::JsonRecord>& list, Field field,
                                  bool atEnd) {
                auto record = ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(data);
                // The id inside the data must match the item's own id. If it didn't, place would
                // search for one record and store another under it, so the item is refused and
                // counted as skipped.
                if (record.matchId() != id) {
                    return false;
                }
                place(
                    list, std::move(record), [&](const auto& r) { return r.matchId() == id; },
                    atEnd);
                touched.insert(field);
                return true;
            };
            if (collection == "plans") {
                auto plan = ostrakel::planInputFromJson(data, ostrakel::DateCoding::sync);
                // The plan is brought to its storage form before it is tested, so isStorable
                // judges what would really be saved.
                plan = ostrakel::VizuAtlasRoutes::forStorage(plan);
                if (ostrakel::isStorable(plan)) {
                    // Copied out before the plan is moved into place, because the comparison
                    // captures by reference and runs after the move. The equipment branch does the
                    // same.
                    const auto uuid = plan.id;
                    place(
                        savedPlans(), std::move(plan), [&](const auto& p) { return p.id == uuid; },
                        false);
                    placed = true;
                }
            } else if (collection == "equipment") {
                auto kit = ostrakel::equipmentKitFromJson(data);
                if (kit.id.lowercaseText() == id) {
                    const auto uuid = kit.id;
                    place(
                        store_.equipment_, std::move(kit),
                        [&](const auto& k) { return k.id == uuid; }, false);
                    touched.insert(Field::equipment);
                    placed = true;
                }
            } else if (collection == "log") {
                placed = jsonRecord(store_.log_, Field::log, false);
            } else if (collection == "sites") {
                placed = jsonRecord(store_.sites_, Field::sites, false);
            } else if (collection == "centers") {
                placed = jsonRecord(store_.centers_, Field::centers, false);
            } else if (collection == "certifications") {
                placed = store_.scans().placePulledCard(data, id);
                if (placed) {
                    touched.insert(Field::certifications);
                }
            } else if (collection == "diveprofiles") {
                // New dive profiles and cave profiles go to the end of their lists; the other
                // kinds handled by place go to the front.
                placed = jsonRecord(store_.diveProfiles_, Field::diveProfiles, true);
            } else if (collection == "insurance") {
                auto policy = ostrakel::insurancePolicyFromJson(data, ostrakel::DateCoding::sync);
                if (policy.id.lowercaseText() == id &&
                    store_.scans().placePulledPolicy(std::move(policy))) {
                    touched.insert(Field::insurance);
                    placed = true;
                }
            } else if (collection == "caveprofiles") {
                auto cave = ostrakel::RecordCoding<ostrakel::VizuProfile>::decode(data);
                if (!cave.validationError() && ostrakel::lowerCased(cave.id) == id) {
                    place(
                        store_.vizuProfiles_, std::move(cave),
                        [&](const auto& p) { return ostrakel::lowerCased(p.id) == id; }, true);
                    touched.insert(Field::vizuProfiles);
                    placed = true;
                }
            } else if (collection == "profile") {
                auto profile = ostrakel::diverProfileFromJson(data, ostrakel::DateCoding::sync);
                if (profile.isValid()) {
                    store_.profile_ = std::move(profile);
                    touched.insert(Field::profile);
                    profilePulled = true;
                    placed = true;
                }
            }
        } catch (const ostrakel::Error&) {
            // Data that can't be decoded costs only its own item, which is counted as skipped, and
            // the loop goes on. Other exception types leave the method and fail the whole run.
            placed = false;
        } catch (const nlohmann::json::exception&) {
            placed = false;
        }
        if (placed) {
            ++counts.received;
            counts.acceptedItems.insert(pulled);
        } else {
            ++counts.skipped;
        }
    }
    if (plans) {
        store_.plans().setSaved(std::move(*plans));
    }
    store_.diveLog().countDuplicates();
    // New dives were put at the front whatever their date, so the log is sorted again. This
    // happens for each pull with items, which is why the log is then published even if no dive was
    // touched.
    ostrakel::stableSortByKey(store_.log_, LogOrder::key, LogOrder{});
    touched.insert(Field::log);
    // Published after the loop and from a set, so ten pulled sites cause one redraw instead of
    // ten, and listeners see the lists with the whole pull applied.
    for (const Field field : touched) {
        store_.publish(field);
    }
    if (profilePulled) {
        store_.account_->defaultsPulled();
    }
    if (touched.contains(Field::certifications)) {
        store_.proposal().certLimitsChanged();
    }
    store_.trips().tripBook_->removeOwners(ostrakel::PhotoOwnerKind::dive, deletedDives);
    // Ids of another form may still own trip book photos.
    store_.trips().tripBook_->removeOwners(ostrakel::PhotoOwnerKind::site, deletedSites);
    std::set<ostrakel::Uuid> deletedSiteIds;
    for (const auto& id : deletedSites) {
        // The site state takes parsed ids only. Ids that don't parse are left out here; the trip
        // book call above was given them as plain texts.
        if (const auto uuid = ostrakel::Uuid::parse(id)) {
            deletedSiteIds.insert(*uuid);
        }
    }
    store_.siteState_->removeSitePhotos(deletedSiteIds);
    return counts;
}

// --- One sync --------------------------------------------------------------------------------

void StoreSync::syncNow(bool quiet) {
    // A run goes from here through a background pull to syncPulled, a background push to
    // syncPushed, then the scan and trip files, and ends in syncFinished. An error at any of these
    // steps goes to syncFailed instead, and both ends pass through syncEnded.
    if (store_.isolated_) {
        return;
    }
    // Shared between the background work and the completion callbacks, which run after this method
    // has returned; the last of them to go frees it.
    auto run = std::make_shared<SyncRun>();
    run->quiet = quiet;
    run->account = store_.sync_->account();
    // The user first decides what becomes of the previous account's records.
    if (run->account.pendingSwitchDecision) {
        store_.account_->showSwitchPrompt();
        return;
    }
    if (!run->account.isSignedIn()) {
        if (!quiet) {
            store_.say(signedOutText);
        }
        return;
    }
    if (syncBusy_) {
        return;
    }
    // From here on each way out must reach syncEnded. A return that skipped it would leave the
    // flag set, and later calls would turn back at the check above.
    syncBusy_ = true;
    store_.publish(Field::syncBusy);
    autoSync().started();
    loadSyncTables();

    run->stamp = nowMs() + store_.timing_.clockSkew.count();
    run->plansUncertain = store_.storage_->deletionUncertain(roadPlansFile);
    run->pushHashes = tripHashesForPush(run->account.hashes);
    try {
        (void)ostrakel::SyncExtras::apply(syncExtras_, localSnapshot());
    } catch (...) {
        // The snapshot is built once as a test and thrown away. If the local records can't be
        // encoded, the run ends here before any network traffic; syncPulled builds its own, since
        // the user may edit during the pull.
        syncFailed(run, std::current_exception());
        return;
    }

    // Pulled and merged before anything is pushed: a change another device made while this
    // one was away is never overwritten by a push that did not see it.
    // Lost deletions of plans could leave stale records: everything is pulled again.
    const std::int64_t since =
        run->plansUncertain || conflictsDamaged_ ? 0 : run->account.lastServerTime;
    run->since = since;
    // The worker gets only the client, the cursor, the stop token and the run, so it reads none of
    // the store's lists off the main path. If a stop was requested before it starts, it makes no
    // request and the pull result stays empty.
    auto* client = store_.sync_.get();
    const auto stop = store_.netStop_.get_token();
    store_.inBackground(
        [run, client, since, stop] {
            if (!stop.stop_requested()) {
                run->pulled = client->pull(since);
            }
        },
        [this, run](const std::exception_ptr& error) {
            if (error) {
                syncFailed(run, error);
            } else {
                syncPulled(run);
            }
        });
}

std::vector<ostrakel::SyncRecordConflict>
StoreSync::heldFrom(std::vector<ostrakel::SyncRecordConflict> conflicts, std::int64_t since) const {
    for (auto& conflict : conflicts) {
        const auto id = conflict.id();
        const auto before = std::find_if(syncConflicts_.begin(), syncConflicts_.end(),
                                         [&](const auto& c) { return c.id() == id; });
        // The earliest cursor wins. A conflict first held at 100 and found again by a run that
        // pulled from 250 stays at 100, while a new one gets 250. syncFinished limits the saved
        // cursor by this value, so the server's version is pulled again while the conflict lasts.
        conflict.heldSince =
            before != syncConflicts_.end() ? std::min(before->heldSince, since) : since;
    }
    return conflicts;
}

StoreSync::PulledCounts StoreSync::applyServerVersions(const std::vector<SyncItem>& apply,
                                                       const std::vector<SyncItem>& server,
                                                       const std::vector<SyncItem>& local) {
    if (apply.empty() && server.empty()) {
        return {}; // the bases and the extras stay as they are, and so do their files
    }
    // The two lists run in parallel: apply[i] is what to store here, perhaps a merge, and
    // server[i] is the server's version of the same record. If something below throws, the flag is
    // still up, and the callers' catch blocks lower it.
    autoSync().applying = true;
    const PulledCounts applied = applyPulled(apply);
    // The lists reach the disk before the bases move: a device killed between the two would
    // otherwise merge its stale records against the new bases and push the server's change away.
    if (!apply.empty() && !store_.persist()) {
        throw ostrakel::FileError(store_.dir_, "not written");
    }
    // Counted and remembered as the server's versions: hashes and bases follow the server, so
    // a merged record still differs from them and goes out with the push.
    PulledCounts counts{applied.received, applied.deleted, applied.skipped, {}};
    std::vector<SyncItem> deleted;
    std::vector<ostrakel::SyncRecordConflict> unfit;
    for (std::size_t i = 0; i < apply.size() && i < server.size(); ++i) {
        if (server[i].deleted) {
            deleted.push_back(server[i]);
        }
        if (!applied.acceptedItems.contains(apply[i])) {
            // If the refused item was the server's own version, it is just counted as skipped.
            // Only a refused merge becomes a conflict, and only if there is a local record to set
            // against the server's.
            if (!(apply[i] == server[i])) {
                // A merge this build cannot store is the user's to settle, not to overwrite.
                const auto key = ostrakel::SyncHold::key(server[i].collection, server[i].id);
                const auto mine = std::find_if(local.begin(), local.end(), [&](const auto& item) {
                    return ostrakel::SyncHold::key(item.collection, item.id) == key;
                });
                if (mine != local.end()) {
                    unfit.push_back({server[i].collection, server[i].id, *mine, server[i]});
                }
            }
            continue;
        }
        counts.acceptedItems.insert(server[i]);
    }
    if (!unfit.empty()) {
        auto conflicts = syncConflicts_;
        conflicts.insert(conflicts.end(), unfit.begin(), unfit.end());
        // The account isn't updated until the run ends, so this is still the cursor from the last
        // good run. Holding the new conflicts from there means the next pull brings their server
        // versions again.
        setSyncConflicts(heldFrom(conflicts, store_.sync_->account().lastServerTime));
    }
    syncBases_ =
        ostrakel::SyncBases::afterApply(std::move(syncBases_), counts.acceptedItems, deleted);
    ostrakel::SyncBases::save(*store_.storage_, syncBases_);
    std::vector<SyncItem> after;
    try {
        // If the snapshot can't be built, the list stays empty and the extras are updated from the
        // accepted and deleted items alone, instead of failing a pull that is already on disk.
        after = localSnapshot();
    } catch (...) {
    }
    syncExtras_ = ostrakel::SyncExtras::remember(std::move(syncExtras_), counts.acceptedItems,
                                                 deleted, after);
    ostrakel::SyncExtras::save(*store_.storage_, syncExtras_);
    autoSync().applying = false;
    return counts;
}

void StoreSync::syncPulled(std::shared_ptr<SyncRun> run) {
    std::vector<SyncItem> local;
    try {
        local = ostrakel::SyncExtras::apply(syncExtras_, localSnapshot());
        const auto outcome = ostrakel::SyncReconcile::reconcile(
            run->pulled.items, local, run->pushHashes, syncBases_, syncConflicts_,
            retainedSyncKeys(run->pushHashes), run->stamp);
        // Conflicts are written before any server version is applied. If applying fails
        // afterwards, the records the user must settle are already held.
        setSyncConflicts(heldFrom(outcome.conflicts, run->since));
        run->counts = applyServerVersions(outcome.apply, outcome.server, local);
        run->pushHashes = ostrakel::SyncEngine::hashesAfterPull(run->pushHashes, outcome.server,
                                                                run->counts.acceptedItems);
        if (!outcome.apply.empty() || !outcome.server.empty()) {
            // Applying has changed the lists and the extras, so the earlier snapshot is out of
            // date. A plan made from it would push the old local records over what was just
            // pulled.
            local = ostrakel::SyncExtras::apply(syncExtras_, localSnapshot());
        }
    } catch (...) {
        autoSync().applying = false;
        syncFailed(run, std::current_exception());
        return;
    }

    run->highest = ostrakel::SyncReconcile::highestStamp(run->pulled.items,
                                                         store_.sync_->account().highestStamp);
    const auto stamp = ostrakel::SyncReconcile::pushStamp(run->stamp, run->highest);
    // The plan lists what differs from the hashes, and prepare then works in the keys of the held
    // conflicts, so a record waiting for the user isn't sent. The conflicts must be up to date by
    // now, which is why setSyncConflicts comes earlier.
    run->plan =
        ostrakel::SyncHold::prepare(ostrakel::SyncEngine::plan(local, run->pushHashes, stamp,
                                                               retainedSyncKeys(run->pushHashes)),
                                    run->pushHashes, ostrakel::SyncHold::keys(syncConflicts_));
    // The stamp counts as used only if something goes out under it; a run with nothing to send
    // leaves the highest stamp as the pull found it.
    if (!run->plan.toPush.empty()) {
        run->highest = std::max(run->highest, stamp);
    }

    auto* client = store_.sync_.get();
    const auto stop = store_.netStop_.get_token();
    store_.inBackground(
        [run, client, stop] {
            if (!stop.stop_requested()) {
                // Called with an empty list as well, so a run that only pulls still passes through
                // syncPushed and syncFinished, where hashes and cursor are saved.
                run->pushed = client->push(run->plan.toPush);
            }
        },
        [this, run](const std::exception_ptr& error) {
            if (error) {
                syncFailed(run, error);
            } else {
                syncPushed(run);
            }
        });
}

void StoreSync::takeBackPushed(const std::vector<SyncItem>& pushed,
                               const std::vector<SyncItem>& newer,
                               const std::vector<SyncItem>& local) {
    std::set<std::string> refused;
    for (const auto& item : newer) {
        refused.insert(ostrakel::SyncHold::key(item.collection, item.id));
    }
    std::map<std::string, const SyncItem*> current;
    for (const auto& item : local) {
        // The map points into local and copies no items, so local must stay unchanged while the
        // map is in use.
        current.try_emplace(ostrakel::SyncHold::key(item.collection, item.id), &item);
    }
    std::vector<SyncItem> back;
    for (const auto& item : pushed) {
        const auto key = ostrakel::SyncHold::key(item.collection, item.id);
        const auto found = current.find(key);
        // The diver's profile carries defaults that a write would apply again.
        if (item.deleted || !item.data || item.collection == "profile" || refused.contains(key) ||
            found == current.end() || found->second->data != item.data) {
            continue;
        }
        back.push_back(item);
    }
    if (!back.empty()) {
        autoSync().applying = true;
        // The counts are dropped, because these records came from this device and were not
        // received. Nothing is written to disk here: this runs only after a push with items, and
        // for such a run syncFinished persists the lists.
        applyPulled(back);
        autoSync().applying = false;
    }
}

void StoreSync::syncPushed(std::shared_ptr<SyncRun> run) {
    auto snapshotOrEmpty = [this] {
        try {
            return ostrakel::SyncExtras::apply(syncExtras_, localSnapshot());
        } catch (...) {
            // With an empty list takeBackPushed finds no matching local record and writes nothing
            // back, so a failed snapshot can't overwrite an edit.
            return std::vector<SyncItem>{};
        }
    };
    const auto& newer = run->pushed.newer;
    ostrakel::SyncEngine::HashTable hashes;
    try {
        if (!run->plan.toPush.empty()) {
            syncBases_ =
                ostrakel::SyncBases::afterPush(std::move(syncBases_), run->plan.toPush, newer);
            ostrakel::SyncBases::save(*store_.storage_, syncBases_);
            // Written with the bases it belongs to (small: only members this build lacks).
            ostrakel::SyncExtras::save(*store_.storage_, syncExtras_);
            takeBackPushed(run->plan.toPush, newer, snapshotOrEmpty());
        }
        // A device that pushed between this run's pull and its push: its version wins on the
        // server and is held against the local one.
        const auto local = newer.empty() ? std::vector<SyncItem>{} : snapshotOrEmpty();
        const auto settled =
            ostrakel::SyncHold::settle(newer, {}, local, syncConflicts_, run->plan.toPush);
        // Must come before keepHashes below, which reads syncConflicts_: a conflict found only
        // now, from an item in newer, has to be among the held keys when the hashes are chosen.
        setSyncConflicts(heldFrom(settled.conflicts, run->since));
        const auto kept = ostrakel::SyncHold::keepHashes(run->plan.newHashes, run->pushHashes,
                                                         ostrakel::SyncHold::keys(syncConflicts_));
        // The same list serves as both arguments, because nothing was merged at this step. A
        // refused item therefore equals the server's version and is counted as skipped, not turned
        // into a conflict.
        const auto counts = applyServerVersions(settled.incoming, settled.incoming, local);
        // Added to what the pull brought, so the status shows one total: three records from the
        // pull and one from here give four received.
        run->counts.received += counts.received;
        run->counts.deleted += counts.deleted;
        run->counts.skipped += counts.skipped;
        hashes =
            ostrakel::SyncEngine::hashesAfterPull(kept, settled.incoming, counts.acceptedItems);
        run->highest = ostrakel::SyncReconcile::highestStamp(newer, run->highest);
    } catch (...) {
        autoSync().applying = false;
        syncFailed(run, std::current_exception());
        return;
    }
    const auto counts = run->counts;

    // The scans first, then the trip photos; the status line counts both.
    store_.scans().syncScanFiles([this, run, counts, hashes](std::exception_ptr error,
                                                             int scansSent, int scansReceived) {
        // Hashes and cursor are handed along and saved only in syncFinished. A failure in the
        // scans or the trip files leaves the account as it was after the last good run, so the
        // next one works from the old hashes and cursor.
        if (error) {
            syncFailed(run, error);
            return;
        }
        syncTripFiles([this, run, counts, hashes, scansSent, scansReceived](
                          std::exception_ptr tripError, int filesSent, int filesReceived,
                          std::optional<ostrakel::PhotoUploadError> quota) {
            if (tripError) {
                syncFailed(run, tripError);
                return;
            }
            // A quota error comes as a separate value and not as a failure: it is passed to
            // filesStatus for the status line, and the run still counts as finished.
            syncFinished(run, counts, hashes,
                         filesStatus(scansSent + filesSent, scansReceived + filesReceived, quota));
        });
    });
}

void StoreSync::syncFinished(const std::shared_ptr<SyncRun>& run, const PulledCounts& counts,
                             const ostrakel::SyncEngine::HashTable& hashes, const Said& filesPart) {
    // A run that sent nothing wrote what it pulled before its bases moved: encoding every list
    // again would only find the same bytes. A plans list whose deletions are uncertain is
    // written, and a folder that cannot be written still fails the run.
    const bool listsOnDisk = run->plan.toPush.empty() && !run->plansUncertain && !store_.readOnly_;
    // The lists must be on disk before the account's hashes are. If the hashes were saved first
    // and the write then failed, they would describe records that this device doesn't have after a
    // restart.
    if (!listsOnDisk && !store_.persist()) {
        syncFailed(run, std::make_exception_ptr(ostrakel::FileError(store_.dir_, "not written")));
        return;
    }
    try {
        // The cursor never passes a server version held against a local one.
        auto serverTime = run->pulled.serverTime;
        for (const auto& conflict : syncConflicts_) {
            // With a server time of 900 and conflicts held since 250 and 400, the cursor is saved
            // as 250, and the next pull brings both records again. Without conflicts it is the
            // server time of this run's pull.
            serverTime = std::min(serverTime, conflict.heldSince);
        }
        store_.sync_->updatePersisted([&](ostrakel::SyncAccount& account) {
            account.hashes = hashes;
            account.lastServerTime = serverTime;
            // The maximum keeps the stored stamp from going back if the account already holds a
            // higher one.
            account.highestStamp = std::max(account.highestStamp, run->highest);
            account.lastSyncAt = ostrakel::Date::now();
        });
    } catch (...) {
        syncFailed(run, std::current_exception());
        return;
    }
    if (run->plansUncertain) {
        // Cleared only after the lists and the account were saved. A run that fails earlier leaves
        // the mark, and the next one pulls everything again.
        store_.storage_->clearDeletionUncertain(roadPlansFile);
    }
    // Only a pull from 0 has seen each record again, so only such a run may end the state that
    // follows a damaged conflict file.
    if (run->since == 0) {
        conflictsDamaged_ = false;
    }

    // Deletions go out in the push but aren't counted as sent: five items of which two are
    // deletions show as 3. The deleted figure in the status counts removals on this device.
    const auto sent = std::count_if(run->plan.toPush.begin(), run->plan.toPush.end(),
                                    [](const SyncItem& item) { return !item.deleted; });
    std::vector<Said> status{Said::text(syncedText, static_cast<std::int64_t>(sent),
                                        counts.received, counts.deleted, counts.skipped),
                             filesPart};
    if (!syncConflicts_.empty()) {
        status.push_back(Said::asGiven("\n"));
        status.push_back(Said::text(heldText, static_cast<std::int64_t>(syncConflicts_.size())));
    }
    const Said said = Said::joined(std::move(status));
    syncStatus_ = said;
    store_.publish(Field::syncStatus);
    if (!run->quiet) {
        store_.say(said);
    }
    autoSync().succeeded();
    syncEnded();
}

void StoreSync::syncFailed(const std::shared_ptr<SyncRun>& run, const std::exception_ptr& error) {
    // The error may have come from a step that had raised the flag. Left up, it would mark the
    // user's next edits as changes made by a sync.
    autoSync().applying = false;
    const Said said = Said::text(failedText, syncFailure(error));
    syncStatus_ = said;
    store_.publish(Field::syncStatus);
    // A quiet run that fails shows only in the sync status, so an automatic sync without a
    // connection doesn't interrupt the user.
    if (!run->quiet) {
        store_.say(said);
    }
    autoSync().failed();
    syncEnded();
}

void StoreSync::syncEnded() {
    // Lowered before anything is published, so a listener that asks during the signals below
    // already sees the run as over and can start another.
    syncBusy_ = false;
    // The file progress is reset and published only if it was moved, so a run without files causes
    // no extra redraw.
    if (syncFiles_ != std::pair{0, 0}) {
        syncFiles_ = {0, 0};
        store_.publish(Field::syncFiles);
    }
    store_.publish(Field::syncBusy);
    publishSyncAccount();
}

} // namespace trevanor
