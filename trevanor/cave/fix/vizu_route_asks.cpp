#include "trevanor/cave/fix/vizu_route_asks.hpp"

namespace trevanor {

VizuRouteAsks::VizuRouteAsks(VizuWizardContext /*ctx*/, QWidget* parent) : QWidget(parent) {
    setVisible(false);
}

void VizuRouteAsks::setContext(VizuWizardContext /*ctx*/) {}

} // namespace trevanor
