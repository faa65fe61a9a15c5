// Where an open-water plan's cylinders came from, and whether its setpoints are suggested.
#include "ostrakel/docs/ow_gas_source.hpp"

#include "ostrakel/text/units.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/numeric.hpp"

namespace ostrakel::OwGasSource181 {

std::optional<Kind> kind(const PlanInput& input, bool openWaterUi) {
    if (!openWaterUi || input.vizu || input.settings.scr) {
        return std::nullopt;
    }
    if (input.settings.gasSetProposed == true) {
        return Kind::proposed;
    }
    if (input.equipmentChoice == PlanInput::equipmentTypical) {
        return Kind::typical;
    }
    return std::nullopt;
}

bool cylindersSuggested(const PlanInput& input, bool openWaterUi) {
    return kind(input, openWaterUi).has_value();
}

std::string cylinders(const PlanInput& input) {
    const bool ccr = input.settings.mode == BreathingMode::ccr;
    std::string out;
    for (const Cylinder& cylinder : input.cylinders) {
        if (!cylinder.enabled || cylinder.role == GasRole::diluent ||
            (ccr && cylinder.role == GasRole::bottom)) {
            continue;
        }
        if (!out.empty()) {
            out += ", ";
        }
        out += SetName::withGas(GasWords::shown(cylinder.gas.name()), cylinder);
    }
    return out;
}

std::string text(Kind kind, const PlanInput& input) {
    switch (kind) {
    case Kind::proposed:
        return OwUiText::text("owGasProposed", cylinders(input));
    case Kind::typical:
        return OwUiText::text("owGasTypical", cylinders(input));
    }
    return OwUiText::text("owGasTypical", cylinders(input));
}

std::string acceptLabel(Kind kind) {
    switch (kind) {
    case Kind::proposed:
        return OwUiText::text("owAcceptSet");
    case Kind::typical:
        return OwUiText::text("owAcceptTypical");
    }
    return OwUiText::text("owAcceptTypical");
}

PlanInput acceptTypical(const PlanInput& input) {
    PlanInput copy = input;
    copy.equipmentChoice = std::string(PlanInput::equipmentOwn);
    return copy;
}

bool setpointsSuggested(const PlanInput& input, bool saved, bool openWaterUi) {
    if (saved || !openWaterUi || input.vizu || input.settings.mode != BreathingMode::ccr) {
        return false;
    }
    const PlanSettings sample = PlanInput::sampleCCR().settings;
    return input.settings.bottomSetpoint == sample.bottomSetpoint &&
           input.settings.decoSetpoint == sample.decoSetpoint;
}

std::string suggestedWord() {
    return OwUiText::text("owSuggested");
}

} // namespace ostrakel::OwGasSource181
