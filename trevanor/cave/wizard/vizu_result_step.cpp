#include "trevanor/cave/wizard/vizu_result_step.hpp"

#include <utility>

namespace trevanor {

VizuResultStep::VizuResultStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent) {}

void VizuResultStep::setState(const VizuPageState& /*state*/) {}

} // namespace trevanor
