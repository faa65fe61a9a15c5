// The pieces of the dive profile chart taken from a plan's schedule and profile samples:
// segments coloured by gas, switch marks and stop spans.
#include "ostrakel/docs/profile_chart_geometry.hpp"

#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/profile_point.hpp"

#include <algorithm>

namespace ostrakel::ProfileChartGeometry {

// Relates run times to schedule steps, so that the chart can colour its line and place its marks.
// A step stores its end time and duration, and its start is worked out as the difference. The
// segments ask for the gas by time, while the marks and stop spans are read straight from the
// steps in schedule order.
std::int64_t gasAt(double t, const std::vector<PlanStep>& steps) {
    constexpr double slack = 1e-9;
    // From the last step, so the later of two steps sharing a boundary wins.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // A step ending at 20 after 5 minutes covers 15 to 20, both ends included. If the next
        // step starts at 20, the reverse search meets that one first.
        if (step->runtimeMin - step->durationMin - slack <= t && t <= step->runtimeMin + slack) {
            return step->cylinderIndex;
        }
    }
    return -1;
}

std::vector<std::int64_t> gasOrder(const std::vector<PlanStep>& steps) {
    std::vector<std::int64_t> order;
    for (const auto& step : steps) {
        // Cylinders 0, 1, 0, 2 give 0, 1, 2; steps with a negative index name no cylinder and are
        // skipped.
        if (step.cylinderIndex >= 0 &&
            std::find(order.begin(), order.end(), step.cylinderIndex) == order.end()) {
            order.push_back(step.cylinderIndex);
        }
    }
    return order;
}

std::vector<Segment> segments(const std::vector<ProfilePoint>& points,
                              const std::vector<PlanStep>& steps) {
    std::vector<Segment> result;
    // Without this check, size() - 1 below would wrap around for an empty list.
    if (points.size() < 2) {
        return result;
    }
    result.reserve(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Samples at 10 and 12 are looked up at 11, away from their ends, where two steps may
        // meet.
        const double middle = (points[i].timeMin + points[i + 1].timeMin) * 0.5;
        result.push_back({i, i + 1, gasAt(middle, steps)});
    }
    return result;
}

std::vector<SwitchMark> switchMarks(const std::vector<PlanStep>& steps) {
    std::vector<SwitchMark> marks;
    for (const auto& step : steps) {
        if (step.kind == StepKind::gasSwitch) {
            marks.push_back(
                {step.runtimeMin, step.endDepth, step.gasName, step.cylinderIndex, step.isLoop});
        }
    }
    return marks;
}

std::vector<StopSpan> stops(const std::vector<PlanStep>& steps) {
    std::vector<StopSpan> spans;
    for (const auto& step : steps) {
        if (step.kind == StepKind::stop) {
            spans.push_back({step.runtimeMin - step.durationMin, step.runtimeMin, step.endDepth,
                             step.durationMin});
        }
    }
    return spans;
}

} // namespace ostrakel::ProfileChartGeometry
