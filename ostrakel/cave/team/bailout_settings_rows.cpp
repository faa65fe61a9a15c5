// What the bailout settings section of a rebreather plan offers.
#include "ostrakel/cave/team/bailout_settings_rows.hpp"

#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <fmt/format.h>

namespace ostrakel::BailoutSettingsRows {

double startingRate(const PlanSettings& settings) {
    if (settings.sacDecoCalc) {
        return *settings.sacDecoCalc;
    }
    if (settings.sacDecoFactor) {
        return settings.sacDeco * *settings.sacDecoFactor;
    }
    if (settings.sacRuleStored && *settings.sacRuleStored > 0) {
        return settings.sacDeco * 2;
    }
    return settings.sacDeco;
}

std::string rateNote(const PlanSettings& settings) {
    if (!settings.sacRuleStored || *settings.sacRuleStored < 1) {
        return I18n::text(29, WaterDensity::decimalText(settings.sacDeco, 1));
    }
    return Planning::bailoutSacNote(settings).text;
}

std::vector<std::pair<std::int64_t, std::string>> levelChoices(const PlanInput& input) {
    std::vector<std::pair<std::int64_t, std::string>> choices{{-1, I18n::text(392)}};
    for (std::size_t i = 0; i < input.levels.size(); ++i) {
        choices.emplace_back(
            std::int64_t(i),
            I18n::text(32, std::int64_t(i + 1), fmt::format("{:.0f}", input.levels[i].depthM)));
    }
    return choices;
}

std::vector<std::pair<std::optional<Uuid>, std::string>> lostChoices(const PlanInput& input) {
    std::vector<std::pair<std::optional<Uuid>, std::string>> choices{
        {std::nullopt, I18n::text(38)}};
    for (const auto& cylinder : input.cylinders) {
        if (cylinder.role == GasRole::deco || cylinder.role == GasRole::bailout) {
            choices.emplace_back(cylinder.id,
                                 I18n::text(39, cylinder.gas.name(),
                                            WaterDensity::decimalText(cylinder.volumeL, 1)));
        }
    }
    return choices;
}

} // namespace ostrakel::BailoutSettingsRows
