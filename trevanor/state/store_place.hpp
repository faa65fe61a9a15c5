// The cave plan's place in the state: the diver's sites as places, the offline map tiles, the
// public map services, picking a site or an atlas entrance, and the cave plans of a site.
#pragma once

#include "trevanor/state/vizu_pick_draft.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {
class Geocoder;
class GeocoderCache;
class OSMTileCache;
class PlaceHttp;
struct PlaceServices;
} // namespace ostrakel

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread.
class StorePlace {
public:
    explicit StorePlace(Store& store);
    ~StorePlace();
    StorePlace(const StorePlace&) = delete;
    StorePlace& operator=(const StorePlace&) = delete;

    /// The diver's sites with a readable id and position, in list order.
    std::vector<ostrakel::DiveSite> diveSites() const;
    /// The offline map tiles in the data folder's "sitemaps/tiles"; made at start, shared with
    /// the map views' tile loads.
    const std::shared_ptr<ostrakel::OSMTileCache>& tileCache() const { return tiles_; }
    /// Makes the site (the matching one of the diver's sites, else the site added and saved) the
    /// plan's site.
    void pickVizuSite(const ostrakel::DiveSite& site);
    /// Binds the cave plan's entrance to an atlas record and clears the plan's site; nothing for
    /// a plan without a cave plan.
    void pickAtlasVizu(const std::string& recordId);
    /// The public map services over the state's HTTP client; every request fails as offline in
    /// the isolated build.
    ostrakel::PlaceHttp placeHttp(const ostrakel::PlaceServices& services) const;
    /// The geocoder over `http`, its answers kept in the data folder's "geocoder-cache.json"
    /// (one cache for the whole state) and its requests spaced by the process's gate.
    std::shared_ptr<ostrakel::Geocoder> geocoder(const ostrakel::PlaceServices& services,
                                                 const ostrakel::PlaceHttp& http) const;
    /// A recorded own place at the top of the site list (replacing the record of the same id);
    /// the dive it was read from gets its name when it has none. An invalid site is refused
    /// with a message.
    void saveOwnPlace(const ostrakel::DiveSite& site);
    /// What the current plan's place picker was left showing; empty for another plan, and once
    /// a place is picked.
    VizuPickDraft pickDraft() const;
    /// Kept for the current plan until a place is picked or another draft replaces it.
    void keepPickDraft(VizuPickDraft draft);

    // The cave plans of a site (store_vizu_plans.cpp).

    /// The saved plans with a cave plan, newest saved first.
    std::vector<ostrakel::PlanInput> vizuPlans() const;
    /// A new open-circuit cave plan at the site (kept among the sites); offers the undo.
    void newVizuPlan(const ostrakel::DiveSite& site, bool saveFirst);
    void openVizuPlan(const ostrakel::PlanInput& plan);
    /// The listed site the place repeats, else the place added and saved.
    ostrakel::DiveSite keepVizuSite(const ostrakel::DiveSite& site);
    /// `plan` replaces the current plan at once, the former one offered for undo.
    void replacePlanForSite(ostrakel::PlanInput plan, const std::string& siteName);

private:
    friend class Store;

    Store& store_;
    std::shared_ptr<ostrakel::OSMTileCache> tiles_;
    mutable std::shared_ptr<ostrakel::GeocoderCache> geocoderCache_;
    std::optional<VizuPickDraft> pickDraft_;
};

} // namespace trevanor
