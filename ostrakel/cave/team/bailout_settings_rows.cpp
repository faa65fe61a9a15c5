// What the bailout settings section of a rebreather plan offers.
#include "ostrakel/cave/team/bailout_settings_rows.hpp"

#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

namespace ostrakel::BailoutSettingsRows {

namespace {

constexpr TextId gasAndSizeText{29320}; ///< {0} the gas, {1} the cylinder's size with its unit

} // namespace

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
        // Feet come from the level's own metres: whole metres converted again put a 100 ft
        // level at 98 ft.
        const double depthM = input.levels[i].depthM;
        const TextArg depth =
            Units::isImperial() ? TextArg(depthM) : TextArg(fmt::format("{:.0f}", depthM));
        choices.emplace_back(std::int64_t(i), I18n::text(32, std::int64_t(i + 1), depth));
    }
    return choices;
}

std::vector<std::pair<std::optional<Uuid>, std::string>> lostChoices(const PlanInput& input) {
    std::vector<std::pair<std::optional<Uuid>, std::string>> choices{
        {std::nullopt, I18n::text(38)}};
    for (const auto& cylinder : input.cylinders) {
        if (cylinder.role == GasRole::deco || cylinder.role == GasRole::bailout) {
            // Named as every other cylinder field names it: cubic feet at its fill in imperial.
            choices.emplace_back(cylinder.id,
                                 I18n::text(gasAndSizeText, cylinder.gas.name(),
                                            NumberFieldRules::cylinderSizeText(
                                                cylinder.volumeL, cylinder.sizePressureBar())));
        }
    }
    return choices;
}

} // namespace ostrakel::BailoutSettingsRows
