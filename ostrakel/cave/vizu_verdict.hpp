// The traffic-light verdict of a computed cave dive, with its headline.
#pragma once

#include "ostrakel/cave/vizu_verdict_level.hpp"

#include <optional>
#include <string>

namespace ostrakel {

class VizuTrack;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace VizuVerdict {

/// What holds the verdict back: demonstration values on the route, a result whose full check
/// has not run, or a danger warning.
enum class Gate { none, demo, pending, danger };

struct Verdict {
    Level level = Level::unknown;
    std::string headline;
    double turnM = 0;                  ///< the turn distance the headline speaks of
    std::optional<double> redFromM{};  ///< where the red zone starts
    std::optional<double> marginBar{}; ///< back gas at the end above its reserve
    bool gated = false;                ///< a gate replaced the headline

    bool operator==(const Verdict&) const = default;
};

/// The share of the back cylinder's fill below which the end margin counts as tight.
inline constexpr double tightShare = 0.1;

/// The level of a track alone.
Level level(const VizuTrack& track);
Gate gate(const VizuTrack& track, const Vizu::VizuResult& result);
/// The verdict under `gate`.
Verdict verdict(const VizuTrack& track, const Vizu::VizuResult& result, Gate gate);
/// Never gated.
Verdict of(const VizuTrack& track, const Vizu::VizuResult& result);
/// Under the gate of the result: what screens show.
Verdict shown(const VizuTrack& track, const Vizu::VizuResult& result);
Level level(const VizuTrack& track, const Vizu::VizuResult& result);

} // namespace VizuVerdict

} // namespace ostrakel
