// The one model behind the trip screens: trips in display order, cached fly-after-dive checks,
// saving with messages, and the small texts every trip screen shares.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/phone_dive.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/photos/photo_record.hpp"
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
        ostrakel::TripBook::Judge judge;
        std::function<std::vector<ostrakel::PhoneDive>()> pending;
        std::function<void(const std::string&)> show;
        std::function<void(const ostrakel::PlanInput&)> keepPlan;
        /// The account holds a refresh token and a server address.
        std::function<bool()> signedIn;
        /// Where pictures are prepared and decoded; the global pool when none.
        QThreadPool* pool = nullptr;
    };

    TripUI(ostrakel::TripBook& book, Hooks hooks, QObject* parent = nullptr);
    ~TripUI() override;

    ostrakel::TripBook& book() { return book_; }
    const Hooks& hooks() const { return hooks_; }

    /// The book's trips in display order, now.
    std::vector<ostrakel::Trip> trips() const;
    /// Recomputed only when the trip, the log's ids, dates, durations and depths or a plan the
    /// trip refers to changed.
    std::vector<ostrakel::TripSafety::FlightCheck> checks(const ostrakel::Trip& trip);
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
    bool signedIn() const { return hooks_.signedIn && hooks_.signedIn(); }
    QThreadPool& pool() const;

    static std::string dates(const ostrakel::Trip& trip);
    static std::string title(const ostrakel::Trip& trip);
    static std::string local(std::string_view text);
    static std::string zoneLabel(std::string_view zone);
    static QColor amber();

    /// Entries the cache holds; for tests.
    std::size_t cachedTrips() const { return checkCache_.size(); }

signals:
    /// The trips or anything the application state holds changed.
    void changed();

private:
    struct Cached {
        std::size_t key = 0;
        std::vector<ostrakel::TripSafety::FlightCheck> checks;
    };

    struct PhotoRun;
    void nextPhoto(const std::shared_ptr<PhotoRun>& run);

    ostrakel::TripBook& book_;
    Hooks hooks_;
    std::map<std::string, Cached> checkCache_;
    /// Stops the preparations still running when the model goes.
    std::shared_ptr<ostrakel::CancellationSource> stop_;
};

} // namespace trevanor
