// Why no gas set works for a plan: a code and the sentence shown to the diver.
#include "ostrakel/gas/gas_set_impossible.hpp"

#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

/// The bailout advice's note that the cylinder count hit its cap.
inline constexpr TextId cylinderCapNote{1318};

/// The record of `code` with `detail` already kept, or none.
GasSetImpossible impossible(GasSetImpossible::Code code, const PlanInput& input,
                            const std::optional<WarningArg>& detail) {
    using Code = GasSetImpossible::Code;
    namespace T = GasAgencyText;
    using Arg = WarningArg;
    const auto detailOrDash = [&detail] {
        return detail ? *detail : Arg::of(TextArg(std::string("—")));
    };
    const auto& settings = input.settings;
    Arg kept;
    switch (code) {
    case Code::noRoute:
        kept = Arg::nested(T::impNoRoute);
        break;
    case Code::reserve:
        kept =
            Arg::nested(T::impReserve, {Arg::measure(settings.reserveBar, UnitQuantity::pressure),
                                        Arg::measure(200, UnitQuantity::pressure)});
        break;
    case Code::noMix: {
        double deepest = 0;
        for (const auto& level : input.levels) {
            deepest = std::max(deepest, level.depthM);
        }
        kept = Arg::nested(T::impNoMix,
                           {Arg::measure(deepest, UnitQuantity::depth),
                            Arg::of(TextArg(I18n::decimal(settings.bottomPpO2Max, Digits(2)))),
                            Arg::measure(settings.endLimit, UnitQuantity::depth)});
        break;
    }
    case Code::invalid:
        kept = Arg::nested(T::impInvalid, {detailOrDash()});
        break;
    case Code::planFailed:
        kept = Arg::nested(T::impPlan, {detailOrDash()});
        break;
    case Code::vizu:
        kept = Arg::nested(T::impVizu);
        break;
    case Code::cylinderLimit:
        kept = Arg::nested(T::impCylinders, {detail ? *detail : Arg::nested(cylinderCapNote)});
        break;
    case Code::oxygenLimit:
        kept = Arg::nested(T::impOxygen, {detailOrDash()});
        break;
    case Code::scr:
        kept = Arg::nested(T::impScr);
        break;
    }
    std::string text = kept.shownText();
    return GasSetImpossible{code, std::move(text), std::move(kept)};
}

} // namespace

GasSetImpossible GasSetImpossible::of(Code code, const PlanInput& input,
                                      const std::optional<std::string>& detail) {
    return impossible(code, input,
                      detail ? std::optional(WarningArg::of(TextArg(*detail))) : std::nullopt);
}

GasSetImpossible GasSetImpossible::of(Code code, const PlanInput& input, const WarningArg& detail) {
    return impossible(code, input, detail);
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::GasSetImpossible>::operator()(
    const ostrakel::GasSetImpossible& value) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, static_cast<std::size_t>(value.code));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(value.text));
    return seed;
}
