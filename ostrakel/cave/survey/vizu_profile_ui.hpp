// Short texts, line groups and small edits of cave profiles shared by the profile screens.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct SharedVizu;

/// Pure functions of their arguments; texts in the current language and unit system.
namespace VizuProfileUI {

/// Joins the parts of the one-line texts.
inline constexpr std::string_view separator = " \u00B7 ";

/// Every feature kind but flow, which belongs to legs, in declared order.
const std::vector<VizuFeatureKind>& stationFeatures();

struct LineGroup {
    std::string line; ///< empty for the main line
    std::vector<VizuStation> stations;
    bool operator==(const LineGroup&) const = default;
};

/// Stations by line, main line first, each line's stations nearest first; lines without
/// stations are left out.
std::vector<LineGroup> groups(const VizuProfile& profile);
/// A blank name is the main line, whose catalogue name starts with a capital.
std::string lineName(std::string_view line);
/// The first leg ending at the station; null when none does. Points into `profile`.
const VizuLeg* legOf(const VizuProfile& profile, std::string_view stationId);
std::string featureName(VizuFeatureKind kind);
/// A depth in the current unit system with its label.
std::string depthText(double depthM);
/// Catalogue text for the "own" licence, else the code as stored.
std::string licenceName(std::string_view licence);
/// The station's distance from the entrance; 0 when it has none.
double distanceOf(const VizuProfile& profile, std::string_view stationId);
/// Label, distance, depth, the station's features and those of the leg ending there.
std::string summary(const VizuProfile& profile, const VizuStation& station);
std::string stats(const VizuProfile& profile);
std::string sharedStats(const SharedVizu& cave);
std::string sharedBy(const SharedVizu& cave);
/// Nothing for a hand-drawn profile.
std::optional<std::string> sourceLine(const VizuProfile& profile);
std::string title(const VizuProfile& profile);
/// The user's-site mark, the region and the place: the distance when given, else the position.
std::string siteSubtitle(const DiveSite& site, std::optional<double> km, bool mine);
/// Removes every feature of the kind when one is there, else appends a bare one.
std::vector<VizuFeature> toggle(std::vector<VizuFeature> features, VizuFeatureKind kind);

struct Flow {
    std::optional<VizuFlowDir> direction{};
    VizuFlowStrength strength = VizuFlowStrength::medium;
    bool operator==(const Flow&) const = default;
};

/// The flow of the leg ending at the station; no direction, medium without one.
Flow flowOf(const VizuProfile& profile, std::string_view stationId);
/// The leg's flow features replaced by one of the direction, or none without a direction.
VizuProfile withFlow(const VizuProfile& profile, std::string_view stationId,
                     std::optional<VizuFlowDir> direction, VizuFlowStrength strength);
/// The first letter A to Z not used as a line name (case ignored), else "L" and the count.
std::string nextLineName(const VizuProfile& profile);
/// A point 50 m beyond the farthest station of the line; unchanged for an unknown line.
VizuProfile addPointAtEnd(const VizuProfile& profile, std::string_view line);
/// The profiles of the site (case ignored), newest first; none without a site.
std::vector<VizuProfile> forSite(const std::vector<VizuProfile>& profiles,
                                 const std::optional<std::string>& siteId);
/// Every profile of the same id (case ignored) replaced in place, else the profile put first.
std::vector<VizuProfile> upsert(std::vector<VizuProfile> profiles, const VizuProfile& profile);
/// The profile bound to the site; unchanged without one. Position and a non-blank name stay.
VizuProfile attach(VizuProfile profile, const DiveSite* site);

struct PickedSite {
    std::vector<DiveSite> sites{};
    DiveSite site{};
    bool added = false;
};
/// The first site of the list with the same id or repeated by `site`, the list unchanged;
/// else the list with the site merged in and the merged record, added. A site the merge
/// refuses is given back as it is, not added.
PickedSite pickSite(const std::vector<DiveSite>& sites, const DiveSite& site);

} // namespace VizuProfileUI

} // namespace ostrakel
