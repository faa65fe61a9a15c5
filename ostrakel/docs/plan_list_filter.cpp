// The filter of the saved-plans list and the mode label beside each plan.
#include "ostrakel/docs/plan_list_filter.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"

namespace ostrakel::PlanListFilter {

bool matches(const PlanInput& plan, int kind) {
    switch (kind) {
    case caves:
        return plan.vizu.has_value();
    case rebreather:
        return !plan.vizu && plan.isCCR();
    case openCircuit:
        return !plan.vizu && !plan.isCCR();
    default:
        return true;
    }
}

std::string modeLabel(const PlanInput& plan) {
    if (!plan.vizu) {
        return plan.isCCR() ? std::string("CCR") : I18n::text(openCircuitText);
    }
    std::string label = I18n::text(caveText);
    if (plan.isCCR()) {
        label += " \u00b7 CCR";
    }
    return label;
}

std::string cavesLabel() {
    return I18n::text(cavesText);
}

} // namespace ostrakel::PlanListFilter
