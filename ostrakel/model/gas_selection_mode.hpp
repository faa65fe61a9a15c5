// How the gases of a proposed gas set are chosen.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

/// `density`: by the system's own gas-density rule; `agency`: from the standard mixes of the
/// training agency and programme named in the plan's settings.
enum class GasSelectionMode { density, agency };

template <> struct RawEnum<GasSelectionMode> {
    static constexpr std::array cases{
        std::pair{GasSelectionMode::density, std::string_view{"density"}},
        std::pair{GasSelectionMode::agency, std::string_view{"agency"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: "density" or "agency".
constexpr std::string_view toString(GasSelectionMode mode) {
    return rawValue(mode);
}
/// Exactly "density" or "agency" (case-sensitive); nothing for any other text.
constexpr std::optional<GasSelectionMode> gasSelectionModeFromString(std::string_view text) {
    return fromRawValue<GasSelectionMode>(text);
}

} // namespace ostrakel
