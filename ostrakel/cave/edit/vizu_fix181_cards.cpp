// The environment, proposed-parameter and calculation-facts cards of the cave plan form.
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/deco_model.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"

#include <cmath>

namespace ostrakel::VizuFix181Cards {

namespace {

constexpr TextId airName{95};
constexpr double typicalBottomRmv = 20;
constexpr double typicalDecoRmv = 15;
constexpr double currentThreshold = 1.000000001;

std::string quantity(double value, UnitQuantity q, std::optional<int> digits = std::nullopt) {
    return Units::format(value, q, digits);
}

bool paramsAccepted(const VizuPlan& cave) {
    return cave.envAnswer && cave.envAnswer->params;
}

/// The stated density when it is valid, rounded to three decimals.
std::optional<double> validStated(const DiveEnvironment& env) {
    const auto stated = env.waterDensity();
    if (!WaterDensity::isValid(stated)) {
        return std::nullopt;
    }
    return WaterDensity::rounded(*stated);
}

/// Stores `answer` and marks the environment stated once water and altitude are answered.
PlanInput answered(PlanInput input, VizuEnvAnswer answer) {
    if (answer.water && answer.altitude) {
        input.env.setStated(true);
    }
    input.vizu.mutate().envAnswer = answer;
    return input;
}

} // namespace

double density(VizuWater water) {
    switch (water) {
    case VizuWater::fresh:
        return 1.00;
    case VizuWater::salt:
    case VizuWater::halocline:
        return 1.03;
    }
    return 1.03;
}

std::optional<EnvState> envState(const PlanInput& input, const PlanDefaults& defaults) {
    if (!input.vizu) {
        return std::nullopt;
    }
    EnvState state;
    state.answer = input.vizu->envAnswer.value_or(VizuEnvAnswer{});
    state.density = input.env.shownDensity();
    state.altitudeM = input.env.altitudeM();
    const auto stated = validStated(input.env);
    const bool fromProfile =
        defaults.waterDensity && stated && WaterDensity::rounded(*defaults.waterDensity) == *stated;
    state.sourceKey = fromProfile ? "SRC_PROFILE" : "SRC_DEFAULT";
    return state;
}

PlanInput setWater(const PlanInput& input, VizuWater water) {
    PlanInput result = input;
    result.env.setWaterDensity(density(water));
    if (!result.vizu) {
        return result;
    }
    VizuEnvAnswer answer = result.vizu->envAnswer.value_or(VizuEnvAnswer{});
    answer.water = water;
    return answered(std::move(result), answer);
}

std::optional<PlanInput> setAltitude(const PlanInput& input, double metres) {
    if (!std::isfinite(metres) || metres < altitudeRange.first || metres > altitudeRange.second) {
        return std::nullopt;
    }
    PlanInput result = input;
    result.env.setAltitudeM(metres);
    if (!result.vizu) {
        return result;
    }
    return acceptAltitude(result);
}

PlanInput acceptAltitude(const PlanInput& input) {
    if (!input.vizu) {
        return input;
    }
    VizuEnvAnswer answer = input.vizu->envAnswer.value_or(VizuEnvAnswer{});
    answer.altitude = true;
    return answered(input, answer);
}

PlanInput acceptParams(const PlanInput& input) {
    if (!input.vizu) {
        return input;
    }
    VizuEnvAnswer answer = input.vizu->envAnswer.value_or(VizuEnvAnswer{});
    answer.params = true;
    return answered(input, answer);
}

bool rmvTypical(const PlanInput& input, const PlanDefaults& defaults) {
    const PlanSettings& s = input.settings;
    const bool accepted = input.vizu && paramsAccepted(*input.vizu);
    return s.sacBottom == defaults.sacBottom && s.sacDeco == defaults.sacDeco &&
           s.sacBottom == typicalBottomRmv && s.sacDeco == typicalDecoRmv && !accepted;
}

std::vector<std::string> proposedLines(const PlanInput& input) {
    std::vector<std::string> lines;
    if (!input.vizu || paramsAccepted(*input.vizu)) {
        return lines;
    }
    const VizuPlan& cave = *input.vizu;
    const PlanSettings& s = input.settings;
    const bool openCircuit = s.mode != BreathingMode::ccr;
    if (openCircuit && s.sacBottom == typicalBottomRmv && s.sacDeco == typicalDecoRmv) {
        lines.push_back(VizuFix181Text::text("P_RMV",
                                             quantity(typicalBottomRmv, UnitQuantity::gasRate),
                                             quantity(typicalDecoRmv, UnitQuantity::gasRate)));
    }
    lines.push_back(
        VizuFix181Text::text("P_SPEED", quantity(cave.swimSpeedMpm, UnitQuantity::speed)));
    lines.push_back(
        VizuFix181Text::text("P_HOLD", WaterDensity::decimalText(cave.targetHoldMin, 0)));
    if (openCircuit) {
        lines.push_back(VizuFix181Text::text(
            "P_RESERVE", quantity(cave.turnReserveBar, UnitQuantity::pressure)));
        if (cave.outOfGas.enabled && (!cave.team || cave.team->empty())) {
            lines.push_back(VizuFix181Text::text("P_TEAM", 2));
        }
    }
    bool current = false;
    for (std::size_t i = 1; i < cave.points.size(); ++i) {
        current = current || cave.points[i].inFactor > currentThreshold ||
                  cave.points[i].outFactor > currentThreshold;
    }
    if (!current) {
        lines.push_back(VizuFix181Text::text("P_CURRENT"));
    }
    return lines;
}

std::string modelLine(const DecoModel& model) {
    return model.label();
}

DecoModel profileModel(const PlanDefaults& defaults) {
    return DecoModel::buhlmannGF(defaults.gfLow, defaults.gfHigh);
}

PlanInput takeProfileModel(const PlanInput& input, const PlanDefaults& defaults) {
    PlanInput result = input;
    result.settings.model = profileModel(defaults);
    return result;
}

std::optional<GearFacts> gearFacts(const PlanInput& input, const PlanDefaults& defaults) {
    if (!input.vizu) {
        return std::nullopt;
    }
    const PlanSettings& s = input.settings;
    const bool rebreather = s.mode == BreathingMode::ccr;
    GearFacts facts;
    if (!rebreather) {
        // The figures of the rule's own lines: a base beside its product takes the decimals that
        // make the product read true (0.706 × 1.5 = 1.06 cu ft/min, not 0.71 × 1.5).
        const auto factorText = [](double factor, const std::optional<double>& calc) {
            return calc ? std::string("—") : GasRule::factor(factor);
        };
        const std::string unit = " " + Units::label(UnitQuantity::gasRate);
        const GasRule::Figures bottom = GasRule::figures(s, true);
        const GasRule::Figures deco = GasRule::figures(s, false);
        facts.rmv = VizuFix181Text::text(
            rmvTypical(input, defaults) ? "RMV_CHAIN_TYPICAL" : "RMV_CHAIN", bottom.base + unit,
            deco.base + unit, factorText(s.bottomSacFactor(), s.sacBottomCalc),
            factorText(s.decoSacFactor(), s.sacDecoCalc), bottom.planned + unit,
            deco.planned + unit);
    }
    const std::string planModel = modelLine(s.model);
    facts.model = VizuFix181Text::text("MODEL_LINE", planModel);
    const std::string ownModel = modelLine(profileModel(defaults));
    if (ownModel != planModel) {
        facts.modelProfile = ownModel;
    }
    if (rebreather) {
        std::string setpoints =
            VizuFix181Text::text("SP_LINE", WaterDensity::decimalText(s.bottomSetpoint, 2),
                                 WaterDensity::decimalText(s.decoSetpoint, 2));
        if (s.setpointByDepth) {
            setpoints += " " + VizuFix181Text::text(
                                   "SP_LOW", WaterDensity::decimalText(s.descentLowSetpoint, 2));
        }
        facts.setpoints = std::move(setpoints);
        facts.o2 =
            // Sized as every cylinder line names it: in imperial units the gas it holds.
            VizuFix181Text::text(
                "O2_PROPOSED",
                NumberFieldRules::cylinderSizeText(s.ccrO2CylinderL, s.ccrO2CylinderBar),
                quantity(s.ccrO2CylinderBar, UnitQuantity::pressure),
                // A flow in cubic feet reads to the decimals its size asks for.
                quantity(s.ccrO2Lpm, UnitQuantity::gasRate,
                         Units::isImperial() ? std::nullopt : std::optional<int>(2)));
    }
    if (s.gasSetProposed.value_or(true)) {
        std::string list;
        for (const auto& c : input.cylinders) {
            if (!c.enabled || c.role != GasRole::deco) {
                continue;
            }
            std::string name = c.gas.name();
            if (name == "Air") {
                name = I18n::text(airName);
            }
            if (!list.empty()) {
                list += ", ";
            }
            // Sized as the gas lines name cylinders: litres of water, or in imperial units the
            // cubic feet of gas at the working pressure (a water volume in cubic feet reads
            // 0.4 for a 78 cu ft stage).
            list += name + " " + SetName::of(c);
        }
        if (!list.empty()) {
            facts.decoProposed = VizuFix181Text::text("DECO_PROPOSED", list);
        }
    }
    return facts;
}

} // namespace ostrakel::VizuFix181Cards
