// Why no gas set works for a plan: a code and the sentence shown to the diver.
#include "ostrakel/gas/gas_set_impossible.hpp"

#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

/// The bailout advice's note that the cylinder count hit its cap.
inline constexpr TextId cylinderCapNote{1318};

std::string quantity(double metric, UnitQuantity quantity) {
    return Units::number(metric, quantity) + " " + Units::label(quantity);
}

std::string detailOrDash(const std::optional<std::string>& detail) {
    return detail ? *detail : std::string("—");
}

} // namespace

GasSetImpossible GasSetImpossible::of(Code code, const PlanInput& input,
                                      const std::optional<std::string>& detail) {
    namespace T = GasAgencyText;
    const auto& settings = input.settings;
    std::string text;
    switch (code) {
    case Code::noRoute:
        text = I18n::text(T::impNoRoute);
        break;
    case Code::reserve:
        text = I18n::text(T::impReserve, quantity(settings.reserveBar, UnitQuantity::pressure),
                          quantity(200, UnitQuantity::pressure));
        break;
    case Code::noMix: {
        double deepest = 0;
        for (const auto& level : input.levels) {
            deepest = std::max(deepest, level.depthM);
        }
        text = I18n::text(T::impNoMix, quantity(deepest, UnitQuantity::depth),
                          I18n::decimal(settings.bottomPpO2Max, Digits(2)),
                          quantity(settings.endLimit, UnitQuantity::depth));
        break;
    }
    case Code::invalid:
        text = I18n::text(T::impInvalid, detailOrDash(detail));
        break;
    case Code::planFailed:
        text = I18n::text(T::impPlan, detailOrDash(detail));
        break;
    case Code::vizu:
        text = I18n::text(T::impVizu);
        break;
    case Code::cylinderLimit:
        text = I18n::text(T::impCylinders, detail ? *detail : I18n::text(cylinderCapNote));
        break;
    case Code::oxygenLimit:
        text = I18n::text(T::impOxygen, detailOrDash(detail));
        break;
    case Code::scr:
        text = I18n::text(T::impScr);
        break;
    }
    return GasSetImpossible{code, std::move(text)};
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::GasSetImpossible>::operator()(
    const ostrakel::GasSetImpossible& value) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, static_cast<std::size_t>(value.code));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(value.text));
    return seed;
}
