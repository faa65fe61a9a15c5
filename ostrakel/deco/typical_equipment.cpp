// Typical cylinder sizes for a plan whose equipment the diver has not described, and its line.
#include "ostrakel/deco/typical_equipment.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/rebreather_models.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace ostrakel::TypicalEquipment {

namespace {

// Depth comparisons forgive a rounding error of 1e-9 m.
constexpr double depthTolerance = 1e-9;

/// An unchanged gas-set proposal; a cave plan's set never counts as one.
bool isProposed(const PlanInput& input) {
    return input.settings.gasSetProposed.value_or(false) && !input.vizu;
}

bool deeperThanTwinDepth(const PlanInput& input) {
    return std::any_of(input.levels.begin(), input.levels.end(), [](const DiveLevel& level) {
        return level.depthM > ocTwinFromM + depthTolerance;
    });
}

void fillTypical(Cylinder& cylinder, double volumeL) {
    cylinder.volumeL = volumeL;
    cylinder.startPressureBar = fill();
    cylinder.workingPressureBar = std::nullopt;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) {
            out += ", ";
        }
        out += part;
    }
    return out;
}

std::string cylinderSize(const Cylinder& cylinder) {
    // Cubic feet count a cylinder at its rated pressure, as its rows name it, and say so: counted
    // at a lower fill, a cylinder its rows call 127 cu ft would read 98 here.
    const double bar = Units::isImperial() ? cylinder.sizePressureBar() : cylinder.startPressureBar;
    // A set is named by its count and the size of each, as everywhere else: "2 × 88 cu ft"
    // beside its total "175 cu ft" read as two figures for one set.
    const auto [count, each] = GasProposal::setParts(cylinder);
    if (count >= 2 && std::isfinite(each.volumeL) && each.volumeL > 0) {
        return std::to_string(count) + " × " + size(each.volumeL, bar);
    }
    return size(cylinder.volumeL, bar);
}

} // namespace

double fill(std::optional<UnitSystem> system) {
    return ProposalCylinders::of(system).fillBar;
}

PlanInput apply(const PlanInput& input) {
    PlanInput result = input;
    const bool proposed = isProposed(input);
    // A proposed set was shown to the diver cylinder by cylinder: taking the typical kit keeps
    // those cylinders, so the plan still holds what was shown.
    if (!input.isCCR() && !proposed) {
        const double bottomL = deeperThanTwinDepth(input) ? ocTwinL : ocBottomL;
        for (Cylinder& cylinder : result.cylinders) {
            switch (cylinder.role) {
            case GasRole::bottom:
                fillTypical(cylinder, bottomL);
                break;
            case GasRole::deco:
                fillTypical(cylinder, ocDecoL);
                break;
            case GasRole::diluent:
            case GasRole::bailout:
                break;
            }
        }
    }
    if (proposed) {
        result.settings.gasSetProposed = std::nullopt;
    }
    result.equipmentChoice = std::string(PlanInput::equipmentTypical);
    return result;
}

Rebreather rebreather() {
    return Rebreather{.model = std::string(RebreatherModels::other),
                      .name = "",
                      .scrubberMinutes = ccrScrubberMin,
                      .o2CylinderL = ccrO2L,
                      .diluentCylinderL = ccrDiluentL};
}

std::string size(double litres, double bar) {
    if (Units::isImperial()) {
        std::string out;
        if (const auto cubicFeet = roundedInt64(litres * bar / Units::litresPerCubicFoot)) {
            char buffer[24];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, *cubicFeet);
            out.append(buffer, written.ptr);
        } else {
            out = "—";
        }
        out += " " + Units::label(UnitQuantity::gasVolume, UnitSystem::imperial) + " @ ";
        out += Units::number(bar, UnitQuantity::pressure);
        out += " " + Units::label(UnitQuantity::pressure, UnitSystem::imperial);
        return out;
    }
    return I18n::decimal(litres, Digits(1)) + " " + Units::label(UnitQuantity::gasVolume) + "/" +
           Units::number(bar, UnitQuantity::pressure) + " " + Units::label(UnitQuantity::pressure);
}

std::string line(const PlanInput& input) {
    std::vector<std::string> parts;
    if (input.isCCR()) {
        parts.push_back(I18n::text(RebreatherText::typGenericCcr));
        parts.push_back(I18n::text(RebreatherText::typO2, size(input.settings.ccrO2CylinderL,
                                                               input.settings.ccrO2CylinderBar)));
        const auto diluent =
            std::find_if(input.cylinders.begin(), input.cylinders.end(), [](const Cylinder& c) {
                return c.role == GasRole::bottom || c.role == GasRole::diluent;
            });
        parts.push_back(I18n::text(RebreatherText::typDiluent, diluent != input.cylinders.end()
                                                                   ? cylinderSize(*diluent)
                                                                   : size(ccrDiluentL, fill())));
        parts.push_back(I18n::text(RebreatherText::typScrubber, 180));
    } else {
        const auto bottom =
            std::find_if(input.cylinders.begin(), input.cylinders.end(),
                         [](const Cylinder& c) { return c.enabled && c.role == GasRole::bottom; });
        std::string bottomSize;
        if (bottom != input.cylinders.end()) {
            bottomSize = cylinderSize(*bottom);
        } else {
            bottomSize = size(deeperThanTwinDepth(input) ? ocTwinL : ocBottomL, fill());
        }
        parts.push_back(I18n::text(RebreatherText::typBottom, bottomSize));
        std::vector<std::string> decoSizes;
        for (const Cylinder& cylinder : input.cylinders) {
            if (!cylinder.enabled || cylinder.role != GasRole::deco) {
                continue;
            }
            std::string text = cylinderSize(cylinder);
            if (std::find(decoSizes.begin(), decoSizes.end(), text) == decoSizes.end()) {
                decoSizes.push_back(std::move(text));
            }
        }
        if (!decoSizes.empty()) {
            parts.push_back(I18n::text(RebreatherText::typDeco, join(decoSizes)));
        }
    }
    return I18n::text(RebreatherText::typicalLine, join(parts));
}

} // namespace ostrakel::TypicalEquipment
