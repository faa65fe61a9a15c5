// Short texts, line groups and small edits of cave profiles shared by the profile screens.
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"

#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/distance_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace ostrakel::VizuProfileUI {

namespace {

// Turns cave profiles, shared caves and dive sites into short display texts, groups stations by
// line, and makes small edits. Texts are looked up by number and their parts joined with one
// separator, while distances, lengths and depths come from the graph summaries. A station's flow
// belongs to the first leg arriving at it, so reading and changing the flow go through the same
// leg lookup. The edits return a changed copy and leave the caller's object as it was, so the
// caller has to keep the result.
constexpr int featureBaseText = 1761;
constexpr int mainLineText = 1811;
constexpr int depthMissingText = 2885;
constexpr int statsText = 1909;
constexpr int statsSomeDepthsText = 2891;
constexpr int statsNoDepthText = 2890;
constexpr int mySiteText = 1899;
constexpr int ownLicenceText = 1921;
constexpr int sharedByText = 1975;
constexpr int sourceText = 1913;
constexpr int untitledText = 1901;
constexpr std::size_t maxNameLength = 120;
constexpr double pointBeyondEndM = 50;

// Ids are matched without regard to case; `attach`, for one, stores the site id in lower case,
// while other ids are compared as they come.
bool sameId(std::string_view a, std::string_view b) {
    return lowerCased(a) == lowerCased(b);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        // The test looks at the text so far, not at the part's index, so empty leading parts bring
        // no separator. An empty part further on still gets one.
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

std::string firstUpper(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::size_t i = 0;
    const char32_t first = detail::nextChar(text, i);
    std::string out;
    // Maps one code point to one code point, so "ß" stays as it is instead of becoming "SS". `i`
    // now stands behind the first character, and the rest is copied unchanged.
    detail::appendUtf8(out, static_cast<char32_t>(u_toupper(static_cast<UChar32>(first))));
    out += text.substr(i);
    return out;
}

} // namespace

const std::vector<VizuFeatureKind>& stationFeatures() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Flow is left out because it needs a direction and strength, which `withFlow`
    // sets on a leg.
    static const std::vector<VizuFeatureKind> kinds = [] {
        std::vector<VizuFeatureKind> out;
        for (const auto& [kind, raw] : RawEnum<VizuFeatureKind>::cases) {
            if (kind != VizuFeatureKind::flow) {
                out.push_back(kind);
            }
        }
        return out;
    }();
    return kinds;
}

// Puts each station in the bucket of its line, orders the buckets with the unnamed line first,
// then sorts each bucket by distance from the entrance. Distances are computed once up front,
// since working them out per station would repeat the graph searches.
std::vector<LineGroup> groups(const VizuProfile& profile) {
    const auto distances = VizuProfiles::distances(profile);
    std::vector<std::string> order = VizuProfiles::lines(profile);
    std::vector<std::vector<VizuStation>> buckets(order.size());
    for (const auto& station : profile.stations) {
        const std::string line = VizuProfileEdit::lineOf(profile, station.id);
        auto at = std::find(order.begin(), order.end(), line);
        // `order` and `buckets` share their indices and must grow together. The names in `order`
        // come from legs, so a station that no leg touches can bring in an empty name not listed
        // yet. `push_back` may invalidate `at`, hence the new iterator.
        if (at == order.end()) {
            order.push_back(line);
            buckets.emplace_back();
            at = std::prev(order.end());
        }
        buckets[static_cast<std::size_t>(at - order.begin())].push_back(station);
    }
    std::vector<std::size_t> positions(order.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        positions[i] = i;
    }
    // Sorting positions leaves `order` and `buckets` aligned. The comparison does nothing but move
    // the empty name forward, and the stable sort keeps the rest in place: "B", "", "A" becomes
    // "", "B", "A".
    std::stable_sort(positions.begin(), positions.end(), [&order](std::size_t a, std::size_t b) {
        return order[a].empty() && !order[b].empty();
    });
    const auto distance = [&distances](const VizuStation& s) {
        const auto found = distances.find(s.id);
        // A station without a stored or reachable distance counts as 0 and sorts to the front of
        // its group.
        return found == distances.end() ? 0.0 : found->second;
    };
    std::vector<LineGroup> out;
    for (const std::size_t i : positions) {
        auto& stations = buckets[i];
        // A line can have legs but no stations: with A→B and B→C on "x" and then A→C on "y", all
        // three stations belong to "x".
        if (stations.empty()) {
            continue;
        }
        std::stable_sort(stations.begin(), stations.end(),
                         [&distance](const VizuStation& a, const VizuStation& b) {
                             return distance(a) < distance(b);
                         });
        out.push_back(LineGroup{order[i], std::move(stations)});
    }
    return out;
}

std::string lineName(std::string_view line) {
    // A name made of blanks counts as unnamed; any other name is returned as it is, untrimmed.
    if (!detail::isBlank(line)) {
        return std::string(line);
    }
    return firstUpper(I18n::text(mainLineText));
}

// The first arriving leg in list order counts, so a station that legs only leave gives null. The
// pointer refers into `profile.legs` and is valid only while that profile lives and its legs
// aren't changed.
const VizuLeg* legOf(const VizuProfile& profile, std::string_view stationId) {
    const auto found =
        std::find_if(profile.legs.begin(), profile.legs.end(),
                     [stationId](const VizuLeg& leg) { return leg.to == stationId; });
    return found == profile.legs.end() ? nullptr : &*found;
}

// The text number is the base plus the kind's position in the case list, so texts and cases must
// stay in the same order: the third case gives 1763. A value missing from the list falls back to
// the first text.
std::string featureName(VizuFeatureKind kind) {
    int position = 0;
    for (const auto& [each, raw] : RawEnum<VizuFeatureKind>::cases) {
        if (each == kind) {
            break;
        }
        ++position;
    }
    if (position >= static_cast<int>(RawEnum<VizuFeatureKind>::cases.size())) {
        position = 0;
    }
    return I18n::text(featureBaseText + position);
}

std::string depthText(double depthM) {
    return Units::format(depthM, UnitQuantity::depth);
}

std::string licenceName(std::string_view licence) {
    return licence == "own" ? I18n::text(ownLicenceText) : std::string(licence);
}

// Builds a graph and searches from the entrances on each call; a loop over many stations should
// take `VizuProfiles::distances` once instead, as `groups` does. The 0 for an unknown or
// unreachable station looks the same as an entrance's.
double distanceOf(const VizuProfile& profile, std::string_view stationId) {
    const auto distances = VizuProfiles::distances(profile);
    const auto found = distances.find(std::string(stationId));
    return found == distances.end() ? 0.0 : found->second;
}

std::string summary(const VizuProfile& profile, const VizuStation& station) {
    std::vector<std::string> parts{
        station.label(), VizuFormat::metres(distanceOf(profile, station.id)),
        station.depthKnown ? depthText(station.depthM) : I18n::text(depthMissingText)};
    for (const auto& feature : station.features) {
        parts.push_back(featureName(feature.kind));
    }
    if (const VizuLeg* leg = legOf(profile, station.id)) {
        for (const auto& feature : leg->features) {
            // Flow is not named in the summary; `flowOf` reads it from this same leg.
            if (feature.kind != VizuFeatureKind::flow) {
                parts.push_back(featureName(feature.kind));
            }
        }
    }
    return joined(parts);
}

std::string stats(const VizuProfile& profile) {
    const auto n = static_cast<std::int64_t>(profile.stations.size());
    const auto known = std::count_if(profile.stations.begin(), profile.stations.end(),
                                     [](const VizuStation& s) { return s.depthKnown; });
    const std::string length = VizuFormat::metres(VizuProfiles::length(profile));
    // An empty profile also lands here, because no depth is known. Otherwise 4 known depths among
    // 10 stations select the text for partial depths, and 10 of 10 the plain one.
    if (known == 0) {
        return I18n::text(statsNoDepthText, n, length);
    }
    const std::string deepest = depthText(VizuProfiles::maxDepth(profile));
    return I18n::text(known < n ? statsSomeDepthsText : statsText, n, length, deepest);
}

std::string sharedStats(const SharedVizu& cave) {
    std::string out = I18n::text(statsText, cave.stations, VizuFormat::metres(cave.lengthM),
                                 depthText(cave.maxDepthM));
    if (cave.distanceKm) {
        out += separator;
        out += DistanceText::awayLabel(*cave.distanceKm);
    }
    return out;
}

std::string sharedBy(const SharedVizu& cave) {
    return I18n::text(sharedByText, licenceName(cave.licence),
                      detail::isBlank(cave.author) ? std::string("\u2014") : cave.author);
}

std::optional<std::string> sourceLine(const VizuProfile& profile) {
    if (profile.source == VizuProfileSource::manual) {
        return std::nullopt;
    }
    const std::string file =
        profile.fileName.empty() ? std::string(rawValue(profile.source)) : profile.fileName;
    std::vector<std::string> parts;
    // The list holds copies, so the text returned by `licenceName` lives through the loop. Blank
    // parts are skipped to avoid separators with nothing between them.
    for (const std::string& part : {file, profile.author, licenceName(profile.licence)}) {
        if (!detail::isBlank(part)) {
            parts.push_back(part);
        }
    }
    return I18n::text(sourceText, joined(parts));
}

std::string title(const VizuProfile& profile) {
    // A name of blanks only counts as missing and the site name steps in, which is used untrimmed.
    const std::string_view name = detail::trimBlanks(profile.name);
    if (!name.empty()) {
        return std::string(name);
    }
    if (!profile.siteName.empty()) {
        return profile.siteName;
    }
    return I18n::text(untitledText);
}

std::string siteSubtitle(const DiveSite& site, std::optional<double> km, bool mine) {
    std::string place;
    if (!km) {
        // Without a distance the coordinates stand in for it; five decimals of a degree of
        // latitude are about a metre.
        place = fmt::format("{:.5f}, {:.5f}", site.latitude, site.longitude);
    } else {
        place = DistanceText::awayLabel(*km);
    }
    std::vector<std::string> parts;
    if (mine) {
        parts.push_back(I18n::text(mySiteText));
    }
    if (!site.region.empty()) {
        parts.push_back(site.region);
    }
    parts.push_back(std::move(place));
    return joined(parts);
}

std::vector<VizuFeature> toggle(std::vector<VizuFeature> features, VizuFeatureKind kind) {
    // `erase_if` returns how many it removed, so one call both switches the kind off and tells
    // whether it was on. Switching it on again adds a feature with nothing but its kind set;
    // earlier details don't come back.
    if (std::erase_if(features, [kind](const VizuFeature& f) { return f.kind == kind; }) == 0) {
        features.push_back(VizuFeature{.kind = kind});
    }
    return features;
}

Flow flowOf(const VizuProfile& profile, std::string_view stationId) {
    const VizuLeg* leg = legOf(profile, stationId);
    if (!leg) {
        return {};
    }
    const auto flow =
        std::find_if(leg->features.begin(), leg->features.end(),
                     [](const VizuFeature& f) { return f.kind == VizuFeatureKind::flow; });
    if (flow == leg->features.end()) {
        return {};
    }
    // A flow stored without a strength reads as medium, whereas no arriving leg or no flow at all
    // gives a default `Flow`.
    return Flow{flow->flow, flow->strength.value_or(VizuFlowStrength::medium)};
}

VizuProfile withFlow(const VizuProfile& profile, std::string_view stationId,
                     std::optional<VizuFlowDir> direction, VizuFlowStrength strength) {
    const VizuLeg* leg = legOf(profile, stationId);
    std::vector<VizuFeature> features = leg ? leg->features : std::vector<VizuFeature>{};
    // The old flow is removed before a new one is added, so the leg ends up with at most one.
    // Without a direction the flow is just cleared and `strength` has no effect; the other
    // features keep their order.
    std::erase_if(features, [](const VizuFeature& f) { return f.kind == VizuFeatureKind::flow; });
    if (direction) {
        features.push_back(
            VizuFeature{.kind = VizuFeatureKind::flow, .flow = direction, .strength = strength});
    }
    return VizuProfileEdit::updateLegFeatures(profile, stationId, features);
}

// Names are compared in lower case, so with "a" and "B" in use the next is "C". Once all 26
// letters are taken, the number is the count of distinct names, so it starts at "L26" or higher.
std::string nextLineName(const VizuProfile& profile) {
    std::set<std::string> taken;
    for (const auto& line : VizuProfiles::lines(profile)) {
        taken.insert(lowerCased(line));
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char lower = static_cast<char>(letter - 'A' + 'a');
        if (!taken.contains(std::string(1, lower))) {
            return std::string(1, letter);
        }
    }
    return fmt::format("L{}", taken.size());
}

VizuProfile addPointAtEnd(const VizuProfile& profile, std::string_view line) {
    const auto all = groups(profile);
    const auto group =
        std::find_if(all.begin(), all.end(), [line](const LineGroup& g) { return g.line == line; });
    if (group == all.end() || group->stations.empty()) {
        return profile;
    }
    // `groups` sorts by distance, so the last station is the farthest along the line. If it lies
    // at 120 m, the new point is asked for at 170 m. A line that has no group leaves the profile
    // unchanged above.
    const VizuStation& anchor = group->stations.back();
    return VizuProfileEdit::addPoint(
        profile, anchor.id, distanceOf(profile, anchor.id) + pointBeyondEndM, std::nullopt, "");
}

std::vector<VizuProfile> forSite(const std::vector<VizuProfile>& profiles,
                                 const std::optional<std::string>& siteId) {
    if (!siteId) {
        return {};
    }
    std::vector<VizuProfile> out;
    for (const auto& profile : profiles) {
        // Profiles without a site don't match anything, and a missing `siteId` gives an empty list
        // rather than the unattached profiles.
        if (profile.siteId && sameId(*profile.siteId, *siteId)) {
            out.push_back(profile);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const VizuProfile& a, const VizuProfile& b) {
        return a.updatedAt > b.updatedAt;
    });
    return out;
}

// Each entry with a matching id is replaced where it stands, so the list keeps its order; a new
// profile goes to the front.
std::vector<VizuProfile> upsert(std::vector<VizuProfile> profiles, const VizuProfile& profile) {
    bool replaced = false;
    for (auto& each : profiles) {
        if (sameId(each.id, profile.id)) {
            each = profile;
            replaced = true;
        }
    }
    if (!replaced) {
        profiles.insert(profiles.begin(), profile);
    }
    return profiles;
}

VizuProfile attach(VizuProfile profile, const DiveSite* site) {
    if (!site) {
        return profile;
    }
    profile.siteId = site->id.lowercaseText();
    profile.siteName = firstGraphemes(site->name, maxNameLength);
    // Latitude and longitude are replaced as a pair: a profile with just one of them takes both
    // from the site, so the position doesn't mix two sources. Complete coordinates and a name that
    // isn't blank are kept.
    if (!profile.latitude || !profile.longitude) {
        profile.latitude = site->latitude;
        profile.longitude = site->longitude;
    }
    if (detail::isBlank(profile.name)) {
        profile.name = firstGraphemes(site->name, maxNameLength);
    }
    return profile;
}

// The flag tells whether the site was added. A match by id or by `isDuplicate` returns the entry
// already in the list, not the one passed in, so the caller should go on with the returned site.
PickedSite pickSite(const std::vector<DiveSite>& sites, const DiveSite& site) {
    for (const auto& existing : sites) {
        if (existing.id == site.id || DiveSites::isDuplicate(site, existing)) {
            return {sites, existing, false};
        }
    }
    auto merged = DiveSites::merge(sites, {site});
    // The site is looked up again after the merge so that the caller gets the entry as the merged
    // list holds it. If its id isn't there, the original list and site go back with the flag
    // false.
    for (const auto& stored : merged.sites) {
        if (stored.id == site.id) {
            return {std::move(merged.sites), stored, true};
        }
    }
    return {sites, site, false};
}

} // namespace ostrakel::VizuProfileUI
