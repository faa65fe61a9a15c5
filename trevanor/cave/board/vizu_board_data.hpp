// What the cave map board works on: its interaction mode, the data of one shown plan and the
// board's ways back into the plan.
#pragma once

#include "trevanor/cave/board/vizu_shown.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace trevanor {

/// `edit` allows everything; `select` only selecting points; `view` no point interaction
/// (pan, zoom and calibration taps still work).
enum class VizuBoardMode { edit, select, view };

/// One shown plan, rebuilt by the host for every redraw.
struct VizuBoardData {
    ostrakel::PlanInput input;
    ostrakel::VizuPlan vizu;
    ostrakel::Vizu::VizuResult result;
    ostrakel::VizuTrack track;
    ostrakel::VizuMap::Views views;
    ostrakel::VizuTrack::State state;
    std::vector<ostrakel::VizuTrackText::Line> summary{};
    std::vector<std::pair<double, double>> reds{};
    double total = 0.1; ///< minutes, at least 0.1

    /// The board at `timeMin` (clamped to the dive), with the diver placed when `diver`; none
    /// without a track or without a plan or section drawing.
    static std::optional<VizuBoardData> of(VizuShown& shown, double timeMin, bool diver);
};

struct VizuBoardActions {
    using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;

    /// Applies one pure edit to the plan; the host records it for undo.
    std::function<void(const Transform&)> edit{};
    std::shared_ptr<VizuBackdropStore> backdrops{};
};

} // namespace trevanor
