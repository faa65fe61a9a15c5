// The texts of the stage advisor: proposals, range steps and the reach with fixed stages.
#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <cmath>

namespace ostrakel::VizuFormatter {

std::string stageSize(const StageSize& size) {
    if (Units::system() == UnitSystem::imperial) {
        return std::to_string(VizuFormat::toInt(size.fillBar * size.volumeL / 28.316846592)) + " " +
               Units::label(UnitQuantity::gasVolume, UnitSystem::imperial);
    }
    return VizuFormat::size(size.volumeL) + " " + Units::label(UnitQuantity::gasVolume);
}

std::string proposalText(const PlanInput& input, const VizuStageAdvisor::Proposal& p) {
    const std::string label = std::string("S").append(std::to_string(p.index + 1));
    std::string text = I18n::text(
        VizuText::proposal, label, stageSize(p.size), detail::vizu::gasShown(p.gas.name()),
        VizuFormat::metres(p.distanceM), detail::vizu::pressureWithUnit(p.ruleBar));
    if (p.replacesCylinderId) {
        for (const auto& cylinder : input.cylinders) {
            if (!VizuRoute::sameId(cylinder.id, *p.replacesCylinderId)) {
                continue;
            }
            // Only a different cylinder is worth a note; another fill is not.
            if (cylinder.volumeL != p.size.volumeL || cylinder.gas.fO2 != p.gas.fO2 ||
                cylinder.gas.fHe != p.gas.fHe) {
                text += " · " + I18n::text(VizuText::proposalInstead, label, SetName::of(cylinder));
            }
            break;
        }
    }
    return text;
}

std::vector<std::string> gainLines(const VizuStageAdvisor::StageAdvice& advice) {
    std::vector<std::string> lines;
    for (const auto& g : advice.gains) {
        const std::string m = VizuFormat::metres(g.rangeM) + (g.reachesTarget ? " ✓" : "");
        if (g.count != 0) {
            lines.push_back(I18n::text(VizuText::advGain,
                                       std::string("S").append(std::to_string(g.count)),
                                       VizuFormat::metres(g.dropM.value_or(0)), m));
        } else {
            lines.push_back(I18n::text(VizuText::rangeLimit) + ": " + m);
        }
    }
    return lines;
}

std::vector<std::string> fixedLines(const PlanInput& input,
                                    const VizuStageAdvisor::StageAdvice& advice,
                                    const std::vector<StageSize>& sizes) {
    std::vector<std::string> lines;
    if (!input.vizu) {
        return lines;
    }
    std::vector<std::pair<StageSize, int>> groups;
    for (const auto& size : sizes) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == size; });
        if (it == groups.end()) {
            groups.emplace_back(size, 1);
        } else {
            ++it->second;
        }
    }
    std::string joined;
    for (const auto& [size, count] : groups) {
        joined += (joined.empty() ? "" : " + ") + std::to_string(count) + " × " + stageSize(size);
    }
    if (advice.fixedReachM) {
        lines.push_back(
            I18n::text(VizuText::advFixed, joined, VizuFormat::metres(*advice.fixedReachM)));
    }
    if (advice.needed) {
        const double target =
            input.vizu->points.empty() ? 0.0 : input.vizu->points.back().distanceM;
        lines.push_back(I18n::text(VizuText::advNeed, VizuFormat::metres(target), *advice.needed));
    }
    return lines;
}

} // namespace ostrakel::VizuFormatter
