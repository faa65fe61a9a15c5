// Open circuit or closed-circuit rebreather.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

enum class BreathingMode { oc, ccr };

template <> struct RawEnum<BreathingMode> {
    static constexpr std::array cases{
        std::pair{BreathingMode::oc, std::string_view{"oc"}},
        std::pair{BreathingMode::ccr, std::string_view{"ccr"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: "oc" or "ccr".
constexpr std::string_view toString(BreathingMode mode) {
    return rawValue(mode);
}
/// Exactly "oc" or "ccr" (case-sensitive); nothing for any other text.
constexpr std::optional<BreathingMode> breathingModeFromString(std::string_view text) {
    return fromRawValue<BreathingMode>(text);
}

} // namespace ostrakel
