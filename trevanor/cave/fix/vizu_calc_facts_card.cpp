#include "trevanor/cave/fix/vizu_calc_facts_card.hpp"

namespace trevanor {

VizuCalcFactsCard::VizuCalcFactsCard(VizuWizardContext /*ctx*/, std::function<void()> /*change*/,
                                     QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuCalcFactsCard::setContext(VizuWizardContext /*ctx*/) {}

} // namespace trevanor
