#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include <utility>

namespace trevanor {

VizuWizardPage::VizuWizardPage(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : QWidget(parent), ui_(&ui), callbacks_(std::move(callbacks)) {}

} // namespace trevanor
