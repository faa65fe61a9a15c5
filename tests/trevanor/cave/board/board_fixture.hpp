// A computed cave plan of four points on a drawn line, so that the board has both maps.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"

#include <QtGlobal>

namespace trevanor::tests {

struct BoardSample {
    ostrakel::PlanInput input;
    ostrakel::Vizu::VizuResult result;
};

inline const BoardSample& boardSample() {
    static const BoardSample s = [] {
        auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
        input = ostrakel::VizuHit::addAtDistance(input, 100, std::nullopt);
        input = ostrakel::VizuHit::addAtDistance(input, 200, std::nullopt);
        input = ostrakel::VizuFree::start(input);
        auto result = ostrakel::Vizu::plan(input);
        return BoardSample{std::move(input), std::move(result)};
    }();
    return s;
}

inline VizuBoardData boardData() {
    VizuShown shown(boardSample().input, boardSample().result, std::nullopt);
    auto data = VizuBoardData::of(shown, 0, false);
    if (!data || !data->views.plan || !data->views.section || data->vizu.points.size() != 4) {
        qFatal("the sample cave plan gives no board with both maps");
    }
    return *data;
}

} // namespace trevanor::tests
