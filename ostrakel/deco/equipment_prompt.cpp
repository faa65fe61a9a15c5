// Whether to ask the diver to describe the equipment before trusting a plan, and the unit line.
#include "ostrakel/deco/equipment_prompt.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/rebreather_models.hpp"
#include "ostrakel/text/i18n.hpp"

namespace ostrakel::EquipmentPrompt {

// Decides whether a plan still lacks a description of its equipment, and words the line that names
// its rebreather. The functions work on their arguments alone and keep no state. The plan's own
// rebreather wins over the profile's, a rule held in two places: needed gets it through
// rebreather, while unitLine tests both itself because its text also names the source.
std::optional<Kind> needed(const PlanInput& input,
                           const std::optional<Rebreather>& profileRebreather, bool dontAsk,
                           bool kitApplied, bool cylindersUntouched, bool needsScrubber) {
    if (dontAsk || input.equipmentChoice) {
        return std::nullopt;
    }
    if (!input.isCCR()) {
        if (input.settings.scr) {
            return std::nullopt;
        }
        return cylindersUntouched && !kitApplied ? std::optional(Kind::oc) : std::nullopt;
    }
    const auto unit = rebreather(input, profileRebreather);
    // The scrubber test may read through unit only because the first test has found one. A unit
    // without scrubber minutes is enough while needsScrubber is false.
    if (!unit || (needsScrubber && !unit->scrubberMinutes)) {
        return Kind::ccr;
    }
    return std::nullopt;
}

std::optional<std::string> unitLine(const PlanInput& input,
                                    const std::optional<Rebreather>& profileRebreather) {
    if (!input.isCCR()) {
        return std::nullopt;
    }
    if (input.rebreather) {
        return I18n::text(RebreatherText::unitLine, input.rebreather->label(),
                          I18n::text(RebreatherText::fromKit));
    }
    if (profileRebreather) {
        return I18n::text(RebreatherText::unitLine, profileRebreather->label(),
                          I18n::text(RebreatherText::fromProfile));
    }
    return std::nullopt;
}

std::optional<Rebreather> rebreather(const PlanInput& input,
                                     const std::optional<Rebreather>& profileRebreather) {
    return input.rebreather ? input.rebreather : profileRebreather;
}

} // namespace ostrakel::EquipmentPrompt
