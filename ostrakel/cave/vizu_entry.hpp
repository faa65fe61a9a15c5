// Starting a cave plan from a surveyed cave: the targets offered, the default one, and opening
// the route to a target into the plan.
#pragma once

#include "ostrakel/cave/vizu_profile.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Pure: every call works the profile afresh and keeps nothing. Work is bounded by one walk
/// over the profile for all targets together plus one route per target opened; the candidate
/// loops poll the cancellation token and give nothing once it is cancelled.
namespace VizuEntry {

inline constexpr std::size_t maxTargets = 6;

/// Up to six routable stations, the default target first, then the ends of lines (and stations
/// with a feature), then the rest, farthest first. Empty when cancelled.
std::vector<std::string> targets(const VizuProfile& profile,
                                 const CancellationToken& token = CancellationToken::current());
/// The farthest routable station on an unnamed line, else the farthest routable station;
/// nothing when no station can be reached or when cancelled.
std::optional<std::string>
defaultTarget(const VizuProfile& profile,
              const CancellationToken& token = CancellationToken::current());
/// A profile that can start a plan at once: present, with a default target.
bool hasPlan(const std::optional<VizuProfile>& profile);
/// The input following the route from the entrance to `targetId` (else the default target);
/// nothing when the input follows an atlas route, without a target, without a route, or when a
/// station on the route has no known depth.
std::optional<PlanInput> open(const PlanInput& input, const VizuProfile& profile,
                              const std::optional<std::string>& targetId = std::nullopt);

} // namespace VizuEntry

} // namespace ostrakel
