// The trip book in the state's sync: its photo files moved in the background, its hashes and
// retained keys, the photo quota and the pull position reset of the photo settings.
#include "trevanor/state/store_sync.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_promos.hpp"
#include "trevanor/state/store_trips.hpp"

#include "ostrakel/sync/app_config_fetch.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_snapshot.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include <QCoreApplication>
#include <QPointer>

namespace trevanor {

namespace {
using Field = Store::Field;
}

namespace {

// Runs the photo side of a sync around the trip book. Slow work such as file transfers and the
// quota request goes to the background, and its results come back through shared holders or queued
// calls, so the trip book and the published fields change on the state's thread. The remaining
// methods feed the sync itself: hashes to push, keys to retain, the status text, and the signals
// that local data changed.
constexpr ostrakel::TextId filesMovedText{725};

} // namespace

std::function<void(int, int)> StoreSync::fileMoves() {
    // The returned function may be called from the worker after the store is gone; the guarded
    // pointer is then null and the report is dropped.
    QPointer<Store> self(&store_);
    return [self](int moved, int total) {
        QMetaObject::invokeMethod(
            qApp,
            [self, moved, total] {
                // Reports are queued, so one can arrive after the sync has ended; it must not
                // bring the progress back.
                if (self && self->sync().syncBusy_) {
                    self->sync().syncFiles_ = {moved, total};
                    self->publish(Field::syncFiles);
                }
            },
            Qt::QueuedConnection);
    };
}

void StoreSync::syncTripFiles(TripFilesDone done) {
    auto& book = store_.trips().tripBook();
    auto* client = store_.sync_.get();
    auto* photos = &book.photoStore();
    // Copied here, so a settings change during the transfer does not reach the worker.
    const auto prefs = book.prefs();
    const auto stop = store_.netStop_.get_token();
    // Filled by the worker and read by the completion, which keeps it alive through its own share.
    auto outcome = std::make_shared<ostrakel::TripBook::FileRun>();
    QPointer<Store> self(&store_);
    store_.inBackground(
        [client, photos, prefs, stop, outcome, self, moves = fileMoves()] {
            // The listed usage shows while the files still move.
            const auto listed = [self](const ostrakel::PhotoUsage& usage) {
                QMetaObject::invokeMethod(
                    qApp,
                    [self, usage] {
                        if (self) {
                            self->trips().tripBook().setUsage(usage);
                        }
                    },
                    Qt::QueuedConnection);
            };
            *outcome =
                ostrakel::TripBook::transferFiles(*client, *photos, prefs, listed, stop, moves);
        },
        [this, outcome, done = std::move(done)](const std::exception_ptr& error) {
            // After an error the outcome may be unfilled, so the trip book is not told and the
            // counts are zero.
            if (error) {
                done(error, 0, 0, std::nullopt);
                return;
            }
            // The book takes in the outcome before `done` runs, so the caller finds it up to date.
            store_.trips().tripBook().filesDone(*outcome);
            done(nullptr, outcome->result.sent, outcome->result.received, outcome->result.quota);
        });
}

ostrakel::SyncEngine::HashTable
StoreSync::tripHashesForPush(const ostrakel::SyncEngine::HashTable& hashes) const {
    return store_.trips().tripBook_->hashesForPush(hashes);
}

std::set<std::string>
StoreSync::retainedSyncKeys(const ostrakel::SyncEngine::HashTable& hashes) const {
    auto retained = ostrakel::SyncSnapshot::retainedKeys(*store_.storage_, hashes);
    std::set<std::string> known;
    for (const auto& [key, hash] : hashes) {
        known.insert(key);
    }
    // The result is the union of both sets; a key retained by both appears once.
    retained.merge(store_.trips().tripBook_->retainedKeys(known));
    return retained;
}

Said StoreSync::filesStatus(int sent, int received,
                            const std::optional<ostrakel::PhotoUploadError>& quota) {
    std::vector<Said> out;
    // With 3 sent and 2 received, the text starts with a separator to follow an earlier status;
    // with nothing moved and no quota error, no parts are added.
    if (sent + received > 0) {
        out.push_back(Said::asGiven(" \u00B7 "));
        out.push_back(Said::text(filesMovedText, sent, received));
    }
    if (quota && !quota->errorDescription().empty()) {
        out.push_back(Said::asGiven("\n"));
        out.push_back(Said::described(*quota));
    }
    return Said::joined(std::move(out));
}

void StoreSync::notePhotoRecords() {
    if (store_.trips().tripBook_->photoRecords() != store_.trips().seenPhotoRecords_) {
        // Remembered before the sync is prompted, so the same records do not prompt it again.
        store_.trips().seenPhotoRecords_ = store_.trips().tripBook_->photoRecords();
        autoSync().localChange();
    }
}

void StoreSync::refreshPhotoQuota(std::function<void()> done) {
    auto http = store_.http_;
    // Without a client there is nothing to ask, but `done` still runs so that a waiting caller can
    // go on.
    if (!http) {
        if (done) {
            done();
        }
        return;
    }
    // Read here, on the state's thread, and handed to the worker as a copy.
    const std::string server = store_.promoCards().promoServer();
    auto quota = std::make_shared<std::optional<std::int64_t>>();
    store_.inBackground(
        [http, server, quota, isolated = store_.isolated_] {
            if (const auto config = ostrakel::AppConfigFetch::fetch(*http, server, isolated)) {
                *quota = config->photoQuotaMb;
            }
        },
        [this, quota, done = std::move(done)](const std::exception_ptr&) {
            // Stays empty when the fetch failed or named no quota; the quota known so far is then
            // kept.
            if (*quota) {
                store_.trips().tripBook().setQuotaMb(**quota);
            }
            if (done) {
                done();
            }
        });
}

void StoreSync::resetPullCursor() {
    // Reset before `localChange`, so the sync that it prompts pulls from the beginning.
    store_.sync_->update([](ostrakel::SyncAccount& account) { account.lastServerTime = 0; });
    publishSyncAccount();
    autoSync().localChange();
}

} // namespace trevanor
