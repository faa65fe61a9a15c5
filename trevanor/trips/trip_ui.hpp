// The one model behind the trip screens: trips in display order, cached fly-after-dive checks,
// saving with messages, and the small texts every trip screen shares.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/phone_dive.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/trips/trip.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_safety.hpp"

#include <QColor>
#include <QObject>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
    };

    TripUI(ostrakel::TripBook& book, Hooks hooks, QObject* parent = nullptr);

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

    ostrakel::TripBook& book_;
    Hooks hooks_;
    std::map<std::string, Cached> checkCache_;
};

} // namespace trevanor
