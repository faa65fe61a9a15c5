#include "trevanor/cave/wizard/vizu_entry_section.hpp"

namespace trevanor {

VizuEntrySection::VizuEntrySection(VizuWizardContext /*ctx*/, std::function<void()> /*openPath*/,
                                   QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuEntrySection::setContext(VizuWizardContext /*ctx*/) {}

} // namespace trevanor
