// The account server in the state: its client, the published account, device-code sign-in, the
// exchange of every synced record with automatic syncs, the conflicts held back from it, and the
// files (scans and trip photos) moved with it.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/sync_account.hpp"
#include "ostrakel/sync/sync_conflict.hpp"
#include "ostrakel/sync/sync_engine.hpp"
#include "ostrakel/sync/sync_resolution.hpp"
#include "ostrakel/util/any_json.hpp"

#include <QMetaObject>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {
class AutoSyncDriver;
class HttpClient;
class SecretStore;
class SyncClient;
} // namespace ostrakel

namespace trevanor {

class Store;

/// What records pulled from the server did to the lists.
struct StorePulledCounts {
    int received = 0;
    int deleted = 0;
    int skipped = 0;
    ostrakel::SyncEngine::ItemSet acceptedItems;
};

/// Lives as long as the state and only on its thread; the exchanges run on the state's server
/// pool and report through its message channel. Its fields are announced as the state's.
class StoreSync {
public:
    explicit StoreSync(Store& store);
    ~StoreSync();
    StoreSync(const StoreSync&) = delete;
    StoreSync& operator=(const StoreSync&) = delete;

    /// The account server client of the state.
    ostrakel::SyncClient& client();
    /// The published copy of the client's account.
    const ostrakel::SyncAccount& syncAccount() const { return syncAccount_; }
    void publishSyncAccount();
    bool syncBusy() const { return syncBusy_; }

    using DeviceProgress = std::function<void(const std::string& userCode, const std::string& url)>;
    /// Device-code sign-in: `progress` gets the code and the page as soon as the server gave
    /// them, then the server is asked every `devicePoll` until the code is confirmed or
    /// expires. Success and failure become the message; a stop ends it silently. `done` runs
    /// on the main thread however it ended, unless the state is gone.
    void syncDeviceLogin(DeviceProgress progress, std::function<void()> done,
                         std::stop_token stop = {});

    // Record sync, automatic sync and conflicts (store_sync_road.cpp, store_sync_conflicts.cpp).

    /// One exchange of every synced record with the account server; the network waits run off
    /// the main thread. `quiet` keeps the outcome out of the message box; `syncStatus` gets it
    /// either way. Returns at once while a sync runs or nobody is signed in.
    void syncNow(bool quiet);
    /// The automatic sync driver, made on first use and kept for the life of the state.
    ostrakel::AutoSyncDriver& autoSync();
    /// Starts watching the synced lists for the automatic sync; again replaces the watch.
    void watchSyncedData();
    /// The application came to the front.
    void appBecameActive();
    /// The push a sync would make now is not empty (or the records cannot be read).
    bool hasUnsyncedChanges();
    /// The outcome of the last sync, in the language of the moment.
    std::string syncStatus() const { return syncStatus_.shown(); }
    std::pair<int, int> syncFiles() const { return syncFiles_; }
    /// Records changed on both sides, held back from every sync until settled, and kept in the
    /// data folder meanwhile.
    const auto& syncConflicts() const { return syncConflicts_; }
    /// Replaces the held conflicts, written to the data folder first. Throws `FileStoreError`
    /// when they cannot be written; the conflicts then stay as they were.
    void setSyncConflicts(std::vector<ostrakel::SyncRecordConflict> conflicts);
    /// The held conflicts the diver has not put off for this session, in order.
    std::vector<ostrakel::SyncRecordConflict> waitingConflicts() const;
    /// The sheet of `conflict` was closed without an answer: it stays held (and stored), and
    /// its sheet comes back with the next session or `reviewConflicts`.
    void holdForLater(const ostrakel::SyncRecordConflict& conflict);
    /// Brings back every conflict put off for later.
    void reviewConflicts();
    /// Brings the record's conflict back first, put off or not, so its sheet is shown next.
    /// False when the record is not held.
    bool reviewConflict(std::string_view collection, std::string_view id);
    /// The record is held in a conflict.
    bool heldInConflict(std::string_view collection, std::string_view id) const;
    /// How many records wait for the diver's decision, as a line; empty when none.
    std::string heldLine() const;
    /// Every synced list as sync items, in collection order. Throws the first encoding error.
    std::vector<ostrakel::SyncItem> localSnapshot() const;
    using PulledCounts = StorePulledCounts;
    /// Writes records that came from the server into the lists, each checked for its
    /// collection; what does not fit is skipped. Never throws.
    PulledCounts applyPulled(const std::vector<ostrakel::SyncItem>& items);
    /// The last version of each record both sides agreed on, by sync key.
    const std::map<std::string, ostrakel::AnyJSON>& syncBases() const { return syncBases_; }

    // Settling one conflict; `done` runs on the main thread when the exchange is over.
    void resolveSyncConflictKeepMine(const ostrakel::SyncRecordConflict& conflict,
                                     std::function<void()> done = {});
    void resolveSyncConflictTakeServer(const ostrakel::SyncRecordConflict& conflict);
    bool conflictHasBase(const ostrakel::SyncRecordConflict& conflict) const;
    void resolveSyncConflictMerge(const ostrakel::SyncRecordConflict& conflict,
                                  std::function<void()> done = {});
    void resolveSyncConflictChoices(const ostrakel::SyncRecordConflict& conflict,
                                    const std::set<std::string>& chosenTheirs,
                                    std::function<void()> done = {});
    /// Merges both sides over the stored base with the diver's pick for each field changed on
    /// both (`SyncResolution::rows`; mine where none is given) and sends the result.
    void
    resolveSyncConflictFields(const ostrakel::SyncRecordConflict& conflict,
                              const std::map<std::string, ostrakel::SyncResolution::Pick>& picks,
                              std::function<void()> done = {});
    /// The stored base of the record, when there is one.
    std::optional<ostrakel::AnyJSON>
    conflictBase(const ostrakel::SyncRecordConflict& conflict) const;

    // Trip photos in the sync (store_files_sync.cpp).

    /// Fetches the trips' photo quota from the account's server (the default server when none
    /// is set) in the background; a failure leaves the quota as it was. `done` runs on the main
    /// thread afterwards.
    void refreshPhotoQuota(std::function<void()> done = {});
    /// Makes the next sync pull every record again, and schedules a sync.
    void resetPullCursor();

private:
    friend class Store;
    friend class StoreScans;
    friend class StoreAccount;

    /// Makes the server client over `http` (curl when none) and `secrets` (the desktop's
    /// secret service when none).
    void startSync(std::shared_ptr<ostrakel::HttpClient> http,
                   std::shared_ptr<ostrakel::SecretStore> secrets);

    struct SyncRun;
    void syncPushed(std::shared_ptr<SyncRun> run);
    /// Writes each pushed record the server took, and unchanged here since, back in the wire's
    /// form (whole milliseconds), so this device holds the bytes every other one receives.
    void takeBackPushed(const std::vector<ostrakel::SyncItem>& pushed,
                        const std::vector<ostrakel::SyncItem>& newer,
                        const std::vector<ostrakel::SyncItem>& local);
    void syncPulled(std::shared_ptr<SyncRun> run);
    /// `conflicts` with the cursor each is held from: its earlier one, else `since`.
    std::vector<ostrakel::SyncRecordConflict>
    heldFrom(std::vector<ostrakel::SyncRecordConflict> conflicts, std::int64_t since) const;
    /// Applies `apply` (pulled or merged records) while the automatic sync looks away, then
    /// moves the merge bases and the remembered server fields to `server`, the server version
    /// behind each; a merged record that does not fit is held as a conflict against its `local`
    /// version. Throws when a sync file cannot be written.
    PulledCounts applyServerVersions(const std::vector<ostrakel::SyncItem>& apply,
                                     const std::vector<ostrakel::SyncItem>& server,
                                     const std::vector<ostrakel::SyncItem>& local);
    /// Saves the state, advances the account and reports, once the files moved.
    void syncFinished(const std::shared_ptr<SyncRun>& run, const PulledCounts& counts,
                      const ostrakel::SyncEngine::HashTable& hashes, const Said& filesPart);
    void syncFailed(const std::shared_ptr<SyncRun>& run, const std::exception_ptr& error);
    void syncEnded();
    bool autoSyncAllowed() const;
    void settleBase(const std::string& key, const ostrakel::SyncItem& version);
    void dropConflict(const ostrakel::SyncRecordConflict& conflict);
    void writeLocally(const ostrakel::SyncItem& version);
    /// Sends one resolved version; `taken` runs when the server accepted it.
    void sendResolved(const ostrakel::SyncRecordConflict& conflict, ostrakel::SyncItem version,
                      std::function<void()> taken, std::function<void()> done);
    void pushResolved(const ostrakel::SyncRecordConflict& conflict, ostrakel::SyncItem item,
                      std::function<void()> done);
    void refreshConflict(const ostrakel::SyncRecordConflict& conflict,
                         const std::vector<ostrakel::SyncItem>& newer);

    void loadSyncTables();

    /// Moves the trip photo files in the background and publishes the outcome; `done` runs on
    /// the main thread with the result, or with the error that ended the transfer.
    using TripFilesDone = std::function<void(std::exception_ptr error, int sent, int received,
                                             std::optional<ostrakel::PhotoUploadError> quota)>;
    void syncTripFiles(TripFilesDone done);
    /// Tells `syncFiles` from a transfer's thread.
    std::function<void(int, int)> fileMoves();
    /// The sync hashes with the keys of photos that do not sync now left out.
    ostrakel::SyncEngine::HashTable
    tripHashesForPush(const ostrakel::SyncEngine::HashTable& hashes) const;
    /// Keys the push must not turn into deletions: records of every synced file, the trip
    /// book's included, that could not be loaded.
    std::set<std::string> retainedSyncKeys(const ostrakel::SyncEngine::HashTable& hashes) const;
    /// The status line's part for moved files and a photo quota refusal; empty when neither.
    static Said filesStatus(int sent, int received,
                            const std::optional<ostrakel::PhotoUploadError>& quota);
    /// Announces a local change when the photo records differ from the last ones seen.
    void notePhotoRecords();

    Store& store_;
    std::vector<ostrakel::SyncRecordConflict> syncConflicts_;
    /// Ids of conflicts whose sheet was closed without an answer in this session.
    std::set<std::string> laterIds_;
    /// The conflict the diver asked for from its record, shown before the others.
    std::string firstId_;
    /// The stored conflicts could not be read: pulls start from the beginning until one ends.
    bool conflictsDamaged_ = false;
    Said syncStatus_;
    // Files moved of all in the running sync's file transfer; none outside one.
    std::pair<int, int> syncFiles_{0, 0};
    std::map<std::string, ostrakel::AnyJSON> syncBases_;
    std::map<std::string, ostrakel::AnyJSON> syncExtras_;
    bool syncTablesLoaded_ = false;
    std::unique_ptr<ostrakel::AutoSyncDriver> autoSync_;
    QMetaObject::Connection autoSyncWatch_;
    ostrakel::SyncAccount syncAccount_;
    bool syncBusy_ = false;
};

} // namespace trevanor
