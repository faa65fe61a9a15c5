// The trips in the state: the trip book loaded with the data folder, the dive sites' own
// photos, the trip screens' model and what the trip checks read of the log and the plans.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/util/date.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel {
class SitePhotoStore;
class TripBook;
} // namespace ostrakel

namespace trevanor {

class Store;
class TripUI;

/// Lives as long as the state and only on its thread; the trip book's changes are announced as
/// the state's `Field::trips` and `Field::tripPhotos`.
class StoreTrips {
public:
    explicit StoreTrips(Store& store);
    ~StoreTrips();
    StoreTrips(const StoreTrips&) = delete;
    StoreTrips& operator=(const StoreTrips&) = delete;

    /// The trip book, loaded with the data folder; its changes announce `Field::trips`.
    ostrakel::TripBook& tripBook();
    /// The trip screens' model, made on first use.
    TripUI& tripUI();
    /// The dive sites' own photo folder "sitephotos", made with the trip book.
    ostrakel::SitePhotoStore& sitePhotos();
    /// Puts a valid plan that is not saved yet first among the saved plans and saves.
    void keepPlan(const ostrakel::PlanInput& plan);
    /// The log as the trip checks read it; entries without a usable id or date are left out.
    std::vector<ostrakel::DiveLogEntry> tripLog() const;
    /// Judges these logged dives (deco, clear-to-fly time) at the current plan's gradient factors
    /// from copies of their profiles, so that it may run on any thread.
    std::function<std::pair<std::optional<bool>, std::optional<ostrakel::Date>>(
        const ostrakel::DiveLogEntry&)>
    tripJudge(const std::vector<ostrakel::DiveLogEntry>& dives) const;
    /// The demo trip of `TREVANOR_SAMPLE=trips`, with its dives and plan.
    void applyTripSample();

private:
    friend class Store;
    friend class StoreAccount;
    friend class StoreSync;
    friend class DiveLogState;

    void loadTrips();

    Store& store_;
    /// The photo records last seen, so that only a real change is announced to the sync.
    std::vector<ostrakel::PhotoRecord> seenPhotoRecords_;
    std::unique_ptr<ostrakel::SitePhotoStore> sitePhotos_;
    std::unique_ptr<ostrakel::TripBook> tripBook_;
    TripUI* tripUI_ = nullptr;
};

} // namespace trevanor
