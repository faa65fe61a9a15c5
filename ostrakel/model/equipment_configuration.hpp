// The equipment configuration a plan is dived in.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

/// A rebreather plan is one whose breathing mode is `ccr`; the plan settings keep the
/// open-circuit configuration the plan had last and never hold `ccr` through a switch.
enum class EquipmentConfiguration { backmount, sidemount, ccr };

template <> struct RawEnum<EquipmentConfiguration> {
    static constexpr std::array cases{
        std::pair{EquipmentConfiguration::backmount, std::string_view{"backmount"}},
        std::pair{EquipmentConfiguration::sidemount, std::string_view{"sidemount"}},
        std::pair{EquipmentConfiguration::ccr, std::string_view{"ccr"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: "backmount", "sidemount" or "ccr".
constexpr std::string_view toString(EquipmentConfiguration configuration) {
    return rawValue(configuration);
}
/// Exactly one of the three raw texts (case-sensitive); nothing for any other text.
constexpr std::optional<EquipmentConfiguration>
equipmentConfigurationFromString(std::string_view text) {
    return fromRawValue<EquipmentConfiguration>(text);
}

} // namespace ostrakel
