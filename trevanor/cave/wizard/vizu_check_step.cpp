#include "trevanor/cave/wizard/vizu_check_step.hpp"

#include <utility>

namespace trevanor {

VizuCheckStep::VizuCheckStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent) {}

void VizuCheckStep::setState(const VizuPageState& /*state*/) {}

} // namespace trevanor
