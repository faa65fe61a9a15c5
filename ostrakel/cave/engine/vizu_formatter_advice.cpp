// The texts of the stage advisor: proposals, range steps and the reach with fixed stages.
#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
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
    // The index counts from 0 and the label from 1: index 0 reads "S1".
    const std::string label = std::string("S").append(std::to_string(p.index + 1));
    std::string text = I18n::text(
        VizuText::proposal, label, stageSize(p.size), detail::vizu::gasShown(p.gas.name()),
        VizuFormat::metres(p.distanceM), detail::vizu::pressureWithUnit(p.ruleBar));
    // The same cylinder moved is a replacement too: unmarked, the diver would count it as one
    // more stage beside the plan's own.
    if (const auto note = replacedNote(input, p)) {
        text += " · " + *note;
    }
    return text;
}

std::optional<std::string> replacedNote(const PlanInput& input,
                                        const VizuStageAdvisor::Proposal& p) {
    // Without an id the proposal adds a stage, so `proposalText` appends no note.
    if (!p.replacesCylinderId) {
        return std::nullopt;
    }
    const auto cylinder =
        std::find_if(input.cylinders.begin(), input.cylinders.end(), [&](const Cylinder& c) {
            return VizuRoute::sameId(c.id, *p.replacesCylinderId);
        });
    // An id that matches no cylinder of this input gives no note; the iterator is dereferenced
    // below only once it is known to be valid.
    if (cylinder == input.cylinders.end()) {
        return std::nullopt;
    }
    // The replaced stage goes by its own label, which need not be the proposal's: stages left
    // at the entry are not counted in the labels.
    std::string label = std::string("S").append(std::to_string(p.index + 1));
    // The proposal's own number stays as the label when the input has no cave plan or no stage of
    // it uses this cylinder.
    if (input.vizu) {
        const auto& stages = input.vizu->stages;
        const auto stage = std::find_if(stages.begin(), stages.end(), [&](const VizuStage& s) {
            return VizuRoute::sameId(cylinder->id, s.cylinderId);
        });
        if (stage != stages.end()) {
            // The iterator difference is the stage's position in the plan's list, counted from 0.
            label = Vizu::stageLabel(input, *input.vizu, stage - stages.begin());
        }
    }
    return I18n::text(VizuText::proposalInstead, label, SetName::of(*cylinder));
}

std::vector<std::string> gainLines(const VizuStageAdvisor::StageAdvice& advice) {
    std::vector<std::string> lines;
    for (const auto& g : advice.gains) {
        const std::string m = VizuFormat::metres(g.rangeM) + (g.reachesTarget ? " ✓" : "");
        // A count of 0 is the reach with no stage to name, so it gets the range-limit wording; a
        // count of 2 is labelled "S2". A missing drop distance is written as 0.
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
    // The target below is read from the cave plan, so without one there are no lines at all.
    if (!input.vizu) {
        return lines;
    }
    // Equal sizes are counted together in order of first appearance, wherever they stand in the
    // list: sizes A, B, A read "2 × A + 1 × B". A linear search needs only equality of sizes.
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
    // Independent of the reach above: the result may hold either line, both or neither.
    if (advice.needed) {
        // The target is the distance of the plan's last point; an empty list gives 0, as `back()`
        // on it would be undefined.
        const double target =
            input.vizu->points.empty() ? 0.0 : input.vizu->points.back().distanceM;
        lines.push_back(I18n::text(VizuText::advNeed, VizuFormat::metres(target), *advice.needed));
    }
    return lines;
}

} // namespace ostrakel::VizuFormatter
