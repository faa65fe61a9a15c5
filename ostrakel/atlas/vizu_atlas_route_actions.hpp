// The timed actions of an atlas route: their standard minutes, generation from the sections,
// keeping them in step with the sections, travel estimates and the frames of a playthrough.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuAtlasRoutes {

/// Standard minutes of the actions a diver did not time.
struct ActionStandard {
    double entry = 2;
    double linePer100m = 3;
    double jump = 2;
    double cookie = 1;
    double other = 3;
    std::int64_t cookiesPerJunction = 2;

    bool operator==(const ActionStandard&) const = default;
};

/// The standard read from "vizu-atlas-route-actions.json", kept once a read succeeded; while
/// the resource is missing or not JSON the built-in values are given and the file is tried
/// again on the next call.
ActionStandard actionStandard();
/// The standard of one resource text; none when the text is not JSON. A missing or non-number
/// value keeps its built-in value; a cookie count is cut toward zero and kept within 0 to 1000.
std::optional<ActionStandard> actionStandardFrom(std::string_view json);

/// For each section "line:junction" ("continuous:0"), joined by "|": the only section values
/// that decide which actions exist.
std::string actionSignature(const VizuAtlasRoute& route);
/// The entry, then per section on the way in its jump, line, move and cookie actions, then
/// per section from the last on the way out its cookie, move and jump actions; each with a
/// fresh id and, where the route's lengths give one, its distance.
std::vector<VizuAtlasAction> generateActions(const VizuAtlasRoute& route,
                                             const ActionStandard& standard);
std::vector<VizuAtlasAction> generateActions(const VizuAtlasRoute& route);
/// The route with actions made for its current sections: unchanged when they already are
/// (and `force` is false); else freshly generated, keeping each old action's minutes, count
/// and label by type, section and leg, and the diver's own actions at the end.
VizuAtlasRoute syncActions(VizuAtlasRoute route, bool force = false);

/// The minutes one action takes; none for a move, an unknown type, or a line over a section
/// of unknown length.
std::optional<double> actionMinutes(const VizuAtlasRoute& route, const VizuAtlasAction& action,
                                    const ActionStandard& standard);
std::optional<double> actionMinutes(const VizuAtlasRoute& route, const VizuAtlasAction& action);

/// Swimming minutes of each section in and out (length ÷ speed, 15 m/min by default, times the
/// section's factor); none where the length is unknown.
struct MoveEstimates {
    std::vector<std::optional<double>> perIn;
    std::vector<std::optional<double>> perOut;

    bool operator==(const MoveEstimates&) const = default;
};
MoveEstimates moveEstimates(const VizuAtlasRoute& route);
/// The depth of the compiled route at a distance from the entry, interpolated inside a leg;
/// none where a depth is not known or the route does not compile.
std::optional<double> depthAt(const VizuAtlasRoute& route, std::optional<double> distanceM);

/// The minutes of all actions of the synced route but the moves; none when one is unknown or
/// the route has no actions, 0 for an empty list.
std::optional<double> actionTotal(const VizuAtlasRoute& route);
/// The estimate of a move's section for its leg ("out", else in).
std::optional<double> moveMinutes(const VizuAtlasAction& action, const MoveEstimates& estimates);

/// Where an action happens: distance 0 and section -1 outside the sections.
struct ActionPoint {
    std::optional<double> distanceM;
    std::int64_t section = -1;

    bool operator==(const ActionPoint&) const = default;
};
ActionPoint actionPoint(const VizuAtlasRoute& route, const VizuAtlasAction& action);

/// One step of the playthrough.
struct PlayFrame {
    VizuAtlasAction action;
    std::optional<double> distanceM;
    std::int64_t section = -1;
    std::optional<double> depthM;
    /// Minutes from the start to the end of this action; none from the first unknown one on.
    std::optional<double> accumulatedMinutes;

    bool operator==(const PlayFrame&) const = default;
};
/// One frame per action of the synced route, in order; empty without actions.
std::vector<PlayFrame> playFrames(const VizuAtlasRoute& route);

} // namespace ostrakel::VizuAtlasRoutes
