// What the application state holds: the user's records, results, timers, pools and clients,
// and how it is set up. A private base of `Store`, so that its members read them directly.
#pragma once

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/log_draft.hpp"
#include "trevanor/state/rec_state.hpp"
#include "trevanor/state/settings_writes.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/state/vizu_key.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include "ostrakel/cave/edit/vizu_history.hpp"
#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"
#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/cert/certificate_file_store.hpp"
#include "ostrakel/deco/gas_set_draft_model.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/garmin_connect_client.hpp"
#include "ostrakel/docs/damaged_plan_record.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/sites/osm_tile_cache.hpp"
#include "ostrakel/sync/deep_link.hpp"
#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/promo_card.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/sync/scan_file_transfer.hpp"
#include "ostrakel/sync/sync_account.hpp"
#include "ostrakel/sync/sync_conflict.hpp"
#include "ostrakel/sync/sync_engine.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrakel {
struct DiveSite;
class PlaceHttp;
struct PlaceServices;
struct PlanShareLink;
class JSONFileStore;
class HttpClient;
class SecretStore;
class SyncClient;
struct VizuCard;
namespace VizuCards {
struct Calculation;
}
class AutoSyncDriver;
class Settings;
class SitePhotoStore;
class TripBook;
struct DiveLogEntry;
} // namespace ostrakel

namespace trevanor {

class StoreGuided;
class StoreGarmin;
class StoreAccount;
class StoreCert;
class TripUI;
class PhotoRetraceRun;

/// Pauses and time-outs of the state's timed work.
struct StoreTiming {
    std::chrono::milliseconds calcPause{180};     ///< folds a burst of edits into one calculation
    std::chrono::milliseconds saveDelay{800};     ///< the late save after the last change
    std::chrono::milliseconds settingsDelay{300}; ///< a settings file after its last edit
    std::chrono::nanoseconds planTimeout{std::chrono::seconds(20)};
    std::chrono::nanoseconds checkTimeout{std::chrono::seconds(120)};    ///< checking cave run
    std::chrono::nanoseconds fullCheckTimeout{std::chrono::seconds(60)}; ///< the wizard's check
    std::chrono::nanoseconds cardTimeout{std::chrono::seconds(120)};     ///< a plan from a card
    std::chrono::milliseconds devicePoll{3000}; ///< between asks whether a code was confirmed
    /// How far this device's clock is off, added to the time that stamps synced records.
    std::chrono::milliseconds clockSkew{0};
};

/// Where the certification gas limits of a plan come from; both give none (no limits) until
/// the diver's certifications are kept. `limits` respects the diver's check switch; `raw` is
/// what the cards grant whatever the switch says.
struct CertLimitSource {
    std::function<std::optional<ostrakel::CertCapabilities>(const ostrakel::PlanInput&)> limits;
    std::function<std::optional<ostrakel::CertCapabilities>(const ostrakel::PlanInput&)> raw;
};

/// A survey read from a file that duplicates a saved profile, for the diver to decide.
struct StoreSurveyDuplicate {
    ostrakel::VizuProfile existing;
    ostrakel::VizuProfile next;
    std::string message;
};

/// What records pulled from the server did to the lists.
struct StorePulledCounts {
    int received = 0;
    int deleted = 0;
    int skipped = 0;
    ostrakel::SyncEngine::ItemSet acceptedItems;
};

struct StoreSetup {
    std::filesystem::path dir; ///< the data folder, already created and locked
    ostrakel::Settings& defaults;
    ostrakel::LaunchEnvironment env{};
    bool isolated = false; ///< the automated user-interface test build
    StoreTiming timing{};
    /// The transport of the account server client; curl when none is given.
    std::shared_ptr<ostrakel::HttpClient> http{};
    /// Where the account's tokens live; the desktop's secret service when none is given.
    std::shared_ptr<ostrakel::SecretStore> secrets{};
    /// The Garmin services; Garmin's own when none are given.
    std::optional<ostrakel::GarminServices> garminServices{};
    /// How map tiles are fetched; over `http` (refused while isolated) when not given.
    ostrakel::OSMTileCache::Fetch tileFetch{};
    /// The folder cannot be written: everything is read, nothing is saved or synced.
    bool readOnly = false;
    /// Texts of the shell about this start (a read-only folder, reset settings), shown before
    /// the load problems of the data folder in the first message.
    std::vector<std::string> startNotices{};
    /// Told after each file read at start-up: the bytes of the data files read so far and in
    /// all; the window may draw meanwhile.
    std::function<void(std::uintmax_t done, std::uintmax_t total)> loadProgress{};
};

/// The members of `Store`, in the order they are made and (in reverse) destroyed.
struct StoreData {
    using Results = std::vector<ostrakel::PlanResult>;
    using NdlTable = std::map<std::string, std::int64_t, std::less<>>;
    using Progress = std::pair<std::int64_t, std::int64_t>; ///< done, total

    struct LastImport {
        ostrakel::Date at;
        std::string text;

        friend bool operator==(const LastImport&, const LastImport&) = default;
    };

    explicit StoreData(StoreSetup& setup);
    ~StoreData();
    StoreData(const StoreData&) = delete;
    StoreData& operator=(const StoreData&) = delete;

    std::vector<ostrakel::SyncRecordConflict> syncConflicts_;
    std::string syncStatus_;
    // Files moved of all in the running sync's file transfer; none outside one.
    std::pair<int, int> syncFiles_{0, 0};
    std::map<std::string, ostrakel::AnyJSON> syncBases_;
    std::map<std::string, ostrakel::AnyJSON> syncExtras_;
    bool syncTablesLoaded_ = false;
    std::unique_ptr<ostrakel::AutoSyncDriver> autoSync_;
    QMetaObject::Connection autoSyncWatch_;
    std::unique_ptr<StoreAccount> account_;
    std::unique_ptr<VizuBoardUI> vizuBoardUI_;
    std::shared_ptr<VizuBackdropStore> vizuBackdrops_;
    PhotoRetraceRun* photoRetrace_ = nullptr;
    std::vector<ostrakel::PhotoRecord> seenPhotoRecords_;
    std::filesystem::path dir_;
    // The scans of certification cards and of insurance policies, fixed for the state's life.
    ostrakel::CertificateFileStore certFiles_;
    ostrakel::CertificateFileStore insuranceFiles_;
    ostrakel::Settings& defaults_;
    ostrakel::LaunchEnvironment env_;
    bool isolated_;
    StoreTiming timing_;
    std::unique_ptr<ostrakel::JSONFileStore> storage_;
    std::shared_ptr<ostrakel::HttpClient> http_;
    std::unique_ptr<ostrakel::SyncClient> sync_;
    ostrakel::SyncAccount syncAccount_;
    bool syncBusy_ = false;
    std::vector<ostrakel::PromoCard> promos_;
    std::string promoKey_;
    std::chrono::steady_clock::time_point promoLoadedAt_{};
    bool promoLoadedOnce_ = false;
    /// Server exchanges; the destructor stops and waits for them.
    QThreadPool netPool_;
    std::stop_source netStop_;
    // Off-main work: its own pool, so a run that outlives its time-out starves nothing else.
    QThreadPool calcPool_;
    OffMainRun techRun_;
    OffMainRun recRun_;
    OffMainRun vizuRun_;
    OffMainRun proposalRun_;
    QTimer saveTimer_;
    SettingsWrites settingsWrites_; ///< plan defaults and gas prices, written after a pause
    std::unique_ptr<StoreGarmin> garmin_;
    // Technical planner and gas set.
    std::string language_;
    ostrakel::PlanInput tech_;
    std::vector<ostrakel::PlanInput> vizuDrafts_;
    bool gasSetInternal_ = false;
    int techHookDepth_ = 0;
    std::optional<std::optional<ostrakel::CertCapabilities>> proposalCaps_;
    std::optional<std::string> handedSetKey_;
    CertLimitSource certLimits_;
    // Records and defaults.
    RecState rec_;
    std::vector<ostrakel::EquipmentKit> equipment_;
    ostrakel::PlanDefaults planDefaults_;
    std::vector<ostrakel::DamagedPlanRecord> damagedPlans_;
    std::vector<ostrakel::PlanInput> saved_;
    std::vector<ostrakel::RecordSnapshot::LogEntry> log_;
    std::optional<LogDraft> logDraft_;
    std::vector<ostrakel::RecordSnapshot::DiveProfile> diveProfiles_;
    std::optional<LastImport> lastImport_;
    std::vector<ostrakel::VizuProfile> vizuProfiles_;
    std::optional<ostrakel::VizuProfile> vizuProfileInUse_;
    std::optional<std::string> vizuProfileSelectedId_;
    bool vizuIntroVisible_ = false;
    std::vector<ostrakel::RecordSnapshot::Certification> certifications_;
    std::optional<bool> certCheckUser_;
    bool testerAccount_ = false;
    bool eqDontAsk_ = false;
    std::optional<std::pair<ostrakel::Uuid, std::vector<ostrakel::Cylinder>>> templatePlan_;
    std::set<ostrakel::Uuid> kitApplied_;
    bool openEquipmentRequest_ = false;
    std::int64_t guideRequest_ = 0;
    bool openCylindersRequest_ = false;
    bool scrollToPlanDefaults_ = false;
    std::int64_t focusInputsRequest_ = 0;
    std::vector<ostrakel::RecordSnapshot::Site> sites_;
    std::vector<ostrakel::RecordSnapshot::Center> centers_;
    ostrakel::RecordSnapshot::Profile profile_;
    std::vector<ostrakel::RecordSnapshot::InsurancePolicy> insurance_;
    std::unique_ptr<StoreCert> cert_;
    // Results and messages.
    ostrakel::UnitSystem units_ = ostrakel::UnitSystem::metric;
    ostrakel::PlanResult result_;
    bool showBailout_ = false;
    std::optional<ostrakel::PlanResult> bailout_;
    Results recResults_;
    bool showMessage_ = false;
    std::string message_;
    /// Messages not read yet, oldest first; the window shows the first until it is dismissed.
    std::deque<std::string> notices_;
    bool readOnly_ = false;
    // Start-up progress: bytes of the data files read, of all.
    std::function<void(std::uintmax_t, std::uintmax_t)> loadProgress_;
    std::uintmax_t loadDone_ = 0;
    std::uintmax_t loadTotal_ = 0;
    bool showUndoMessage_ = false;
    std::optional<ostrakel::PlanInput> planBeforeChange_;
    // Planner runs.
    bool techBusy_ = false;
    bool recBusy_ = false;
    std::vector<std::int64_t> recNdls_;
    std::vector<std::optional<std::int64_t>> recGasMax_;
    NdlTable ndlTable_;
    std::vector<std::optional<std::int64_t>> recMinIntervals_;
    NdlTable ndlNextTable_;
    std::optional<std::string> recError_;
    // Cave calculations.
    std::optional<ostrakel::Vizu::VizuResult> vizuResult_;
    bool vizuBusy_ = false;
    bool vizuChecking_ = false;
    std::optional<Progress> vizuProgress_;
    std::optional<std::string> vizuError_;
    std::int64_t vizuGeneration_ = 0;
    std::unordered_map<VizuKey, ostrakel::Vizu::VizuResult> vizuCache_;
    std::vector<VizuKey> vizuCacheOrder_;
    // Read on first use.
    std::optional<std::vector<ostrakel::TeamMember>> teamStore_;
    std::optional<ostrakel::GasPrices> gasPricesStore_;
    std::unique_ptr<ostrakel::SitePhotoStore> sitePhotos_;
    std::unique_ptr<ostrakel::TripBook> tripBook_;
    std::shared_ptr<ostrakel::OSMTileCache> tiles_;
    TripUI* tripUI_ = nullptr;
    std::optional<ostrakel::DeepLink> pendingLink_;
    std::unique_ptr<ostrakel::GasSetDraftModel> gasSet_;
    std::unique_ptr<StoreGuided> guided_;
};

} // namespace trevanor
