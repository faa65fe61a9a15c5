// A calculated cave plan set against the same dive as the diver's computer logged it.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// Texts of the plan comparison.
namespace VizuMaxText {
inline constexpr TextId cmpNoPlan{2225};
inline constexpr TextId cmpNoLog{2226};
inline constexpr TextId cmpDiverged{2227}; ///< {0}: where, {1}: the differences
inline constexpr TextId cmpOnPlan{2228};
inline constexpr TextId cmpTurn{2229};    ///< {0}: planned, {1}: logged, {2}: difference
inline constexpr TextId cmpRuntime{2230}; ///< {0}: planned, {1}: logged
inline constexpr TextId cmpGas{2231};     ///< {0}: where, {1}: logged, {2}: planned
inline constexpr TextId cmpStop{2232};    ///< {0}: depth, {1}: planned, {2}: logged
inline constexpr TextId cmpDepth{2233};   ///< {0}: logged, {1}: planned
inline constexpr TextId cmpNoPressure{2234};
inline constexpr TextId cmpMethod{2235};
inline constexpr TextId cmpHead{2236};      ///< six column titles separated by "|"
inline constexpr TextId cmpStopsHead{2292}; ///< three column titles separated by "|"
} // namespace VizuMaxText

/// Pure functions; times in minutes of run time unless a name says seconds.
namespace VizuCompare {

inline constexpr double dtMin = 3;
inline constexpr double dBar = 15;
inline constexpr double dDecoMin = 2;
inline constexpr double dDepthM = 2;
inline constexpr double dRuntimeMin = 5;
inline constexpr double maxN = 900;
inline constexpr double w = 10;

struct TankTrack {
    std::string name;
    std::vector<double> t; ///< seconds, on the depth samples' time base
    std::vector<double> bar;

    friend bool operator==(const TankTrack&, const TankTrack&) = default;
};

struct Track {
    std::vector<double> t; ///< seconds, increasing
    std::vector<double> d; ///< metres
    std::vector<TankTrack> tanks;

    friend bool operator==(const Track&, const Track&) = default;
};

/// One cave point passed on the way in or on the way out.
struct PointRow {
    std::int64_t point = 0;
    bool inbound = true;
    std::string name;
    double planRt = 0;
    double actualRt = 0; ///< from the log's first sample
    std::int64_t cylinder = -1;
    std::optional<double> planBar;
    std::optional<double> actualBar;

    friend bool operator==(const PointRow&, const PointRow&) = default;
};

struct StopRow {
    double depthM = 0;
    double planMin = 0;
    double actualMin = 0;
    bool inVizu = false;

    friend bool operator==(const StopRow&, const StopRow&) = default;
};

struct Result {
    std::vector<PointRow> points;
    double turnPlan = 0;
    double turnActual = 0;
    double entryPlan = 0;
    double entryActual = 0;
    double runtimePlan = 0;
    double runtimeActual = 0;
    double maxDepthPlan = 0;
    double maxDepthActual = 0;
    std::vector<StopRow> stops;
    std::vector<std::int64_t> tankMap; ///< plan cylinder per logged tank, -1 for none
    std::vector<std::string> summary;
    std::optional<std::string> divergedAt;
    std::optional<std::string> error;

    friend bool operator==(const Result&, const Result&) = default;
};

/// Seconds, metres and bar of the stored profile and its tanks.
Track track(const DiveProfile& profile);
/// Planned depth at run time `minute`; 0 past the last step.
double plannedDepth(const std::vector<PlanStep>& steps, double minute);
/// Dynamic time warp of `b` onto `a`: per element of `b` the mean index of `a` matched to it.
/// Empty for an empty `b`; all zeros for an empty `a`.
std::vector<double> warp(const std::vector<double>& a, const std::vector<double>& b);
/// Per logged tank, the plan cylinder it stands for: the back cylinder or sidemount pair, then
/// the stages; -1 past those, and for every tank of a rebreather plan or a plan without cave.
std::vector<std::int64_t> defaultTankMap(const PlanInput& input, std::size_t count);
/// The comparison; failures (no plan, too little log) come back in `error` and as the only
/// summary line, with every number 0.
Result compare(const PlanInput& input, const Vizu::VizuResult& result, const Track& track,
               const std::optional<std::vector<std::int64_t>>& tankMap = std::nullopt);

/// "+" or "−" and the clock text of the absolute value.
std::string signedMin(double minutes);
/// "+" or "−" and the absolute pressure with its unit.
std::string signedBar(double bar);
/// Six cells per point row.
std::vector<std::vector<std::string>> cells(const PlanInput& input, const Result& result);
std::vector<std::string> header();
std::vector<std::string> stopHeader();
/// Three cells per stop row.
std::vector<std::vector<std::string>> stopCells(const Result& result);
std::string turnLine(const Result& result);

} // namespace VizuCompare

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuCompare::PointRow> {
    std::size_t operator()(const ostrakel::VizuCompare::PointRow& row) const noexcept;
};
template <> struct std::hash<ostrakel::VizuCompare::StopRow> {
    std::size_t operator()(const ostrakel::VizuCompare::StopRow& row) const noexcept;
};
