// The application state: every record of the user, the planners' results and the messages.
#pragma once

#include "trevanor/state/cert_scan_draft.hpp"
#include "trevanor/state/store_data.hpp"
#include "trevanor/state/store_field.hpp"

#include <QObject>

namespace trevanor {

class DiveLogState;
class SiteState;
class SiteMapState;
class StoreLegacyImport;
class StoreGarmin;
class StoreAccount;
class StoreCert;
class StoreDrafts;
class StorePlans;
class StoreProposal;
class StoreRec;
class StoreRequests;
class StoreImport;
class StoreLogDraft;
class StoreTrips;
class StoreCertCards;
class StoreInsurance;
class StoreKits;
class StoreScans;
class StoreAtlas;
class StoreCaves;
class StorePhotoPlan;
class StorePlace;
class StoreVizu;
class StoreWizard;

/// The one application state object, living on the GUI thread from start-up to quit. Screens
/// hold no records: they read here and write whole values back through the setters, whose
/// change hooks keep the plan consistent, save later and recalculate off the main thread.
/// Every setter announces each assignment (`changed`, and the field's own signal where there
/// is one), even of an equal value; only `setUnits` of the current system does nothing.
/// Operations report through the message channel (`message`, then `showMessage`) and never throw.
class Store : public QObject, private StoreData {
    Q_OBJECT
public:
    using Field = StoreFields::Field;

    using Setup = StoreSetup;

    /// Loads the data folder (start-up); never fails: what cannot be read takes its default and
    /// the file store's issues become the first message.
    explicit Store(Setup setup, QObject* parent = nullptr);
    /// Stops every calculation and waits for the workers; does not save (see `persist`).
    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // --- Data folder and saving (store_persist.cpp) ---------------------------------------------

    const std::filesystem::path& dir() const { return dir_; }
    ostrakel::JSONFileStore& storage() { return *storage_; }
    ostrakel::Settings& defaults() { return defaults_; }
    /// Writes "current.json", "rec.json", the ten record files and the unit setting; every
    /// write is tried. On a failure shows catalogue text 2 with the first failure and gives
    /// false. Cancels a pending late save. Writes nothing (false, no message) while read-only.
    bool persist();
    /// The data folder was opened read-only: nothing is saved and nothing synced.
    bool readOnly() const { return readOnly_; }
    /// `persist` 0.8 s after the last call.
    void persistLater();
    /// A late save is waiting.
    bool savePending() const { return saveTimer_.isActive(); }

    // --- Message channel ------------------------------------------------------------------------

    /// The latest message.
    const std::string& message() const { return message_; }
    bool showMessage() const { return showMessage_; }
    bool showUndoMessage() const { return showUndoMessage_; }
    /// False also forgets the messages not yet read.
    void setShowMessage(bool shown);
    void setShowUndoMessage(bool shown);
    /// Messages not yet read, oldest first: each waits for the one before it, so that none
    /// replaces another before it was seen. The start-up message comes first.
    const std::deque<std::string>& notices() const { return notices_; }
    /// The first notice was read: the next one is shown, or `showMessage` becomes false.
    void dismissNotice();
    /// `message` = text, then `showMessage` = true; the text waits behind the notices not yet
    /// read, unless it is one of them already.
    void say(std::string text);
    /// `say` with the undo offer for `plans().planBeforeChange`.
    void sayWithUndo(std::string text);
    void saySettingsWriteFailed(const std::exception_ptr& error); ///< text 2, once while shown

    // --- The current plan (store_tech.cpp) ------------------------------------------------------

    const ostrakel::PlanInput& tech() const { return tech_; }
    /// Stores the plan, then runs its change hook with the plan before.
    void setTech(ostrakel::PlanInput plan);
    /// The pool of the state's own calculations, for screens that run further variants of a
    /// plan through an `OffMainRun`.
    QThreadPool& calcPool() { return calcPool_; }
    const StoreTiming& timing() const { return timing_; }
    const std::vector<ostrakel::PlanInput>& saved() const { return saved_; }

    // --- The planners' roads --------------------------------------------------------------------

    /// The technical planner: the plan's result, opening, saving and undo, the saved plans.
    StorePlans& plans() const { return *plans_; }
    /// The gas proposal of the current plan within the certification limits.
    StoreProposal& proposal() const { return *proposal_; }
    /// Cave drafts, each circuit's last plan and the gas-set page.
    StoreDrafts& drafts() const { return *drafts_; }
    /// The recreational planner.
    StoreRec& recPlanner() const { return *recPlanner_; }
    /// What the state asks of the window.
    StoreRequests& requests() const { return *requests_; }

    // --- The caves' roads -----------------------------------------------------------------------

    /// The diver's cave profiles, as synced.
    const std::vector<ostrakel::VizuProfile>& vizuProfiles() const { return vizuProfiles_; }
    /// The cave calculations of the current plan.
    StoreVizu& vizu() const { return *vizu_; }
    /// The diver's cave profiles and the community caves.
    StoreCaves& caves() const { return *caves_; }
    /// The current plan's atlas route.
    StoreAtlas& atlas() const { return *atlas_; }
    /// The cave wizard: its context, undo history, interface state and backdrops.
    StoreWizard& wizard() const { return *wizard_; }
    /// The photo-to-plan wizard and the retrace of a photo plan's route.
    StorePhotoPlan& photoPlan() const { return *photoPlan_; }
    /// The cave plan's place: the sites as places, map tiles and services.
    StorePlace& places() const { return *places_; }

    // --- Settings and documents' roads --------------------------------------------------------

    const std::vector<ostrakel::EquipmentKit>& equipment() const { return equipment_; }
    /// Kits, plan defaults, team, prices, language, units and the certification switches.
    StoreKits& kits() const { return *kits_; }
    /// The diver's profile and certification cards.
    StoreCertCards& certCards() const { return *certCards_; }
    /// The diver's insurance policies.
    StoreInsurance& policies() const { return *policies_; }
    /// The scanned documents of cards and policies.
    StoreScans& scans() const { return *scans_; }

    // --- Records carried for their own screens --------------------------------------------------

    const std::vector<ostrakel::RecordSnapshot::LogEntry>& log() const { return log_; }
    const auto& diveProfiles() const { return diveProfiles_; }
    const std::vector<ostrakel::RecordSnapshot::Site>& sites() const { return sites_; }
    const std::vector<ostrakel::RecordSnapshot::Center>& centers() const { return centers_; }
    const ostrakel::RecordSnapshot::Profile& profile() const { return profile_; }
    const auto& certifications() const { return certifications_; }
    const auto& insurance() const { return insurance_; }
    /// The ten synced collections as they stand.
    ostrakel::RecordSnapshot snapshot() const;

    // --- Account server (store_sync.cpp) ---------------------------------------------------------

    ostrakel::SyncClient& sync() { return *sync_; }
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
    /// Runs `work` (a blocking server exchange) off the main thread and hands its failure, or
    /// none, to `done` on the main thread while the state lives.
    void inBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done);

    // --- Partner cards (store_sync.cpp) ---------------------------------------------------------

    const std::vector<ostrakel::PromoCard>& promos() const { return promos_; }
    void setPromos(std::vector<ostrakel::PromoCard> cards);
    /// Fetches at most two cards in the current language, at most once in six hours per
    /// language; nothing in the isolated build.
    void loadPromo();
    /// Reports that a card was shown ("view") or followed ("click"); the outcome is ignored.
    void promoEvent(const std::string& id, const std::string& kind);

    // --- Technical planner screen and plan sharing (store_share.cpp) ---------------------------

    /// The launch environment the state was set up with, read by screens when they open.
    const ostrakel::LaunchEnvironment& launchEnvironment() const { return env_; }
    /// Asks the account server for a share link of `plan` off the main thread; `done` gets the
    /// link, or the failure's description, on the main thread while the state lives.
    void createShareLink(
        const ostrakel::PlanInput& plan,
        std::function<void(std::optional<ostrakel::PlanShareLink> link, std::string failure)> done);
    /// Takes in any text that may hold a shared plan: the first share text in it, else the
    /// first share link, fetched off the main thread. A plan found becomes `tech` under a new
    /// identity, with the plan it replaced kept for undo; every failure becomes the message.
    /// `done` gets whether a plan was taken over, on the main thread while the state lives.
    void receivePlanText(std::string_view text, std::function<void(bool taken)> done = {});
    /// A record the window is asked to show; set when a received plan was taken over.
    const std::optional<ostrakel::DeepLink>& pendingLink() const { return pendingLink_; }
    void setPendingLink(std::optional<ostrakel::DeepLink> link);

    // --- Opened links (store_links.cpp) -------------------------------------------------------

    /// Takes a link the system opened the application with: a share link is fetched and taken
    /// over as `receivePlanText` does; a record link becomes `pendingLink`, and one naming a
    /// saved plan (its id compared without letter case) also makes that plan `tech`. Any other
    /// text is ignored without a message.
    void open(std::string_view link);

    // --- Record sync, automatic sync and conflicts (store_sync_road.cpp,
    // store_sync_conflicts.cpp) --------------------------------------------------------------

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
    const std::string& syncStatus() const { return syncStatus_; }
    std::pair<int, int> syncFiles() const { return syncFiles_; }
    /// Records changed on both sides, held back from every sync until settled.
    const auto& syncConflicts() const { return syncConflicts_; }
    void setSyncConflicts(std::vector<ostrakel::SyncRecordConflict> conflicts);
    /// The sheet of the first conflict was closed without a choice.
    void dropFirstConflict();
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

private:
    struct SyncRun;
    void syncPushed(std::shared_ptr<SyncRun> run);
    void syncPulled(std::shared_ptr<SyncRun> run);
    /// Applies `apply` (pulled or merged records) while the automatic sync looks away, then
    /// moves the merge bases and the remembered server fields to `server`, the server version
    /// behind each; a merged record that does not fit is held as a conflict against its `local`
    /// version. Throws when a sync file cannot be written.
    PulledCounts applyServerVersions(const std::vector<ostrakel::SyncItem>& apply,
                                     const std::vector<ostrakel::SyncItem>& server,
                                     const std::vector<ostrakel::SyncItem>& local);
    /// Saves the state, advances the account and reports, once the files moved.
    void syncFinished(const std::shared_ptr<SyncRun>& run, const PulledCounts& counts,
                      const ostrakel::SyncEngine::HashTable& hashes, const std::string& filesPart);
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

public:
    // --- Account: sign-in, sign-out, deletion and account switch (store_account.cpp) ---------

    /// The account's sign-in and deletion, the account switch question and the plan defaults
    /// that follow the account.
    StoreAccount& account() const { return *account_; }
    /// Opens an address in the browser; the system's handler unless a test gave its own.
    void setWebOpener(std::function<void(const std::string&)> open) {
        webOpener_ = std::move(open);
    }
    void openWebPage(const std::string& url);
    /// The automated user-interface test build: nothing automatic reaches the server.
    bool isolated() const { return isolated_; }

private:
    std::function<void(const std::string&)> webOpener_;

public:
    // --- Certification check and the planner's prompts (store_cert.cpp) ------------------------

    /// What the diver's cards allow, the issues of a plan and the prompts they raise.
    StoreCert& cert() const { return *cert_; }

    // --- The log's and the trips' roads -------------------------------------------------------

    /// The log's own operations and the import of dive files (store_dive_log.cpp).
    DiveLogState& diveLog() const { return *diveLog_; }
    /// The new log entry waiting in the log editor.
    StoreLogDraft& logDrafts() const { return *logDrafts_; }
    /// The report of the last import of dives.
    StoreImport& imports() const { return *imports_; }
    /// The trip book and the trip screens' model.
    StoreTrips& trips() const { return *trips_; }
    /// The diver's sites and centres with their operations (sites/store_sites.cpp).
    SiteState& siteState() const { return *siteState_; }
    /// The site map pictures, the network flag and the OpenStreetMap switch.
    SiteMapState& siteMaps() const { return *siteMaps_; }

    StoreGuided& guided() { return *guided_; } ///< the guided planner's bridge
    /// An older data folder's copy; reading the copied files again (store_legacy_import.cpp).
    StoreLegacyImport& legacyImport();
    void reloadDataFiles();

    // --- Garmin Connect (store_garmin.cpp) -------------------------------------------------------

    /// The sign-in, the imports of recent dives and the download of their profiles.
    StoreGarmin& garmin() const { return *garmin_; }

    // --- Community cave cards (store_cards.cpp) -----------------------------------------------
public:
    /// The account server client of every server feature; an empty server address is first
    /// set to the default one (outside the isolated build) and the account published.
    ostrakel::SyncClient& cardClient();
    /// Signed in to a server, outside the isolated build: contributions are offered.
    bool cardContributions() const;
    /// One of the diver's cave profiles belongs to the given site or to the card's place.
    bool hasPrivateProfile(const ostrakel::VizuCard& card,
                           const std::optional<ostrakel::DiveSite>& site) const;
    using CardCalculated = std::function<void(std::optional<ostrakel::VizuCards::Calculation>)>;
    /// The planner's plan as it is now, routed over the card to the target and calculated off
    /// the main thread with its own time-out. `done` runs on the main thread while `receiver`
    /// lives, with none when no route leads there, the plan follows an atlas route, or the run
    /// failed or timed out. Nothing published changes.
    void calculateCard(const ostrakel::VizuCard& card, const std::optional<std::string>& targetId,
                       bool withStages, QObject* receiver, CardCalculated done);
    /// The plan calculated from a card becomes the planner's plan, with the site as its site.
    bool openCardPlan(ostrakel::PlanInput plan, const ostrakel::DiveSite& site);

private:
    // --- Trip photos in the sync (store_files_sync.cpp) -----------------------------------------
public:
    /// Fetches the trips' photo quota from the account's server (the default server when none
    /// is set) in the background; a failure leaves the quota as it was. `done` runs on the main
    /// thread afterwards.
    void refreshPhotoQuota(std::function<void()> done = {});
    /// Makes the next sync pull every record again, and schedules a sync.
    void resetPullCursor();

private:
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
    static std::string filesStatus(int sent, int received,
                                   const std::optional<ostrakel::PhotoUploadError>& quota);
    /// Announces a local change when the photo records differ from the last ones seen.
    void notePhotoRecords();

public:
signals:
    void syncAccountChanged();
    void promosChanged();
    /// After every assignment of a published field.
    void changed(trevanor::Store::Field field);
    /// After `tech` was stored, before its change hook runs.
    void techChanged(const ostrakel::PlanInput& old);
    void resultChanged();
    void busyChanged();
    void recChanged();
    void recResultsChanged();
    void vizuChanged();
    void messageChanged();
    void unitsChanged();
    void languageChanged();
    void savedChanged();
    /// A save has run (`ok`: every file was written).
    void persisted(bool ok);
    /// The gas-set page model's draft, notice or limits changed.
    void gasSetChanged();

private:
    friend class StoreGuided;
    friend class StoreGarmin;
    friend class StoreAccount;
    friend class StoreCert;
    friend class StoreDrafts;
    friend class StorePlans;
    friend class StoreProposal;
    friend class StoreRec;
    friend class StoreRequests;
    friend class StoreImport;
    friend class StoreLogDraft;
    friend class StoreTrips;
    friend class StoreCertCards;
    friend class StoreInsurance;
    friend class StoreKits;
    friend class StoreScans;
    friend class StoreAtlas;
    friend class StoreCaves;
    friend class StorePhotoPlan;
    friend class StorePlace;
    friend class StoreVizu;
    friend class StoreWizard;

    // Start-up (store_startup.cpp).
    void loadVizuDrafts();
    void loadStartingPlan();
    void loadRecordFiles();
    /// The cave samples of `TREVANOR_SAMPLE`, after loading (store_samples.cpp).
    void applyStartSample();
    void readUserDefaults();
    void stampStorage();
    void showStartupIssues(const std::vector<std::string>& shellNotices);
    void startLoadProgress(std::function<void(std::uintmax_t, std::uintmax_t)> progress);
    void advanceLoadProgress(std::string_view file);
    void endLoadProgress();

    void techHook(const ostrakel::PlanInput& old);
    /// `setTech` with `gasSetInternal_` raised for the write.
    void writeTechInternally(ostrakel::PlanInput plan);
    /// Announces fields already assigned. Operations assign every field they change first and
    /// announce last, so that a screen writing back from a signal finds the state whole.
    void announce(std::initializer_list<Field> fields);
    void publish(Field field) { announce({field}); }
    /// A calculation of its own that nothing supersedes; its result is compared with `tech`
    /// by its caller when it arrives.
    template <class Body, class Done>
    void runDetached(std::chrono::nanoseconds timeout, Body body, Done done,
                     std::function<void()> failed);

    std::string promoServer() const;
    void startSync(std::shared_ptr<ostrakel::HttpClient> http,
                   std::shared_ptr<ostrakel::SecretStore> secrets);

    friend class DiveLogState;
    DiveLogState* diveLog_ = nullptr;
    friend class SiteState;
    SiteState* siteState_ = nullptr;
    SiteMapState* siteMaps_ = nullptr;
    StoreLegacyImport* legacyImport_ = nullptr;

    // Plan sharing (store_share.cpp).
    void takeOverSharedPlan(ostrakel::PlanInput plan, const std::string& shownName);
};

} // namespace trevanor
