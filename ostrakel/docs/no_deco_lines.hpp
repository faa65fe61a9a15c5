// The recreational planner's gas limit within the no-stop time and the short lines of its
// dive card.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class Settings;
struct PlanInput;
struct PlanSettings;

namespace NoDecoLines {

/// User-defaults key of the switch; on while the key is absent.
inline constexpr std::string_view defaultsKey = "ndGasMax181";

bool isOn(const Settings& defaults);

/// The maximum time to offer for a dive, with its label and note when gas is the limit.
struct Max {
    std::optional<std::int64_t> minutes{};
    std::optional<std::string> gasLabel{};
    std::optional<std::string> note{};

    friend bool operator==(const Max&, const Max&) = default;
};

/// The most whole bottom minutes, at most `ndl`, for which the plan keeps its gas reserve: the
/// first level's time set to the minutes (plus the descent to it when `bottomBasis`), each probe
/// a full planner run. 0 when not even one minute keeps the reserve, when `ndl` is below 1 or
/// the plan has no level.
std::int64_t gasMaxMinutes(const PlanInput& input, std::int64_t ndl, bool bottomBasis);

/// The offer for a no-stop limit `ndl` and the gas maximum: the lower of the two, offered when
/// it lies within 1 … 300 and differs from the typed minutes; a gas label when gas is the limit,
/// and a note whenever the gas maximum is below the limit.
Max max(std::int64_t ndl, std::optional<std::int64_t> gasMax, double typedMin);

/// The safety stop's depth (on the display grid) and whole minutes.
std::string safety(const PlanSettings& settings);
/// The bottom and decompression breathing rates the plan uses.
std::string rmvLine(const PlanSettings& settings);

} // namespace NoDecoLines

} // namespace ostrakel
