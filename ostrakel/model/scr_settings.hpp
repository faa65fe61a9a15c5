// The settings of a semi-closed rebreather plan.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>

namespace ostrakel {

/// `passive`: the loop dumps a fixed fraction of every exhaled breath; `active`: the supply
/// injects a constant mass flow.
enum class ScrType { passive, active };

template <> struct RawEnum<ScrType> {
    static constexpr std::array cases{
        std::pair{ScrType::passive, std::string_view{"passive"}},
        std::pair{ScrType::active, std::string_view{"active"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: "passive" or "active".
constexpr std::string_view toString(ScrType type) {
    return rawValue(type);
}
/// Exactly "passive" or "active" (case-sensitive); nothing for any other text.
constexpr std::optional<ScrType> scrTypeFromString(std::string_view text) {
    return fromRawValue<ScrType>(text);
}

/// Held by a plan's settings only when the plan is semi-closed. Nothing is checked on
/// construction or reading; `isValid` tells whether the plan may be planned with them.
struct ScrSettings {
    ScrType type = ScrType::passive;
    double ratio = 0.1;    ///< fraction of the exhaled volume dumped (passive)
    double flowLpm = 10.0; ///< fresh-gas flow at the surface (active)
    double vo2Lpm = 1.3;   ///< the diver's oxygen consumption at the surface

    /// The bounds of the two rates, litres per minute, included.
    static constexpr double minFlowLpm = 1;
    static constexpr double maxFlowLpm = 40;
    static constexpr double minVo2Lpm = 0.25;
    static constexpr double maxVo2Lpm = 4;

    /// All three numbers finite and within 0.03 … 0.5, 1 … 40 and 0.25 … 4 (bounds included),
    /// whatever the type.
    bool isValid() const;

    friend bool operator==(const ScrSettings&, const ScrSettings&) = default;
};

/// All four members always. Throws `EncodingError` on a non-finite number.
nlohmann::json toJson(const ScrSettings& settings);
/// A missing or null member takes its default; a value of another kind or a "type" other than
/// the two raw texts throws `DecodingError` naming the member.
ScrSettings scrSettingsFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::ScrSettings> {
    std::size_t operator()(const ostrakel::ScrSettings& settings) const noexcept;
};
