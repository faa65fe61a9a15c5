// Hand edits of a cave profile: new profile, points, branches, stations, depths, sharing.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuProfileEdit {

/// The content licences offered for sharing, in this order.
inline constexpr std::array<std::string_view, 5> licences{"CC0-1.0", "CC-BY-4.0", "CC-BY-SA-4.0",
                                                          "ODbL-1.0", "own"};

// Every edit returns a new profile with `updatedAt` stamped; ids are not checked (callers pass
// ids of existing stations); new station ids are the first free decimal number from the
// station count up.

/// Entrance "0" at distance 0 and station "1" at `lengthM`, joined by one leg.
VizuProfile newProfile(std::string name, std::optional<std::string> siteId, std::string siteName,
                       std::optional<double> latitude, std::optional<double> longitude,
                       std::optional<double> entryDepthM, double lengthM,
                       std::optional<double> depthM);

/// A station on the line of `after` at `distanceM` from the entrance (never nearer than
/// `after`): it splits the first line leg that passes that distance, else extends the line
/// from its last station. A walk round a loop of legs stops at the first station it meets
/// again and extends the line there.
VizuProfile addPoint(const VizuProfile& profile, std::string_view after, double distanceM,
                     std::optional<double> depthM, std::string name);

/// A new line from station `at`: a plain branch marks `at` with a tee; a jump or gap first adds
/// an unnamed jump point `jumpM` beyond `at`, which carries the side.
VizuProfile branch(const VizuProfile& profile, std::string_view at, std::string line,
                   std::optional<VizuSide> side, double lengthM, std::optional<double> depthM,
                   VizuLegKind kind, double jumpM, std::string name);

/// Replaces every station with the given id, then sets each line leg between two stations with
/// stored distances to the distance between them.
VizuProfile updateStation(const VizuProfile& profile, const VizuStation& station);
/// Sets (or, with nothing, clears to an unknown 0) the depth of every station with the id.
VizuProfile updateStationDepth(const VizuProfile& profile, std::string_view stationId,
                               std::optional<double> depthM);
/// Replaces the features of every leg arriving at the station.
VizuProfile updateLegFeatures(const VizuProfile& profile, std::string_view to,
                              const std::vector<VizuFeature>& features);
/// Removes the station, joins its line legs, and drops whatever no longer reaches an entrance.
/// Refused (the profile unchanged, time stamp included) for an unknown id, an entrance, or a
/// profile of fewer than three stations.
VizuProfile removeStation(const VizuProfile& profile, std::string_view stationId);
/// Shares under a licence (trimmed of spaces and tabs, at most 80 characters) or withdraws,
/// which forgets `sharedId` but keeps the licence for the next share.
VizuProfile setVisibility(const VizuProfile& profile, bool shared, std::string_view licence,
                          bool confirmed);

} // namespace ostrakel::VizuProfileEdit
