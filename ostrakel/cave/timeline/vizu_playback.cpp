// The clock of a cave dive played back: wall-clock seconds to dive minutes, and steps.
#include "ostrakel/cave/timeline/vizu_playback.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuPlayback {

namespace {

double clampedTotal(double totalMin) {
    return std::isfinite(totalMin) && totalMin >= 0 ? totalMin : 0.0;
}

Frame frame(double t, double total) {
    const double time = std::min(total, t);
    return {time, time >= total - 1e-9};
}

} // namespace

double minutesPerSecond(Speed speed) {
    return static_cast<double>(static_cast<int>(speed));
}

std::optional<Speed> speedOf(int factor) {
    for (const Speed s : allSpeeds) {
        if (static_cast<int>(s) == factor) {
            return s;
        }
    }
    return std::nullopt;
}

Frame advance(double timeMin, double totalMin, double wallSec, Speed speed) {
    const double total = clampedTotal(totalMin);
    double t = std::isfinite(timeMin) ? timeMin : 0.0;
    if (std::isfinite(wallSec) && wallSec > 0) {
        t += std::min(maxWallStepSec, wallSec) * minutesPerSecond(speed);
    }
    if (t <= 0) {
        t = 0;
    }
    return frame(t, total);
}

Frame tick(const std::function<double()>& readTime, const std::function<void(double)>& writeTime,
           double totalMin, double wallSec, Speed speed) {
    const Frame f = advance(readTime(), totalMin, wallSec, speed);
    writeTime(f.timeMin);
    return f;
}

Frame discreteStep(double timeMin, double totalMin, double stepMin) {
    const double total = clampedTotal(totalMin);
    double next = 0;
    if (std::isfinite(timeMin) && timeMin > 0) {
        const double c = std::min(total, timeMin);
        next = stepMin > 0 ? c + stepMin : c;
        if (next <= 0) {
            next = 0;
        }
    } else {
        next = stepMin > 0 ? stepMin : 0.0;
    }
    return frame(next, total);
}

std::optional<VizuTrack> track(const Vizu::VizuResult& result) {
    if (result.error) {
        return std::nullopt;
    }
    return VizuTrack::of(result);
}

std::optional<std::string> depthNote(const PlanInput& input) {
    if (!input.vizu) {
        return std::nullopt;
    }
    return VizuDepths::label(*input.vizu);
}

std::string phaseKey(VizuTrack::Phase phase) {
    switch (phase) {
    case VizuTrack::Phase::descent:
        return "PHASE_DESCENT";
    case VizuTrack::Phase::inbound:
        return "PHASE_IN";
    case VizuTrack::Phase::hold:
        return "PHASE_HOLD";
    case VizuTrack::Phase::outbound:
        return "PHASE_OUT";
    case VizuTrack::Phase::exit:
        return "PHASE_EXIT";
    }
    return "PHASE_DESCENT";
}

} // namespace ostrakel::VizuPlayback
