// A logged dive's sampled profile replayed through the Bühlmann tissue model with gradient
// factors: the ceiling at each sample, its deepest value and time, and the tissues at the end.
#pragma once

#include "ostrakel/model/previous_dive.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/physics/tissue_state.hpp"

#include <array>
#include <optional>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct DiveProfile;
struct Gas;

struct ProfileAnalysis {
    struct Point {
        double timeMin = 0;
        double depthM = 0;
        double ceilingM = 0; ///< 0 without a ceiling
        bool operator==(const Point&) const = default;
    };

    std::vector<Point> points;
    /// The ceiling between the samples as well, at each slice the walk took, ending at the last
    /// sample: what a chart draws so a ceiling seen only near the end of a long interval is not
    /// spread over all of it.
    std::vector<Point> ceilingTrack;
    /// The deepest ceiling of the samples and of the slices between them.
    double maxCeilingM = 0;
    /// Minutes with a ceiling, the intervals between samples walked in slices of about 10 s.
    double minutesWithCeiling = 0;
    /// Percent, never below 0, of the leading tissue at surface pressure after the last sample.
    double surfaceGF = 0;
    int leadingTissue = 0;
    TissueState tissuesAtEnd;
    std::array<double, TissueState::compartmentCount> loadingAtEnd{};

    /// One gas for the whole profile (the diluent on a rebreather, held at `setpoint` bar);
    /// gradient factors in percent. The profile is read as far as both its series reach;
    /// intervals that do not advance in time load nothing.
    static ProfileAnalysis run(const DiveProfile& profile, BreathingMode mode, const Gas& gas,
                               double setpoint, double gfLow, double gfHigh,
                               const DiveEnvironment& env,
                               const std::optional<PreviousDive>& previous = std::nullopt);
};

} // namespace ostrakel
