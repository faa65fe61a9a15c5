#include "trevanor/cave/fix/vizu_place_block.hpp"

namespace trevanor {

VizuPlaceBlock::VizuPlaceBlock(VizuWizardContext /*ctx*/, QWidget* parent) : QWidget(parent) {
    setVisible(false);
}

void VizuPlaceBlock::setContext(VizuWizardContext /*ctx*/) {}

} // namespace trevanor
