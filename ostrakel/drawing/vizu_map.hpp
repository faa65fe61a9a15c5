// The cave map drawings of a calculated cave plan: plan view, section view, their marks, label
// boxes and time-track layers.
#pragma once

#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/cave/plan/vizu_draw.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
class VizuTrack;
struct VizuProfile;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace VizuMap {

/// The minimum plan-view height of the tall layout.
inline constexpr double tallH = 640;

struct Views {
    std::optional<VizuDraw::Drawing> plan{};
    std::optional<VizuDraw::Drawing> section{};
    /// Why there is a section view but no plan view.
    std::optional<std::string> noPlan{};
    std::optional<VizuHit::Geo> planGeo{};
    std::optional<VizuHit::Geo> sectionGeo{};
    std::vector<std::string> legend{};

    bool operator==(const Views&) const = default;
};

/// The occupied label boxes of one view while it is built, each [left, top, right, bottom].
struct Labels {
    std::vector<std::array<double, 4>> rects{};
};

/// A mark along the route; without a depth the view takes the line's depth there.
struct Mark {
    double distanceM = 0;
    std::string label{};
    VizuDraw::Style style = VizuDraw::Style::turn;
    std::optional<double> depthM{};

    bool operator==(const Mark&) const = default;
};

/// A label's text placement chosen by the slot search.
struct LabelSpot {
    double x = 0;
    double baseline = 0;
    VizuDraw::Anchor anchor = VizuDraw::Anchor::start;
};

/// The first of `slots` whose box (font `font`, horizontal gap `gap` from `x`) collides with no
/// stored box, else the last; its box is stored. No slots places nothing.
LabelSpot place(Labels& labels, std::string_view text, double x, double font, double gap,
                const std::vector<double>& slots);

/// Both views with their hit geometry; nothing without a cave plan, on a failed calculation,
/// or for a line without points. A route path of fewer than two vertices gives the section
/// view alone with the reason.
Views build(const PlanInput& input, const Vizu::VizuResult& result,
            const VizuProfile* profile = nullptr, const VizuTrack* track = nullptr,
            std::optional<double> atMin = std::nullopt, bool tall = false, bool hideStages = false);

/// The section view; nothing for an input without a cave plan or without points.
std::optional<std::pair<VizuDraw::Drawing, VizuHit::Geo>>
section(const PlanInput& input, const Vizu::VizuResult& result, const VizuTrack* track,
        std::optional<double> atMin, bool tall, bool hideStages);

/// The plan view over `path`; nothing without a cave plan, without points or without a path.
std::optional<std::pair<VizuDraw::Drawing, VizuHit::Geo>>
plan(const PlanInput& input, const Vizu::VizuResult& result, const std::vector<VizuNavXY>& path,
     const VizuProfile* profile, const VizuTrack* track, std::optional<double> atMin, bool tall,
     bool hideStages);

/// The (x, y) at a route distance on the path, clamped to its ends; (0, 0) for no path.
std::pair<double, double> at(const std::vector<VizuNavXY>& path, double distanceM);

/// Stage drops, jumps, turns, limits and the worst failure position, in that order.
std::vector<Mark> marks(const PlanInput& input, const Vizu::VizuResult& result,
                        const VizuTrack* track, std::optional<double> atMin, bool hideStages);

/// The red no-return stretch, the turn diamond with its label and the diver's position at
/// `atMin`, appended to `items`; nothing without a track.
void trackLayers(const VizuTrack* track, std::optional<double> atMin, double endM,
                 const std::vector<double>& distances,
                 const std::function<std::pair<double, double>(double)>& place,
                 std::vector<VizuDraw::Item>& items, Labels& labels, double font);

/// The worst-scenario legend line when the failure rows mark a worst row.
std::vector<std::string> legend(const Vizu::VizuResult& result);

/// The stage has been dropped at the point by that minute.
bool stageOnLine(const VizuTrack& track, std::int64_t stage, std::int64_t point, double minute);

} // namespace VizuMap

} // namespace ostrakel
