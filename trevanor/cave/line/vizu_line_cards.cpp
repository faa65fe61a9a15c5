#include "trevanor/cave/line/vizu_line_cards.hpp"

namespace trevanor {

VizuLineBailoutCard::VizuLineBailoutCard(ostrakel::PlanInput /*input*/,
                                         std::function<void()> /*openEditor*/, QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuLineBailoutCard::setInput(ostrakel::PlanInput /*input*/) {}

VizuLineDecoCard::VizuLineDecoCard(ostrakel::PlanInput /*input*/,
                                   ostrakel::Vizu::VizuResult /*result*/, QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuLineDecoCard::setState(ostrakel::PlanInput /*input*/,
                                ostrakel::Vizu::VizuResult /*result*/) {}

VizuLinePrintButton::VizuLinePrintButton(VizuWizardContext /*ctx*/,
                                         std::shared_ptr<VizuShown> /*shown*/, QWidget* parent)
    : QWidget(parent) {
    setVisible(false);
}

void VizuLinePrintButton::setState(VizuWizardContext /*ctx*/,
                                   std::shared_ptr<VizuShown> /*shown*/) {}

} // namespace trevanor
