// The pieces of the dive profile chart taken from a plan's schedule and profile samples:
// segments coloured by gas, switch marks and stop spans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanStep;
struct ProfilePoint;

namespace ProfileChartGeometry {

/// The line between samples `from` and `to`, in the colour of `cylinder` (-1: none).
struct Segment {
    std::size_t from = 0;
    std::size_t to = 0;
    std::int64_t cylinder = -1;
    friend bool operator==(const Segment&, const Segment&) = default;
};

struct SwitchMark {
    double t = 0;        ///< run time, minutes
    double d = 0;        ///< depth, metres
    std::string gasName; ///< as kept by the planner
    std::int64_t cylinder = -1;
    bool loop = false; ///< the step is breathed on the loop
    friend bool operator==(const SwitchMark&, const SwitchMark&) = default;
};

struct StopSpan {
    double t0 = 0; ///< run time at the start, minutes
    double t1 = 0; ///< run time at the end, minutes
    double depth = 0;
    double duration = 0;
    friend bool operator==(const StopSpan&, const StopSpan&) = default;
};

/// The cylinder of the last step whose span covers run time `t` (within 1e-9 minutes); -1
/// when none does.
std::int64_t gasAt(double t, const std::vector<PlanStep>& steps);
/// The cylinders (0 or more) in the order of their first use.
std::vector<std::int64_t> gasOrder(const std::vector<PlanStep>& steps);
/// One segment per pair of neighbouring samples, coloured by the gas at their middle time.
std::vector<Segment> segments(const std::vector<ProfilePoint>& points,
                              const std::vector<PlanStep>& steps);
/// A mark per gas switch step.
std::vector<SwitchMark> switchMarks(const std::vector<PlanStep>& steps);
/// A span per decompression stop step; safety stops and air breaks give none.
std::vector<StopSpan> stops(const std::vector<PlanStep>& steps);

} // namespace ProfileChartGeometry

} // namespace ostrakel
