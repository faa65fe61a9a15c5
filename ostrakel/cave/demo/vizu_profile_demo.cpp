// The demo cave of the cave profile samples.
#include "ostrakel/cave/demo/vizu_profile_demo.hpp"

#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/places/vizu_sites.hpp"

#include <algorithm>

namespace ostrakel::VizuProfileUI {

Demo demo(const PlanInput& plan) {
    // A fixed, valid name and position: the site always exists.
    DiveSite site = *VizuSites::manual("Cenote Prueba", 20.5, -87.3, "");
    const std::string siteId = site.id.lowercaseText();
    VizuProfile profile = VizuProfileEdit::newProfile("Cenote Prueba", siteId, site.name,
                                                      site.latitude, site.longitude, 6, 100, 12);
    profile = VizuProfileEdit::addPoint(profile, "1", 150, 18, "");
    const auto one = std::find_if(profile.stations.begin(), profile.stations.end(),
                                  [](const VizuStation& s) { return s.id == "1"; });
    if (one != profile.stations.end()) {
        VizuStation named = *one;
        named.name = "T1";
        named.features = {VizuFeature{.kind = VizuFeatureKind::restriction}};
        profile = VizuProfileEdit::updateStation(profile, named);
    }
    profile = VizuProfileEdit::branch(profile, "2", "A", VizuSide::right, 50, 15, VizuLegKind::jump,
                                      10, "");
    profile =
        VizuProfileEdit::updateLegFeatures(profile, "4",
                                           {VizuFeature{.kind = VizuFeatureKind::flow,
                                                        .flow = VizuFlowDir::toFrom,
                                                        .strength = VizuFlowStrength::medium}});
    PlanInput demoPlan = plan;
    demoPlan.siteId = siteId;
    if (const auto route = VizuRoutePlanner::route(profile, "4", {}, std::nullopt, std::nullopt)) {
        demoPlan = VizuRoutePlanner::apply(demoPlan, *route);
    }
    return Demo{std::move(demoPlan), std::move(site), std::move(profile)};
}

} // namespace ostrakel::VizuProfileUI
