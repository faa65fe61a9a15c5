// Settling a record changed on both sides: keep mine, take the server's, merge, or choose per
// field.
#include "trevanor/state/store_sync.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_bases.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_reconcile.hpp"
#include "ostrakel/sync/sync_resolution.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor {

namespace {
using Field = Store::Field;
}

using ostrakel::SyncItem;
using ostrakel::SyncRecordConflict;

namespace {

/// Whole milliseconds since 1970, fractions dropped.
std::int64_t resolutionNow() {
    // Wall-clock time, because the result is compared with stamps set by the server side and by
    // other devices.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// The stamp a resolved version goes out with: above the server version it was decided against,
/// so a device whose clock is behind still settles the conflict.
std::int64_t resolutionStamp(const SyncRecordConflict& conflict, std::int64_t highestSeen,
                             std::chrono::milliseconds skew) {
    // The floor is the higher of the two known stamps. With theirs at 5000, highestSeen at 7000, a
    // clock reading of 6000 and a skew of 500, pushStamp gets 6500 and the floor 7000.
    return ostrakel::SyncReconcile::pushStamp(resolutionNow() + skew.count(),
                                              std::max(conflict.theirs.updatedAt, highestSeen));
}

// Names the record, and is the key of syncBases_. Entries of the conflict list are matched by
// conflict.id() instead.
std::string key(const SyncRecordConflict& conflict) {
    return ostrakel::syncKey(conflict.collection, conflict.itemId);
}

Said navSaid(std::string_view id) {
    return Said::named(static_cast<std::string (*)(std::string_view, std::string_view)>(
                           &ostrakel::FourSectionNav::text),
                       id);
}

} // namespace

void StoreSync::settleBase(const std::string& syncKey, const SyncItem& version) {
    // The whole map is saved below, so the stored bases must be in memory first or the file would
    // lose them.
    loadSyncTables();
    // A deletion leaves nothing to merge over, so the record's base goes away and conflictBase
    // then finds none.
    if (version.deleted || !version.data) {
        syncBases_.erase(syncKey);
    } else {
        syncBases_[syncKey] = *version.data;
    }
    try {
        ostrakel::SyncBases::save(*store_.storage_, syncBases_);
    } catch (...) {
        // Kept in memory; the next sync writes the file again.
    }
}

void StoreSync::dropConflict(const SyncRecordConflict& conflict) {
    // Taken before the list changes, since the conflict passed in may be a reference to one of its
    // elements.
    const auto id = conflict.id();
    // Works on a copy because setSyncConflicts writes the file first and leaves the held list
    // untouched when that fails.
    auto left = syncConflicts_;
    std::erase_if(left, [&](const auto& c) { return c.id() == id; });
    try {
        setSyncConflicts(std::move(left));
    } catch (...) {
        // Still stored as held: the next answer or sync writes the file again.
        std::erase_if(syncConflicts_, [&](const auto& c) { return c.id() == id; });
        // The list was changed directly on this path, so it has to be announced here.
        store_.publish(Field::syncConflicts);
    }
}

void StoreSync::writeLocally(const SyncItem& version) {
    // Marks the change as one that came from syncing, so the automatic sync does not take it for
    // an edit by the diver. applyPulled does not throw, so the flag is reset every time.
    autoSync().applying = true;
    applyPulled({version});
    autoSync().applying = false;
    store_.persist();
}

// Puts the newer server side into the held conflict so that the next answer is given against it.
// Nothing changes when the record is not among the newer items or its conflict has been settled
// meanwhile.
void StoreSync::refreshConflict(const SyncRecordConflict& conflict,
                                const std::vector<SyncItem>& newer) {
    const auto wanted = key(conflict);
    const auto item = std::find_if(newer.begin(), newer.end(), [&](const SyncItem& i) {
        return ostrakel::syncKey(i.collection, i.id) == wanted;
    });
    if (item == newer.end()) {
        return;
    }
    const auto id = conflict.id();
    const auto listed = std::find_if(syncConflicts_.begin(), syncConflicts_.end(),
                                     [&](const auto& c) { return c.id() == id; });
    if (listed == syncConflicts_.end()) {
        return;
    }
    auto conflicts = syncConflicts_;
    // The position found in the held list is valid in the copy too. heldSince is carried over, so
    // the next answer pulls from the same cursor and still covers everything since the conflict
    // began.
    conflicts[static_cast<std::size_t>(listed - syncConflicts_.begin())] = SyncRecordConflict{
        conflict.collection, conflict.itemId, conflict.mine, *item, listed->heldSince};
    try {
        setSyncConflicts(std::move(conflicts));
    } catch (...) {
        // The stored server side is older: the next sync pulls the newer one again.
    }
}

// Checks the server for a newer version, pushes only if there is none, and then reports. The
// conflict ends only through taken; after an error or a newer version it stays held and can be
// answered again.
void StoreSync::sendResolved(const SyncRecordConflict& conflict, SyncItem version,
                             std::function<void()> taken, std::function<void()> done) {
    // Carries results from the background step to the completion step. Both hold it through a
    // shared pointer, and the second reads it only after the first has ended.
    struct Reply {
        std::vector<SyncItem> changed;
        ostrakel::PushResult pushed;
    };
    auto reply = std::make_shared<Reply>();
    auto* client = store_.sync_.get();
    const auto wanted = key(conflict);
    const auto sameRecord = [wanted](const SyncItem& i) {
        return ostrakel::syncKey(i.collection, i.id) == wanted;
    };
    // The answer was given against the server side the sheet showed: when another device
    // changed the record since, that change is shown first instead of being overwritten.
    store_.inBackground(
        [reply, client, version = std::move(version), since = conflict.heldSince,
         theirs = conflict.theirs, sameRecord] {
            const auto pulled = client->pull(since);
            for (const auto& item : pulled.items) {
                // An equal stamp alone does not prove equal content. With theirs at 5000, a pulled
                // 5200 counts as changed, and so does a 5000 with other data or another deleted
                // flag; an identical 5000 lets the push go ahead.
                if (sameRecord(item) &&
                    (item.updatedAt > theirs.updatedAt ||
                     (item.updatedAt == theirs.updatedAt &&
                      (item.deleted != theirs.deleted || item.data != theirs.data)))) {
                    reply->changed = {item};
                }
            }
            if (reply->changed.empty()) {
                reply->pushed = client->push({version});
            }
        },
        [this, conflict, reply, sameRecord, taken = std::move(taken),
         done = std::move(done)](const std::exception_ptr& error) {
            // A newer version can be found by the pull or be returned by the push, when another
            // device got in between the two requests. Both cases are handled alike from here.
            const auto& newer = reply->changed.empty() ? reply->pushed.newer : reply->changed;
            // Tested first, because after an exception the reply may be empty, which would
            // otherwise look like an accepted push.
            if (error) {
                store_.say(navSaid("conflictPushFailed"));
            } else if (std::any_of(newer.begin(), newer.end(), sameRecord)) {
                refreshConflict(conflict, newer);
                store_.say(navSaid("conflictPushNewer"));
            } else {
                taken();
            }
            if (done) {
                done();
            }
        });
}

void StoreSync::resolveSyncConflictKeepMine(const SyncRecordConflict& conflict,
                                            std::function<void()> done) {
    // Without a local version there is nothing to send, so the conflict is just removed from the
    // held list.
    if (!conflict.mine) {
        dropConflict(conflict);
        if (done) {
            done();
        }
        return;
    }
    const auto stamp =
        resolutionStamp(conflict, store_.sync_->account().highestStamp, store_.timing_.clockSkew);
    // Mine at every field both sides changed; what only the server changed stays.
    if (const auto base = conflictBase(conflict)) {
        // The empty picks leave mine at each field changed on both sides. When there is no base,
        // or resolve gives nothing, the code falls through and sends the local version whole.
        if (auto merged = ostrakel::SyncResolution::resolve(conflict, base, {}, stamp)) {
            pushResolved(conflict, std::move(*merged), std::move(done));
            return;
        }
    }
    // Only the stamp differs from the local side of the conflict. Its data came from this device,
    // so on acceptance just the base and the held list are updated, with no writeLocally.
    SyncItem mine = *conflict.mine;
    mine.updatedAt = stamp;
    sendResolved(
        conflict, mine,
        [this, conflict, mine] {
            settleBase(key(conflict), mine);
            dropConflict(conflict);
        },
        std::move(done));
}

// Needs no request, since the server already has this version. The record is written before the
// base, for the same reason as in pushResolved; a deleted server version also removes the base.
void StoreSync::resolveSyncConflictTakeServer(const SyncRecordConflict& conflict) {
    writeLocally(conflict.theirs);
    settleBase(key(conflict), conflict.theirs);
    dropConflict(conflict);
}

bool StoreSync::conflictHasBase(const SyncRecordConflict& conflict) const {
    // Looks only for a stored base. conflictBase also asks canMerge, so this can be true while
    // that one returns nothing.
    return syncBases_.contains(key(conflict));
}

std::optional<ostrakel::AnyJSON> StoreSync::conflictBase(const SyncRecordConflict& conflict) const {
    const auto found = syncBases_.find(key(conflict));
    if (found == syncBases_.end() || !conflict.canMerge()) {
        return std::nullopt;
    }
    return found->second;
}

void StoreSync::resolveSyncConflictFields(
    const SyncRecordConflict& conflict,
    const std::map<std::string, ostrakel::SyncResolution::Pick>& picks,
    std::function<void()> done) {
    // conflictBase only reads the map in memory, so the tables have to be loaded before it is
    // asked.
    loadSyncTables();
    auto item = ostrakel::SyncResolution::resolve(
        conflict, conflictBase(conflict), picks,
        resolutionStamp(conflict, store_.sync_->account().highestStamp, store_.timing_.clockSkew));
    // No version could be formed from these picks: nothing is sent, the conflict stays held, and
    // done still runs so that the caller is not left waiting.
    if (!item) {
        if (done) {
            done();
        }
        return;
    }
    pushResolved(conflict, std::move(*item), std::move(done));
}

void StoreSync::resolveSyncConflictMerge(const SyncRecordConflict& conflict,
                                         std::function<void()> done) {
    loadSyncTables();
    // Unlike the per-field answer, this merge cannot start without a base; it then ends with the
    // conflict still held.
    const auto base = syncBases_.find(key(conflict));
    if (base == syncBases_.end()) {
        if (done) {
            done();
        }
        return;
    }
    auto merged = conflict.mergedItem(
        base->second,
        resolutionStamp(conflict, store_.sync_->account().highestStamp, store_.timing_.clockSkew));
    if (!merged) {
        if (done) {
            done();
        }
        return;
    }
    // The second part lists the field paths the merge could not settle. It is moved out first
    // because the completion below needs it after the item has been handed on.
    auto unsettled = std::move(merged->second);
    pushResolved(conflict, std::move(merged->first),
                 [this, unsettled = std::move(unsettled), done = std::move(done)] {
                     // Paths are joined with a middle dot between them: "a" and "b" become "a ·
                     // b", and a single path stands alone.
                     if (!unsettled.empty()) {
                         std::string text;
                         for (const auto& path : unsettled) {
                             if (!text.empty()) {
                                 text += " \u00b7 ";
                             }
                             text += path;
                         }
                         // Field paths of the record, not words.
                         store_.sayAsGiven(std::move(text));
                     }
                     if (done) {
                         done();
                     }
                 });
}

void StoreSync::resolveSyncConflictChoices(const SyncRecordConflict& conflict,
                                           const std::set<std::string>& chosenTheirs,
                                           std::function<void()> done) {
    // No base is consulted here, so the tables need no loading first; settleBase loads them once
    // the push is accepted.
    auto item = conflict.choiceItem(
        chosenTheirs,
        resolutionStamp(conflict, store_.sync_->account().highestStamp, store_.timing_.clockSkew));
    if (!item) {
        if (done) {
            done();
        }
        return;
    }
    pushResolved(conflict, std::move(*item), std::move(done));
}

// Shared last step of the merge, field and choice answers, whose result may differ from both
// sides. It is therefore written to the local lists too, but only after the server took it, so a
// failed push leaves the local record as it was.
void StoreSync::pushResolved(const SyncRecordConflict& conflict, SyncItem item,
                             std::function<void()> done) {
    sendResolved(
        conflict, item,
        [this, conflict, item] {
            // The record first: a base ahead of the stored record would merge it wrongly.
            writeLocally(item);
            settleBase(key(conflict), item);
            // Removed last: until the record and its base are in place, the stored conflict still
            // marks the record as undecided.
            dropConflict(conflict);
        },
        std::move(done));
}

} // namespace trevanor
