// The note on breathing-rate factors under the help cards of breathing-rate parameters.
#include "ostrakel/docs/ow_factors_note.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/ow_ui_text.hpp"

#include <algorithm>

namespace ostrakel::OwFactorsNote {

namespace {

std::optional<double> usable(std::optional<double> factor) {
    return PlanDefaults::factorValid(factor) ? factor : std::nullopt;
}

} // namespace

std::optional<std::string> text(const PlanSettings* plan, const PlanDefaults* defaults,
                                bool openWaterUi) {
    if (!openWaterUi) {
        return std::nullopt;
    }
    std::optional<double> bottom;
    std::optional<double> deco;
    std::string_view key;
    if (plan != nullptr) {
        bottom = plan->sacBottomFactor;
        deco = plan->sacDecoFactor;
        key = "owHelpFactorsPlan";
    } else {
        if (defaults == nullptr) {
            return std::nullopt;
        }
        if (defaults->sacBottomFactor != PlanDefaults::ruleBottomFactor) {
            bottom = defaults->sacBottomFactor;
        }
        if (defaults->sacDecoFactor != PlanDefaults::ruleDecoFactor) {
            deco = defaults->sacDecoFactor;
        }
        key = "owHelpFactorsDefaults";
    }
    bottom = usable(bottom);
    deco = usable(deco);
    if (!bottom && !deco) {
        return std::nullopt;
    }
    return OwUiText::text(key, GasRule::factor(bottom.value_or(PlanDefaults::ruleBottomFactor)),
                          GasRule::factor(deco.value_or(PlanDefaults::ruleDecoFactor)));
}

std::optional<std::string> forCard(std::span<const std::string> paramSources,
                                   const PlanInput* input, const PlanDefaults* defaults,
                                   bool openWaterUi) {
    if (std::find(paramSources.begin(), paramSources.end(), "policy_sac") == paramSources.end()) {
        return std::nullopt;
    }
    const PlanSettings* settings = input != nullptr && !input->vizu ? &input->settings : nullptr;
    return text(settings, defaults, openWaterUi);
}

} // namespace ostrakel::OwFactorsNote
