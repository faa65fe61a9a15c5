// A failure scenario row and a reach of the cave engine, shared by the result and its analysis.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace ostrakel::Vizu {

/// One failure scenario at one point: a buddy out of gas, or a rebreather bailout.
struct ScenarioRow {
    std::int64_t point = 0;
    bool inbound = false;
    double distanceM = 0;
    double depthM = 0;
    double rt = 0;
    std::optional<double> donorBar{};
    std::optional<double> stageBar{};
    double margin = 0; ///< 0 just enough, negative short, -1 the run failed
    std::optional<std::string> gas{};
    double needL = 0;
    double haveL = 0;
    bool ok = false;
    std::optional<std::string> error{};
    /// `error` kept by the planner's catalogue id and figures; none for a text made elsewhere.
    std::optional<WarningArg> errorArg{};
    bool worst = false;
    std::int64_t stage = -1;
    std::optional<std::string> hazard{};
    /// `hazard` kept by catalogue id and figures; none for a text made elsewhere.
    std::optional<WarningArg> hazardArg{};
    std::int64_t shortCylinder = -1;
    /// Cylinders of `shortCylinder`'s gas (stages aside) judged as one supply, the first of
    /// them `shortCylinder`.
    std::int64_t shortCount = 1;
    /// Run time and decompression minutes of the scenario's own run; none where it failed or
    /// the row was made without one.
    std::optional<double> runtimeMin{};
    std::optional<double> decoMin{};

    bool operator==(const ScenarioRow&) const = default;
};

struct RangeInfo {
    double distanceM = 0;
    double depthM = 0;
    double rt = 0;
    bool reachesTarget = false;

    bool operator==(const RangeInfo&) const = default;
};

} // namespace ostrakel::Vizu
