// Whether to ask the diver to describe the equipment before trusting a plan, and the unit line.
#pragma once

#include "ostrakel/model/rebreather.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace EquipmentPrompt {

/// What to ask for: the rebreather or the open-circuit cylinders.
enum class Kind { ccr, oc };

} // namespace EquipmentPrompt

template <> struct RawEnum<EquipmentPrompt::Kind> {
    static constexpr std::array cases{
        std::pair{EquipmentPrompt::Kind::ccr, std::string_view{"ccr"}},
        std::pair{EquipmentPrompt::Kind::oc, std::string_view{"oc"}},
    };
    static constexpr bool enumerable = true;
};

namespace EquipmentPrompt {

/// The raw text: "ccr" or "oc".
constexpr std::string_view toString(Kind kind) {
    return rawValue(kind);
}
constexpr std::optional<Kind> kindFromString(std::string_view text) {
    return fromRawValue<Kind>(text);
}

/// Nothing when the diver asked not to be asked or already chose; on open circuit (semi-closed
/// excluded) `oc` when the cylinders are untouched and no kit was applied; on a rebreather
/// `ccr` when no rebreather is known (the plan's, else the profile's) or a needed scrubber time
/// is missing.
std::optional<Kind> needed(const PlanInput& input,
                           const std::optional<Rebreather>& profileRebreather, bool dontAsk,
                           bool kitApplied, bool cylindersUntouched, bool needsScrubber);
/// On a rebreather plan the line naming the unit in use and where it comes from (the plan,
/// else the profile); nothing on open circuit or without a rebreather.
std::optional<std::string> unitLine(const PlanInput& input,
                                    const std::optional<Rebreather>& profileRebreather);
/// The plan's rebreather when set, else the profile's.
std::optional<Rebreather> rebreather(const PlanInput& input,
                                     const std::optional<Rebreather>& profileRebreather);

} // namespace EquipmentPrompt

} // namespace ostrakel
