// Plans handed between the open-water screens: new rebreather plans, plans saved under a new
// name, the key of a handed gas set and the bailout scenario line.
#include "ostrakel/deco/ow_handed.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

namespace ostrakel::OwHanded181 {

namespace {

/// The shortest text that reads back as the value, whole numbers with one zero decimal.
std::string keyNumber(double value) {
    std::string text = shortestText(value);
    if (text.find_first_not_of("-0123456789") == std::string::npos) {
        text += ".0";
    }
    return text;
}

bool openWater(const PlanInput& input, bool openWaterUi) {
    return openWaterUi && !input.vizu;
}

} // namespace

PlanInput newCcr(const PlanInput& input, bool openWaterUi) {
    if (!openWater(input, openWaterUi) || !input.isCCR()) {
        return input;
    }
    PlanInput adjusted = input;
    adjusted.settings.bailoutTurnPoint = false;
    return adjusted;
}

PlanInput plan(const PlanInput& input, std::string_view name, bool openWaterUi, Date now) {
    PlanInput copy = input;
    copy.settings.gasSetProposed.reset();
    copy.id = Uuid::random();
    copy.name = firstGraphemes(name, 80);
    copy.savedAt = now;
    copy.androidRecord.reset();
    if (openWaterUi && GasProposal::isProposed(input)) {
        copy.settings.gasSetProposed = true;
    }
    return copy;
}

std::string key(const PlanInput& input) {
    std::string out;
    for (std::size_t i = 0; i < input.levels.size(); ++i) {
        if (i > 0) {
            out += ";";
        }
        out += keyNumber(input.levels[i].depthM) + "/" + keyNumber(input.levels[i].durationMin);
    }
    return out + "|" + (input.isCCR() ? "ccr" : "oc");
}

bool mayRepropose(const PlanInput& input, const std::optional<std::string>& handed) {
    return !handed || *handed != key(input);
}

std::optional<std::string> scenarioLine(const PlanInput& input, bool openWaterUi) {
    if (!openWater(input, openWaterUi) || !input.isCCR()) {
        return std::nullopt;
    }
    return OwUiText::text(input.settings.bailoutAtTurnPoint() ? "owBailoutTurn" : "owBailoutEnd");
}

} // namespace ostrakel::OwHanded181
