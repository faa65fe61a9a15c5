// The schedule a diver reads: display steps, marked rows, table, hold minutes and depth labels.
#pragma once

#include "ostrakel/model/plan_step.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

/// Every screen, slate and formatter reads a result's schedule through these, so all of them
/// show the same rows. Pure functions; an empty result gives empty lists.
namespace ScheduleDisplay {

/// One row of the schedule with its marks.
struct Row {
    std::size_t index; ///< position of `step` in the list the rows were built from
    PlanStep step;
    bool firstStop = false;
    std::optional<std::int64_t> gfLow;   ///< percent, on the first stop of a Bühlmann plan
    std::optional<double> ascentMin;     ///< minutes of a stop spent rising to it, to 0.1 min
    std::optional<std::string> switchTo; ///< gas of a switch folded into this row
    std::optional<double> spFrom;        ///< bar, loop setpoint before a setpoint switch
    std::optional<double> spTo;          ///< bar, after it
    bool spDown = false;                 ///< the setpoint switch belongs to the descent

    Row(std::size_t index_, PlanStep step_) : index(index_), step(std::move(step_)) {}

    friend bool operator==(const Row&, const Row&) = default;
};

/// Minutes held at one depth.
struct DepthMinutes {
    double depthM;
    double minutes;

    friend bool operator==(const DepthMinutes&, const DepthMinutes&) = default;
};

/// The result carries exact rows (as many as its rows) and its physical segments.
bool splits(const PlanResult& result);
/// The stored rows, or, when `splits`, the exact rows regrouped against the segments: holds
/// inside ascent rows and moves inside hold rows become rows of their own.
std::vector<PlanStep> steps(const PlanResult& result);
/// `steps` before a climb too short to read joins the row it leaves: each level and stop with
/// its own time, as the schedule holds it.
std::vector<PlanStep> heldSteps(const PlanResult& result);
/// Step `index` is an open-circuit gas switch that folds into the level or stop after it.
bool mergesIntoNext(const std::vector<PlanStep>& steps, std::size_t index);
/// The rows with their marks. `firstStopM` ≤ 0 marks no first stop; absent, the first stop
/// outside the cave is. `split` rows carry no ascent share.
std::vector<Row> rows(const std::vector<PlanStep>& steps, const PlanInput& input,
                      std::optional<double> firstStopM, bool split);
std::vector<Row> rows(const PlanResult& result, const PlanInput& input);
/// The same over a caller's steps.
std::vector<Row> rows(const PlanResult& result, const PlanInput& input,
                      const std::vector<PlanStep>& steps);
/// The rows with time that are no gas switch; a setpoint switch left out marks the row that
/// follows it. Without an input, unmarked.
std::vector<Row> table(const PlanResult& result, const PlanInput* input);
/// Minutes of stops, safety stops and air breaks per depth (to the millimetre), deepest first,
/// each as the schedule's columns show it (`PlanFormatter::scheduleTimes`), so that every hold
/// text reads the table's figure.
std::vector<DepthMinutes> holdMinutesByDepth(const PlanResult& result);
double holdMinutes(const PlanResult& result);
/// The first stop or air break below the surface outside the cave.
std::optional<PlanStep> firstHold(const PlanResult& result);
/// `firstHold` when it is a gas-switch hold deeper than the first decompression stop.
std::optional<PlanStep> holdBeforeFirstStop(const PlanResult& result);
/// The end depth as a number in the current units, "↓" before a descent, "↑" before an ascent.
std::string depthLabel(const PlanStep& step);

} // namespace ScheduleDisplay

} // namespace ostrakel

template <> struct std::hash<ostrakel::ScheduleDisplay::Row> {
    std::size_t operator()(const ostrakel::ScheduleDisplay::Row& row) const noexcept;
};
