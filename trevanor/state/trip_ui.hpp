// The one model behind the trip screens: trips in display order, cached fly-after-dive checks,
// saving with messages, and the small texts every trip screen shares.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/phone_dive.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/places/dive_center.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/trips/trip.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_safety.hpp"

#include <QColor>
#include <QObject>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QThreadPool;
class QUrl;

namespace ostrakel {
class CancellationSource;
}

namespace trevanor {

class TripUI : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::vector<ostrakel::DiveLogEntry>()> log;
        /// The current plan first when it is not saved, then the saved plans.
        std::function<std::vector<ostrakel::PlanInput>()> plans;
        /// A judge of the given logged dives that may run on any thread: it holds copies of what
        /// it reads. Made on the main thread each time a trip's checks are worked out.
        std::function<ostrakel::TripBook::Judge(const std::vector<ostrakel::DiveLogEntry>&)>
            judgeFor;
        std::function<std::vector<ostrakel::PhoneDive>()> pending;
        std::function<void(const Said&)> show;
        std::function<void(const ostrakel::PlanInput&)> keepPlan;
        /// The account holds a refresh token and a server address.
        std::function<bool()> signedIn;
        std::function<std::vector<ostrakel::DiveSite>()> sites;
        std::function<std::vector<ostrakel::DiveCenter>()> centers;
        std::function<std::vector<ostrakel::DiverCertification>()> certs;
        /// What the judge's results depend on beside the log: gradient factors, profiles.
        std::function<std::string()> judgeKey;
        /// The trip switch of the user defaults; on when absent.
        std::function<bool()> fixOn;
        /// The trip is held in a sync conflict.
        std::function<bool(const std::string&)> held;
        /// Brings up the sheet of the trip's sync conflict; false when it is not held.
        std::function<bool(const std::string&)> review;
        /// Where pictures are prepared and decoded; the global pool when none.
        QThreadPool* pool = nullptr;
        /// Opens an address outside the application (a phone number); the desktop's safe
        /// opener when none.
        std::function<bool(const QUrl&)> openUrl;
    };

    TripUI(ostrakel::TripBook& book, Hooks hooks, QObject* parent = nullptr);
    ~TripUI() override;

    ostrakel::TripBook& book() { return book_; }
    const Hooks& hooks() const { return hooks_; }

    /// The book's trips in display order, now.
    std::vector<ostrakel::Trip> trips() const;
    /// The checks worked out for what the trip, the log's ids, dates, durations and depths, the
    /// plans the trip refers to and the judge's inputs are now. When they are not known yet
    /// they are worked out off the main thread, `checksReady` follows, and this gives nothing.
    std::vector<ostrakel::TripSafety::FlightCheck> checks(const ostrakel::Trip& trip);
    /// The trip's checks are being worked out for its current inputs.
    bool checking(const ostrakel::Trip& trip);
    bool hasWarning(const ostrakel::Trip& trip);
    /// Stores the trip; on a refusal or a failed write shows why and gives false.
    bool save(const ostrakel::Trip& trip);

    struct PlanWarning {
        ostrakel::Trip trip;
        ostrakel::TripSafety::FlightCheck check;
    };
    /// Too-early flights that planned dives of this plan cause, each trip once.
    std::vector<PlanWarning> planWarnings(const ostrakel::PlanInput& plan);

    /// Prepares the files off the main thread, one after the other in order, and stores each
    /// as a photo of the owner; then shows every distinct problem once, one per line, and
    /// calls `done`. Files that cannot be read are skipped; the photos stored stay stored
    /// whatever happens to the others.
    void addPhotos(std::vector<std::filesystem::path> files, ostrakel::PhotoOwnerKind kind,
                   std::string ownerId, std::optional<std::string> tripId, bool keepOriginal,
                   bool keepLocation, std::function<void()> done = {});
    /// The trip switch; on when the hooks have none.
    bool fixOn() const { return !hooks_.fixOn || hooks_.fixOn(); }
    bool signedIn() const { return hooks_.signedIn && hooks_.signedIn(); }
    bool held(const std::string& id) const { return hooks_.held && hooks_.held(id); }
    bool reviewConflict(const std::string& id) const { return hooks_.review && hooks_.review(id); }
    QThreadPool& pool() const;

    std::vector<ostrakel::DiveLogEntry> log() const;
    std::vector<ostrakel::DiveSite> sites() const;
    std::vector<ostrakel::DiveCenter> centers() const;
    std::vector<ostrakel::DiverCertification> certs() const;
    /// Look-ups by id ignoring letter case.
    std::optional<ostrakel::DiveLogEntry> entry(std::string_view id) const;
    std::optional<ostrakel::DiveSite> site(std::string_view id) const;
    std::optional<ostrakel::DiveCenter> center(std::string_view id) const;
    std::vector<ostrakel::DiveLogEntry> suggestedDives(const ostrakel::Trip& trip) const;
    std::vector<ostrakel::DiveSite> suggestedSites(const ostrakel::Trip& trip) const;
    /// Shows a text through the state's message.
    void show(const Said& said) const;
    /// Opens the address through the hook, else the desktop's safe opener; false when nothing
    /// was opened.
    bool openAddress(const QUrl& url) const;

    /// Asks the trips page to show a trip; the page takes the request when it appears.
    void openTrip(const std::string& id);
    std::string takeRequestedTrip();

    static std::string dates(const ostrakel::Trip& trip);
    static std::string title(const ostrakel::Trip& trip);
    static std::string local(std::string_view text);
    static std::string zoneLabel(std::string_view zone);
    static QColor amber();
    /// A "tel:" link of the digits and a leading plus; none without a digit.
    static std::optional<std::string> phoneURL(std::string_view text);

    /// Entries the cache holds; for tests.
    std::size_t cachedTrips() const { return checkCache_.size(); }

signals:
    /// The trips or anything the application state holds changed.
    void changed();
    /// Someone asked to see a trip.
    void tripRequested(const QString& id);
    /// A trip's checks were worked out: the screens that show them ask again.
    void checksReady(const QString& tripId);

private:
    /// Everything the checks of one trip depend on, compared whole: no hash stands for it.
    struct CheckKey {
        /// Every field compared, as the stored form holds them.
        ostrakel::Trip trip;
        /// Shared by every trip's key made from the same reading of the log.
        std::shared_ptr<const std::vector<std::string>> log;
        std::vector<std::string> plans;
        std::string judge;
        std::string zone;
        std::int64_t day = 0;
        bool operator==(const CheckKey& other) const;
    };
    /// What every trip's checks read of the state, read once per turn of the event loop: a
    /// list of many trips drawn at once reads the log once.
    struct Inputs {
        std::shared_ptr<const std::vector<ostrakel::DiveLogEntry>> log;
        std::shared_ptr<const std::vector<std::string>> logKey;
        std::vector<ostrakel::PlanInput> plans;
        std::string judge;
        std::string zone;
        std::int64_t day = 0;
    };
    const Inputs& inputs();
    CheckKey keyOf(const ostrakel::Trip& trip, const Inputs& in) const;
    void startChecks(const ostrakel::Trip& trip, CheckKey key, const Inputs& in);
    struct Cached {
        CheckKey key;
        std::vector<ostrakel::TripSafety::FlightCheck> checks;
    };

    struct PhotoRun;
    void nextPhoto(const std::shared_ptr<PhotoRun>& run);

    ostrakel::TripBook& book_;
    Hooks hooks_;
    std::map<std::string, Cached> checkCache_;
    /// The inputs each trip's run in flight works for; a newer request replaces it.
    std::map<std::string, CheckKey> running_;
    std::optional<Inputs> inputs_;
    std::string requested_;
    /// Stops the preparations still running when the model goes.
    std::shared_ptr<ostrakel::CancellationSource> stop_;
};

} // namespace trevanor
