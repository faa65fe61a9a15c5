#include "trevanor/cave/line/vizu_line_strip.hpp"

namespace trevanor {

VizuLineStrip::VizuLineStrip(ostrakel::PlanInput /*input*/, ostrakel::VizuSteps::Step /*step*/,
                             QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuLineStrip::setState(ostrakel::PlanInput /*input*/, ostrakel::VizuSteps::Step /*step*/) {}

} // namespace trevanor
