#include "trevanor/cave/line/vizu_line_essentials.hpp"

namespace trevanor {

VizuLineEssentials::VizuLineEssentials(VizuWizardContext /*ctx*/, QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuLineEssentials::setContext(VizuWizardContext /*ctx*/) {}

} // namespace trevanor
