// What the application state holds itself: the synced records, the current plan, the data
// folder, the pools and clients every road shares, and the roads. A private base of `Store`, so
// that its members and roads read them directly.
#pragma once

#include "trevanor/state/said.hpp"
#include "trevanor/state/settings_writes.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace ostrakel {
class HttpClient;
class JSONFileStore;
class Settings;
class SyncClient;
} // namespace ostrakel

namespace trevanor {

class StoreAccount;
class StoreAtlas;
class StoreCards;
class StoreCaves;
class StoreCert;
class StoreCertCards;
class StoreDrafts;
class StoreGarmin;
class StoreGuided;
class StoreImport;
class StoreInsurance;
class StoreKits;
class StoreLinks;
class StoreLogDraft;
class StorePhotoPlan;
class StorePlace;
class StorePlans;
class StorePromos;
class StoreProposal;
class StoreRec;
class StoreRequests;
class StoreScans;
class StoreSync;
class StoreTrips;
class StoreVizu;
class StoreWizard;
struct StoreSetup;

/// Pauses and time-outs of the state's timed work.
struct StoreTiming {
    std::chrono::milliseconds calcPause{180};     ///< folds a burst of edits into one calculation
    std::chrono::milliseconds saveDelay{800};     ///< the late save after the last change
    std::chrono::milliseconds settingsDelay{300}; ///< a settings file after its last edit
    std::chrono::nanoseconds planTimeout{std::chrono::seconds(20)};
    std::chrono::nanoseconds checkTimeout{std::chrono::seconds(120)};     ///< checking cave run
    std::chrono::nanoseconds fullCheckTimeout{std::chrono::seconds(60)};  ///< the wizard's check
    std::chrono::nanoseconds cardTimeout{std::chrono::seconds(120)};      ///< a plan from a card
    std::chrono::nanoseconds recognizeTimeout{std::chrono::seconds(120)}; ///< a scan's text
    std::chrono::nanoseconds scanLoadTimeout{std::chrono::seconds(60)};   ///< a scan's picture
    std::chrono::milliseconds devicePoll{3000}; ///< between asks whether a code was confirmed
    /// How far this device's clock is off, added to the time that stamps synced records.
    std::chrono::milliseconds clockSkew{0};
    /// The same notice said again within it is one event told twice (a click that ran twice);
    /// said later, it is an event of its own and waits as one.
    std::chrono::milliseconds noticeJoin{1000};
};

/// The members of `Store`, in the order they are made and (in reverse) destroyed. The roads are
/// made with the state, before anything is loaded, and each sits where its own members sat.
struct StoreData {
    explicit StoreData(StoreSetup& setup);
    ~StoreData();
    StoreData(const StoreData&) = delete;
    StoreData& operator=(const StoreData&) = delete;

    std::unique_ptr<StoreSync> syncRoad_;
    std::unique_ptr<StoreAccount> account_;
    std::unique_ptr<StoreWizard> wizard_;
    std::unique_ptr<StorePhotoPlan> photoPlan_;
    std::filesystem::path dir_;
    std::unique_ptr<StoreScans> scans_;
    ostrakel::Settings& defaults_;
    ostrakel::LaunchEnvironment env_;
    bool isolated_;
    StoreTiming timing_;
    std::unique_ptr<ostrakel::JSONFileStore> storage_;
    std::shared_ptr<ostrakel::HttpClient> http_;
    std::unique_ptr<ostrakel::SyncClient> sync_;
    std::unique_ptr<StorePromos> promoCards_;
    /// Server exchanges; the destructor stops and waits for them.
    QThreadPool netPool_;
    std::stop_source netStop_;
    // Off-main work: its own pool, so a run that outlives its time-out starves nothing else.
    QThreadPool calcPool_;
    std::unique_ptr<StorePlans> plans_;
    std::unique_ptr<StoreRec> recPlanner_;
    std::unique_ptr<StoreVizu> vizu_;
    std::unique_ptr<StoreProposal> proposal_;
    int detachedRuns_ = 0; ///< one-off runs started and not handed back yet
    QTimer saveTimer_;
    SettingsWrites settingsWrites_; ///< plan defaults and gas prices, written after a pause
    std::unique_ptr<StoreGarmin> garmin_;
    std::unique_ptr<StoreKits> kits_;
    // The current plan.
    ostrakel::PlanInput tech_;
    bool gasSetInternal_ = false;
    int techHookDepth_ = 0;
    /// Nesting of `setTech` calls, write-backs and listeners' writes included: one outermost
    /// call is one step of the cave plan's undo history.
    int techWriteDepth_ = 0;
    // The synced records.
    std::vector<ostrakel::EquipmentKit> equipment_;
    std::vector<ostrakel::PlanInput> saved_;
    std::vector<ostrakel::RecordSnapshot::LogEntry> log_;
    std::unique_ptr<StoreLogDraft> logDrafts_;
    std::vector<ostrakel::RecordSnapshot::DiveProfile> diveProfiles_;
    std::unique_ptr<StoreImport> imports_;
    std::vector<ostrakel::VizuProfile> vizuProfiles_;
    std::unique_ptr<StoreCaves> caves_;
    std::vector<ostrakel::RecordSnapshot::Certification> certifications_;
    std::unique_ptr<StoreRequests> requests_;
    std::vector<ostrakel::RecordSnapshot::Site> sites_;
    std::vector<ostrakel::RecordSnapshot::Center> centers_;
    ostrakel::RecordSnapshot::Profile profile_;
    std::vector<ostrakel::RecordSnapshot::InsurancePolicy> insurance_;
    std::unique_ptr<StoreCert> cert_;
    std::unique_ptr<StoreCertCards> certCards_;
    std::unique_ptr<StoreInsurance> policies_;
    // Messages.
    bool showMessage_ = false;
    Said message_;
    /// Messages not read yet, oldest first.
    std::deque<Notice> notices_;
    bool readOnly_ = false;
    // Start-up progress: bytes of the data files read, of all.
    std::function<void(std::uintmax_t, std::uintmax_t)> loadProgress_;
    std::uintmax_t loadDone_ = 0;
    std::uintmax_t loadTotal_ = 0;
    std::unique_ptr<StoreAtlas> atlas_;
    std::unique_ptr<StoreCards> cards_;
    std::unique_ptr<StoreTrips> trips_;
    std::unique_ptr<StorePlace> places_;
    std::unique_ptr<StoreLinks> links_;
    std::unique_ptr<StoreDrafts> drafts_;
    std::unique_ptr<StoreGuided> guided_;
};

} // namespace trevanor
