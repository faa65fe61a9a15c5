#include "trevanor/cave/fix/vizu_log_from_plan_button.hpp"

namespace trevanor {

VizuLogFromPlanButton::VizuLogFromPlanButton(VizuWizardContext /*ctx*/, bool /*enabled*/,
                                             QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuLogFromPlanButton::setState(VizuWizardContext /*ctx*/, bool /*enabled*/) {}

} // namespace trevanor
