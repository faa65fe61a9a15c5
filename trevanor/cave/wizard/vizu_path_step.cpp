#include "trevanor/cave/wizard/vizu_path_step.hpp"

#include <utility>

namespace trevanor {

VizuPathStep::VizuPathStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent) {}

void VizuPathStep::setState(const VizuPageState& /*state*/) {}

} // namespace trevanor
