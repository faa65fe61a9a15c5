// Ready-made decompression plans for a dive site, and the one-line gas summary of its card.
#include "ostrakel/sites/site_planning.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrakel::SitePlanning {

namespace {

// Builds decompression plans for a dive site from the library's sample plans and condenses two of
// them into one line of text. plan() overwrites the sample's name, site id, environment, gradient
// factors and level before it asks for a gas set, because the proposal is made from that filled-in
// plan. summary() calls it twice, open circuit and rebreather, and reads nothing but the cylinders
// of the results.
constexpr TextId summaryText{1376};

} // namespace

bool isTechnical(const DiveSite& site) {
    // The limit itself is not technical: 40 m gives false by depth, 40.5 m gives true. An unknown
    // depth leaves the answer to the grade and the type.
    return (site.maxDepthM && *site.maxDepthM > 40) ||
           site.difficulty == SiteDifficulty::technical || site.type == SiteType::vizu;
}

std::optional<double> depth(const DiveSite& site, std::optional<double> loggedMaxDepthM) {
    // Zero or a negative number counts as unknown, here and for the logged depth, so a returned
    // value is above zero.
    if (site.maxDepthM && *site.maxDepthM > 0) {
        return site.maxDepthM;
    }
    if (loggedMaxDepthM && *loggedMaxDepthM > 0) {
        return loggedMaxDepthM;
    }
    return std::nullopt;
}

PlanInput plan(const DiveSite& site, bool ccr, double depthM, double bottomMinutes) {
    PlanInput out = ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    if (!site.name.empty()) {
        out.name = site.name;
    }
    out.siteId = site.id.lowercaseText();
    out.env = DiveEnvironment::fromStored(site.altitudeM, site.water, std::nullopt, std::nullopt);
    // The size check also covers an empty list, where begin() + 1 would lie past the end.
    if (out.cylinders.size() > 1) {
        out.cylinders.erase(out.cylinders.begin() + 1, out.cylinders.end());
    }
    out.settings.model = DecoModel::buhlmannGF(30, 70);
    const double rate = depthM >= 0 ? out.settings.descentRate : out.settings.ascentRate;
    // The level's time is bottom time plus travel time: 30 m at a rate of 20 m/min with 20 minutes
    // on the bottom gives 20 + 1.5 = 21.5. The absolute value keeps a negative depth from
    // shortening it.
    out.levels = {DiveLevel(Uuid::random(), depthM, bottomMinutes + std::fabs(depthM) / rate, 0)};
    if (auto proposed = GasProposal::fresh(out, std::nullopt, std::nullopt)) {
        return std::move(*proposed);
    }
    return GasProposal::markProposed(out);
}

std::string summary(const DiveSite& site, double depthM) {
    const auto open = plan(site, false, depthM, defaultBottomMinutes);
    const auto ccr = plan(site, true, depthM, defaultBottomMinutes);
    std::vector<std::string> gases;
    for (const auto& cylinder : open.cylinders) {
        if (cylinder.role != GasRole::bottom && cylinder.role != GasRole::deco) {
            continue;
        }
        auto name = cylinder.gas.name();
        // Two cylinders with the same gas name are printed once, at the place of the first; a
        // linear search keeps the cylinder order.
        if (std::find(gases.begin(), gases.end(), name) == gases.end()) {
            gases.push_back(std::move(name));
        }
    }
    std::string openText;
    for (const auto& gas : gases) {
        if (!openText.empty()) {
            openText += " + ";
        }
        openText += gas;
    }
    std::string diluent = "\u2014";
    for (const auto& cylinder : ccr.cylinders) {
        if (cylinder.role == GasRole::diluent) {
            diluent = cylinder.gas.name();
            break;
        }
    }
    const std::string depthText =
        Units::number(depthM, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
    return I18n::text(summaryText, depthText, openText, diluent);
}

} // namespace ostrakel::SitePlanning
