// Texts of a gas set: selection modes, cylinder sizes, a one-line summary, a default plan
// name and the paragraphs that explain a proposed set.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel {

namespace {

using detail::depthText;

/// The largest cylinder a twin set is made of.
inline constexpr double largestSetCylinderL = 18;

/// The litre unit of a cylinder's size.
inline constexpr TextId litreLabel{98};

std::string wholeText(double value) {
    const auto whole = roundedInt64(value);
    return whole ? std::to_string(*whole) : std::string("—");
}

Cylinder resized(const Cylinder& cylinder, double volumeL) {
    Cylinder copy = cylinder;
    copy.volumeL = volumeL;
    return copy;
}

} // namespace

std::string GasProposal::modeName(GasSelectionMode mode) {
    switch (mode) {
    case GasSelectionMode::agency:
        return I18n::text(GasAgencyText::modeRulesTrevanor);
    case GasSelectionMode::density:
        return I18n::text(CcrText::modeDensity);
    }
    return {};
}

std::string GasProposal::modeLine(const PlanInput& input) {
    const auto& s = input.settings;
    const std::string gasMode = modeName(s.gasSetGasMode.value_or(GasSelectionMode::agency));
    if (input.isCCR()) {
        return I18n::text(GasSetText::modeLineCcr,
                          modeName(s.gasSetDiluentMode.value_or(GasSelectionMode::density)),
                          gasMode);
    }
    return I18n::text(GasSetText::modeLineOc, gasMode);
}

std::string GasProposal::unitSize(const Cylinder& cylinder) {
    if (Units::isImperial()) {
        const double wp = cylinder.sizePressureBar();
        return wholeText(cylinder.volumeL * wp / Units::litresPerCubicFoot) + " " +
               Units::label(UnitQuantity::gasVolume, UnitSystem::imperial) + " @ " +
               Units::number(wp, UnitQuantity::pressure) + " " +
               Units::label(UnitQuantity::pressure, UnitSystem::imperial);
    }
    return I18n::decimal(cylinder.volumeL, Digits(1)) + " " + I18n::text(litreLabel);
}

std::pair<std::int64_t, Cylinder> GasProposal::setParts(const Cylinder& cylinder) {
    // A catalogue set names its own count: the set reads as the diver picked it.
    if (cylinder.body) {
        if (const auto* set = Cylinders::twin(*cylinder.body); set && set->count >= 2) {
            return {set->count, resized(cylinder, cylinder.volumeL / set->count)};
        }
    }
    // A set of cylinders of either system's sizes reads as such: a metric double 12 stays
    // "2 × 88 cu ft" on an imperial screen.
    const auto& shown = ProposalCylinders::of();
    const auto& other =
        ProposalCylinders::of(Units::isImperial() ? UnitSystem::metric : UnitSystem::imperial);
    if (cylinder.volumeL <= std::max(shown.largestL(), other.largestL()) + 1e-6) {
        return {1, cylinder};
    }
    for (const auto* set : {&shown, &other}) {
        const auto& sizes = set->sizesL;
        for (auto size = sizes.rbegin(); size != sizes.rend(); ++size) {
            const auto n = roundedInt64(cylinder.volumeL / *size);
            if (n && *n >= 2 && *n <= 4 &&
                std::fabs(static_cast<double>(*n) * *size - cylinder.volumeL) < 1e-6) {
                // Four small cylinders are never proposed (a proposal of four takes more than
                // 9 L each), while a twin of 2 × 11 L is common: read such a volume as the pair.
                if (*n == 4 && 2 * *size <= largestSetCylinderL) {
                    return {2, resized(cylinder, 2 * *size)};
                }
                return {*n, resized(cylinder, *size)};
            }
        }
    }
    return {1, cylinder};
}

std::string GasProposal::setSummary(const PlanInput& input) {
    std::string text;
    for (const auto& cylinder : input.cylinders) {
        if (cylinder.enabled) {
            text += (text.empty() ? "" : "; ") + PlanFormatter::gasFullName(cylinder.gas) + " " +
                    SetName::of(cylinder);
        }
    }
    if (input.isCCR()) {
        const Cylinder oxygen(Uuid::random(), Gas::oxygen, GasRole::deco,
                              input.settings.ccrO2CylinderL, input.settings.ccrO2CylinderBar, true);
        text += (text.empty() ? "" : "; ") + std::string("O₂ ") + SetName::of(oxygen);
    }
    return text;
}

std::string GasProposal::planName(const PlanInput& input) {
    double maxDepth = 0;
    for (const auto& level : input.levels) {
        maxDepth = std::max(maxDepth, level.depthM);
    }
    // The bottom time the result, the slate and the plan list name: descents included.
    return std::string(input.isCCR() ? "CCR " : "OC ") + depthText(maxDepth) + " · " +
           wholeText(PlanFormatter::bottomTimeMinutes(input)) + " " + Units::minuteLabel();
}

std::vector<std::string> GasSetExplainer::paragraphs(const PlanInput& input) {
    const auto& s = input.settings;
    std::vector<std::string> paragraphs{
        I18n::text(GasAgencyText::exGasesRules, GasProposal::modeLine(input), depthText(s.endLimit),
                   depthText(21), depthText(6), depthText(60)),
        I18n::text(GasAgencyText::exAgency),
    };
    if (!input.isCCR() || input.levels.empty()) {
        return paragraphs;
    }
    const auto& levels = input.levels;
    std::size_t deepest = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].depthM > levels[deepest].depthM) {
            deepest = i;
        }
    }
    std::string deepestNote;
    if (deepest + 1 < levels.size() && levels[deepest].depthM - levels.back().depthM > 1e-9) {
        deepestNote = I18n::text(GasSetText::exWorstDeepest, depthText(levels[deepest].depthM));
    }
    const double lastDepth = levels.back().depthM;
    if (input.vizu || s.bailoutTurnPoint != false) {
        const auto turn = turnPointBailout(input);
        const auto& turnLevels = turn.input.levels;
        double onBailout = std::max(s.bailoutDelayMinutes, switchMinutes(s));
        for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(turn.ocFrom, 0));
             i < turnLevels.size(); ++i) {
            onBailout += turnLevels[i].durationMin;
        }
        // A turn without a level before it has no depth to name.
        const double turnDepth =
            turn.ocFrom >= 1 && static_cast<std::size_t>(turn.ocFrom) <= turnLevels.size()
                ? turnLevels[static_cast<std::size_t>(turn.ocFrom) - 1].depthM
                : 0.0;
        paragraphs.push_back(I18n::text(GasSetText::exWorst, depthText(turnDepth),
                                        PlanFormatter::clock(onBailout), depthText(lastDepth),
                                        deepestNote));
    } else {
        paragraphs.push_back(detail::owFixText()("EX_END", depthText(lastDepth), deepestNote));
    }
    // Without a deepest-level note the sentence would end in the blank before it.
    auto& last = paragraphs.back();
    while (!last.empty() && last.back() == ' ') {
        last.pop_back();
    }
    return paragraphs;
}

} // namespace ostrakel
