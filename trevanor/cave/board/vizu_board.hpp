// The board's operations on its state: selecting points and adding manual jumps, and the
// backdrop photos under the maps: loading, importing and the two-tap calibration.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include <QByteArray>

#include <memory>
#include <optional>

namespace trevanor::VizuBoard {

/// A picked point (or none): selects it, or with a jump pending from another point adds that
/// jump through `actions.edit` and selects the picked point. Picking nothing or the jump's own
/// start while a jump is pending changes nothing.
void pick(std::optional<int> index, VizuBoardUI& ui, const VizuBoardActions& actions);

/// Fills the empty backdrop slots of the maps the board draws from the plan's stored pictures
/// and calibrations; a slot already filled is never replaced. Nothing without a plan id.
void loadBackdrops(const VizuBoardData& data, VizuBoardUI& ui, const VizuBackdropStore* store);

/// Stores picked picture bytes (none when reading the file failed) as the map's backdrop off
/// the main thread, then places the picture fitted and uncalibrated with note 2756, or leaves
/// the backdrop with note 2755. Nothing without a plan id. A board that has gone, or moved on
/// to another plan, by the time the picture is ready is left alone.
void ingest(bool section, std::optional<QByteArray> bytes, const VizuBoardData& data,
            VizuBoardUI& ui, std::shared_ptr<VizuBackdropStore> store);

/// A tap at drawing position (x, y) while that map is being calibrated: the first tap is kept,
/// the second ties the picture to the map through points `a` and `b` of the calibration and
/// stores it (note 2725), or fails on degenerate points (note 2726). Taps on the other map,
/// or with no calibration in progress, do nothing.
void calibTap(bool section, double x, double y, const VizuBoardData& data, VizuBoardUI& ui,
              VizuBackdropStore* store);

} // namespace trevanor::VizuBoard
