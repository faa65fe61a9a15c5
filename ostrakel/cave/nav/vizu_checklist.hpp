// The pre-dive gear checklist of a cave plan: fixed items, items that follow from the plan, and
// the ticks stored with the plan.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Items are derived afresh on every call; only the ticked identifiers are stored, so an item
/// keeps its tick while its identifier stays the same.
namespace VizuChecklist {

inline constexpr std::int64_t backupLights = 2;
inline constexpr std::int64_t cutters = 2;

struct Item {
    std::string id{};
    std::string text{};
    bool derived = false; ///< follows from the plan

    bool operator==(const Item&) const = default;
};

/// Empty without a cave plan.
std::vector<Item> items(const PlanInput& input);
/// The stored identifiers that name a current item.
std::set<std::string, std::less<>> ticked(const PlanInput& input);
/// Ticks an unticked identifier, or removes every copy of a ticked one; an empty list is
/// stored as none. Not recompiled.
PlanInput toggle(const PlanInput& input, std::string_view id);
PlanInput clear(const PlanInput& input);
std::string progress(const PlanInput& input);
/// One line per item with its tick box.
std::vector<std::string> printLines(const PlanInput& input);
/// Title with the plan's name, progress and the print lines.
std::string text(const PlanInput& input);
std::string title();

} // namespace VizuChecklist

} // namespace ostrakel
