// Why no gas set works for a plan: a code and the sentence shown to the diver.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct PlanInput;

struct GasSetImpossible {
    enum class Code {
        noRoute,
        reserve,
        noMix,
        invalid,
        planFailed,
        vizu,
        cylinderLimit,
        oxygenLimit,
        scr
    };

    Code code;
    std::string text; ///< built in the language and unit system current when it was made
    /// `text` kept as its catalogue text and arguments, to be read again in another language
    /// or unit system; a detail given as text stays as it was written.
    WarningArg kept{};

    /// The record of `code` with its sentence; `detail` fills the sentence of the codes that
    /// take one (invalid, planFailed, cylinderLimit, oxygenLimit) and is ignored by the others.
    static GasSetImpossible of(Code code, const PlanInput& input,
                               const std::optional<std::string>& detail = std::nullopt);
    /// The same with the detail in its kept form, so that the whole sentence reads in the
    /// language and units it is shown in.
    static GasSetImpossible of(Code code, const PlanInput& input, const WarningArg& detail);

    friend bool operator==(const GasSetImpossible&, const GasSetImpossible&) = default;
};

template <> struct RawEnum<GasSetImpossible::Code> {
    using C = GasSetImpossible::Code;
    static constexpr std::array cases{
        std::pair{C::noRoute, std::string_view{"noRoute"}},
        std::pair{C::reserve, std::string_view{"reserve"}},
        std::pair{C::noMix, std::string_view{"noMix"}},
        std::pair{C::invalid, std::string_view{"invalid"}},
        std::pair{C::planFailed, std::string_view{"planFailed"}},
        std::pair{C::vizu, std::string_view{"vizu"}},
        std::pair{C::cylinderLimit, std::string_view{"cylinderLimit"}},
        std::pair{C::oxygenLimit, std::string_view{"oxygenLimit"}},
        std::pair{C::scr, std::string_view{"scr"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: the case name.
constexpr std::string_view toString(GasSetImpossible::Code code) {
    return rawValue(code);
}
/// Exactly one of the case names (case-sensitive); nothing for any other text.
constexpr std::optional<GasSetImpossible::Code>
gasSetImpossibleCodeFromString(std::string_view text) {
    return fromRawValue<GasSetImpossible::Code>(text);
}

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasSetImpossible> {
    std::size_t operator()(const ostrakel::GasSetImpossible& value) const noexcept;
};
