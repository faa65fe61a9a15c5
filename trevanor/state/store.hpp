// The application state: the data folder and saving, the message channel, the current plan,
// the synced records, the announcements of every field, and the roads that carry the rest.
#pragma once

#include "trevanor/state/said.hpp"
#include "trevanor/state/store_data.hpp"
#include "trevanor/state/store_field.hpp"

#include <QObject>

#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {
class JSONFileStore;
class Settings;
} // namespace ostrakel

namespace trevanor {

class DiveLogState;
class SiteState;
class SiteMapState;
class StoreLegacyImport;

/// The one application state object, living on the GUI thread from start-up to quit. Screens
/// hold no records: they read here and write whole values back through the setters, whose
/// change hooks keep the plan consistent, save later and recalculate off the main thread.
/// Every setter announces each assignment (`changed`, and the field's own signal where there
/// is one), even of an equal value; only `setUnits` of the current system does nothing.
/// Operations report through the message channel (`message`, then `showMessage`) and never throw.
///
/// What belongs to one road of the application (a planner, the caves, the log, the sync...)
/// lives in that road's object, reached from here (`plans()`, `caves()`, `sync()`...) and
/// declared in its own header, so that a screen includes only the roads it uses.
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
    /// A one-off run (a set's review, a check) has not handed back yet.
    bool detachedBusy() const { return detachedRuns_ > 0; }

    // --- Message channel (store.cpp) ------------------------------------------------------------

    /// The latest message, in the language and units of the moment.
    std::string message() const { return message_.shown(); }
    /// The latest message as said, for a screen that shows it again beside its cause.
    const Said& said() const { return message_; }
    bool showMessage() const { return showMessage_; }
    /// A waiting notice carries the Undo of the last change.
    bool showUndoMessage() const;
    /// False also forgets the messages not yet read.
    void setShowMessage(bool shown);
    /// The notice carrying the Undo goes, unanswered: the plan before stays for `undoPlanChange`.
    void withdrawUndoOffer();
    /// The notices keep their texts and lose their Undo: nothing is left for it to take back.
    void dropUndoButtons();
    /// The notice carrying the Undo was answered: it goes, and the change is undone or kept for
    /// good. The other notices wait on. Without an offer nothing changes.
    void settleUndo(bool undo);
    /// Messages not yet read, oldest first, so that none replaces another before it was seen;
    /// the bar shows the newest. The start-up message comes first.
    const std::deque<Notice>& waiting() const { return notices_; }
    /// The texts of `waiting` as they read now.
    std::vector<std::string> notices() const;
    /// The notice at `index` was read; `showMessage` becomes false once none is left. An index
    /// past the end changes nothing. OK on the notice carrying the Undo keeps the change for good.
    void dismissNotice(std::size_t index);
    /// `message` = what is said, then `showMessage` = true; it joins the notices not yet read.
    /// The same said again while it is the newest waiting, or within `timing().noticeJoin`,
    /// is not queued twice: it becomes the newest and counts one time more. Said later behind
    /// another notice, it waits as a notice of its own. A full queue drops its oldest.
    void say(Said said);
    /// `say` of catalogue text `id` with `args` (see `Said::text`).
    template <class... A> void say(int id, const A&... args) { say(Said::text(id, args...)); }
    /// `say` of a text finished as it stands (see `Said::asGiven`).
    void sayAsGiven(std::string text) { say(Said::asGiven(std::move(text))); }
    /// `say` of what concerns the open plan alone: the notice goes once another plan is opened.
    void sayOfPlan(Said said);
    template <class... A> void sayOfPlan(int id, const A&... args) {
        sayOfPlan(Said::text(id, args...));
    }
    /// `say` with the undo offer for `plans().planBeforeChange`, on this notice alone: an earlier
    /// notice that offered one keeps its text and loses its Undo, as the plan it took back is gone.
    void sayWithUndo(Said said);
    template <class... A> void sayWithUndo(int id, const A&... args) {
        sayWithUndo(Said::text(id, args...));
    }
    void saySettingsWriteFailed(const std::exception_ptr& error); ///< text 2, once while shown

    // --- The current plan (store_tech.cpp) ------------------------------------------------------

    const ostrakel::PlanInput& tech() const { return tech_; }
    /// Stores the plan, then runs its change hook with the plan before.
    void setTech(ostrakel::PlanInput plan);

    // --- The synced records, as they stand
    // --------------------------------------------------------

    const std::vector<ostrakel::PlanInput>& saved() const { return saved_; }
    const std::vector<ostrakel::EquipmentKit>& equipment() const { return equipment_; }
    const std::vector<ostrakel::RecordSnapshot::LogEntry>& log() const { return log_; }
    const auto& diveProfiles() const { return diveProfiles_; }
    const std::vector<ostrakel::VizuProfile>& vizuProfiles() const { return vizuProfiles_; }
    const std::vector<ostrakel::RecordSnapshot::Site>& sites() const { return sites_; }
    const std::vector<ostrakel::RecordSnapshot::Center>& centers() const { return centers_; }
    const ostrakel::RecordSnapshot::Profile& profile() const { return profile_; }
    const auto& certifications() const { return certifications_; }
    const auto& insurance() const { return insurance_; }
    /// The ten synced collections as they stand.
    ostrakel::RecordSnapshot snapshot() const;

    // --- What the roads share -------------------------------------------------------------------

    /// The pool of the state's own calculations, for screens that run further variants of a
    /// plan through an `OffMainRun`.
    QThreadPool& calcPool() { return calcPool_; }
    const StoreTiming& timing() const { return timing_; }
    /// The launch environment the state was set up with, read by screens when they open.
    const ostrakel::LaunchEnvironment& launchEnvironment() const { return env_; }
    /// The automated user-interface test build: nothing automatic reaches the server.
    bool isolated() const { return isolated_; }
    /// Runs `work` (a blocking server exchange) off the main thread and hands its failure, or
    /// none, to `done` on the main thread while the state lives.
    void inBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done);
    /// Opens an address in the browser; the system's handler unless a test gave its own.
    void setWebOpener(std::function<void(const std::string&)> open) {
        webOpener_ = std::move(open);
    }
    void openWebPage(const std::string& url);

    // --- The roads
    // --------------------------------------------------------------------------------

    /// The technical planner: the plan's result, opening, saving and undo, the saved plans.
    StorePlans& plans() const { return *plans_; }
    /// The gas proposal of the current plan within the certification limits.
    StoreProposal& proposal() const { return *proposal_; }
    /// Cave drafts, each circuit's last plan and the gas-set page.
    StoreDrafts& drafts() const { return *drafts_; }
    /// The recreational planner.
    StoreRec& recPlanner() const { return *recPlanner_; }
    /// The cave calculations of the current plan.
    StoreVizu& vizu() const { return *vizu_; }
    /// The diver's cave profiles and the community caves.
    StoreCaves& caves() const { return *caves_; }
    /// Kits, plan defaults, team, prices, language, units and the certification switches.
    StoreKits& kits() const { return *kits_; }
    /// What the state asks of the window.
    StoreRequests& requests() const { return *requests_; }
    /// What the diver's cards allow, the issues of a plan and the prompts they raise.
    StoreCert& cert() const { return *cert_; }
    /// The diver's profile and certification cards.
    StoreCertCards& certCards() const { return *certCards_; }
    /// The diver's insurance policies.
    StoreInsurance& policies() const { return *policies_; }
    /// The scanned documents of cards and policies.
    StoreScans& scans() const { return *scans_; }
    /// The log's own operations and the import of dive files (store_dive_log.cpp).
    DiveLogState& diveLog() const { return *diveLog_; }
    /// The new log entry waiting in the log editor.
    StoreLogDraft& logDrafts() const { return *logDrafts_; }
    /// The report of the last import of dives.
    StoreImport& imports() const { return *imports_; }
    /// The diver's sites and centres with their operations (sites/store_sites.cpp).
    SiteState& siteState() const { return *siteState_; }
    /// The site map pictures, the network flag and the OpenStreetMap switch.
    SiteMapState& siteMaps() const { return *siteMaps_; }
    /// The cave plan's place: the sites as places, map tiles and services.
    StorePlace& places() const { return *places_; }
    /// The trip book and the trip screens' model.
    StoreTrips& trips() const { return *trips_; }
    /// The current plan's atlas route.
    StoreAtlas& atlas() const { return *atlas_; }
    /// The cave wizard: its context, undo history, interface state and backdrops.
    StoreWizard& wizard() const { return *wizard_; }
    /// The photo-to-plan wizard and the retrace of a photo plan's route.
    StorePhotoPlan& photoPlan() const { return *photoPlan_; }
    /// The community cave cards.
    StoreCards& cards() const { return *cards_; }
    /// The account server: client, account, sign-in, record sync and conflicts.
    StoreSync& sync() const { return *syncRoad_; }
    /// The account's sign-in and deletion, the account switch question and the plan defaults
    /// that follow the account.
    StoreAccount& account() const { return *account_; }
    /// The partner cards.
    StorePromos& promoCards() const { return *promoCards_; }
    /// Opened links and shared plans.
    StoreLinks& links() const { return *links_; }
    /// The sign-in, the imports of recent dives and the download of their profiles.
    StoreGarmin& garmin() const { return *garmin_; }
    StoreGuided& guided() { return *guided_; } ///< the guided planner's bridge
    /// An older data folder's copy; reading the copied files again (store_legacy_import.cpp).
    StoreLegacyImport& legacyImport();
    void reloadDataFiles();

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
    friend class DiveLogState;
    friend class SiteState;
    friend class StoreAccount;
    friend class StoreAtlas;
    friend class StoreCards;
    friend class StoreCaves;
    friend class StoreCert;
    friend class StoreCertCards;
    friend class StoreDrafts;
    friend class StoreGarmin;
    friend class StoreGuided;
    friend class StoreImport;
    friend class StoreInsurance;
    friend class StoreKits;
    friend class StoreLinks;
    friend class StoreLogDraft;
    friend class StorePhotoPlan;
    friend class StorePlace;
    friend class StorePlans;
    friend class StorePromos;
    friend class StoreProposal;
    friend class StoreRec;
    friend class StoreRequests;
    friend class StoreScans;
    friend class StoreSync;
    friend class StoreTrips;
    friend class StoreVizu;
    friend class StoreWizard;

    /// The notices told about a plan that is no longer open go.
    void dropNoticesOfOtherPlans();

    // Start-up (store_startup.cpp).
    void loadVizuDrafts();
    void loadStartingPlan();
    void loadRecordFiles();
    /// The cave samples of `TREVANOR_SAMPLE`, after loading (store_samples.cpp).
    void applyStartSample();
    void readUserDefaults();
    void stampStorage();
    void showStartupIssues(const std::vector<Said>& shellNotices);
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

    DiveLogState* diveLog_ = nullptr;
    SiteState* siteState_ = nullptr;
    SiteMapState* siteMaps_ = nullptr;
    StoreLegacyImport* legacyImport_ = nullptr;
    std::function<void(const std::string&)> webOpener_;
};

} // namespace trevanor
