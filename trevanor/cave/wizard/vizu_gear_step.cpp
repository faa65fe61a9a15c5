#include "trevanor/cave/wizard/vizu_gear_step.hpp"

#include <utility>

namespace trevanor {

VizuGearStep::VizuGearStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent) {}

void VizuGearStep::setState(const VizuPageState& /*state*/) {}

} // namespace trevanor
