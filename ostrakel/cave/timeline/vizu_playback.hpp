// The clock of a cave dive played back: wall-clock seconds to dive minutes, and steps.
#pragma once

#include "ostrakel/cave/timeline/vizu_track.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace VizuPlayback {

/// Dive minutes per wall-clock second; the raw value is the factor.
enum class Speed { x1 = 1, x2 = 2, x4 = 4, x8 = 8 };

inline constexpr std::array allSpeeds{Speed::x1, Speed::x2, Speed::x4, Speed::x8};

/// The largest wall-clock gap, in seconds, one advance counts: a stalled timer does not jump.
inline constexpr double maxWallStepSec = 0.25;

double minutesPerSecond(Speed speed);
/// The speed of a factor 1, 2, 4 or 8; nothing for any other.
std::optional<Speed> speedOf(int factor);

struct Frame {
    double timeMin = 0;
    bool atEnd = false;

    bool operator==(const Frame&) const = default;
};

/// The time `wallSec` seconds later at `speed`. A time that is not finite restarts at 0; a gap
/// that is not finite or not above 0 moves nothing; a total that is not finite or negative
/// counts as 0.
Frame advance(double timeMin, double totalMin, double wallSec, Speed speed);
/// `advance` of the time `readTime` gives, handed to `writeTime` before it is returned.
Frame tick(const std::function<double()>& readTime, const std::function<void(double)>& writeTime,
           double totalMin, double wallSec, Speed speed);
/// One step of `stepMin` from the time (clamped to the total); a step not above 0 stays.
Frame discreteStep(double timeMin, double totalMin, double stepMin);

/// The track to play: nothing for a result with an error.
std::optional<VizuTrack> track(const Vizu::VizuResult& result);
/// The note on assumed depths of the plan's cave line, if any.
std::optional<std::string> depthNote(const PlanInput& input);
/// The text key of a phase.
std::string phaseKey(VizuTrack::Phase phase);

} // namespace VizuPlayback

} // namespace ostrakel
