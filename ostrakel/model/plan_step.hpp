// One row of a dive schedule and the kinds of rows.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

enum class StepKind { descent, level, ascent, stop, gasSwitch, safetyStop, airBreak, check };

inline constexpr std::array<StepKind, 8> allStepKinds = {
    StepKind::descent,   StepKind::level,      StepKind::ascent,   StepKind::stop,
    StepKind::gasSwitch, StepKind::safetyStop, StepKind::airBreak, StepKind::check};

/// The raw text: the case name ("gasSwitch").
std::string_view toString(StepKind kind);
/// Exactly one of the raw texts (case-sensitive); nothing for any other text.
std::optional<StepKind> stepKindFromString(std::string_view text);

/// One schedule row: travel, a level, a stop, a gas switch, a safety stop, an air break or a
/// check stop. Values are stored unchanged.
struct PlanStep {
    std::int64_t id; ///< position in the list the planner recorded it in; identity in lists
    StepKind kind;
    double startDepth; ///< m
    double endDepth;   ///< m; equals `startDepth` for rows held at one depth
    double durationMin;
    double runtimeMin;                    ///< run time at the end of the step
    std::int64_t cylinderIndex;           ///< position in the plan's cylinders
    std::string gasName;                  ///< the gas as the schedule shows it
    double ppO2;                          ///< bar, at the depth the planner records it at
    double endM;                          ///< equivalent narcotic depth, m
    double ceilingM;                      ///< decompression ceiling at the end of the step, m
    bool isLoop;                          ///< breathed on the rebreather loop
    double paddingMin = 0;                ///< stop padding applied at this stop; 0 on other rows
    std::optional<double> manualSetpoint; ///< bar, set by hand at this step
    std::optional<double> manualSetpointFrom; ///< bar, in force before that change
    std::optional<std::int64_t> vizuLeg;      ///< cave leg the step belongs to
    bool inVizu = false;                      ///< the step happens inside the cave

    PlanStep(std::int64_t id_, StepKind kind_, double startDepth_, double endDepth_,
             double durationMin_, double runtimeMin_, std::int64_t cylinderIndex_,
             std::string gasName_, double ppO2_, double endM_, double ceilingM_, bool isLoop_,
             double paddingMin_ = 0, std::optional<double> manualSetpoint_ = std::nullopt,
             std::optional<double> manualSetpointFrom_ = std::nullopt,
             std::optional<std::int64_t> vizuLeg_ = std::nullopt, bool inVizu_ = false)
        : id(id_), kind(kind_), startDepth(startDepth_), endDepth(endDepth_),
          durationMin(durationMin_), runtimeMin(runtimeMin_), cylinderIndex(cylinderIndex_),
          gasName(std::move(gasName_)), ppO2(ppO2_), endM(endM_), ceilingM(ceilingM_),
          isLoop(isLoop_), paddingMin(paddingMin_), manualSetpoint(manualSetpoint_),
          manualSetpointFrom(manualSetpointFrom_), vizuLeg(vizuLeg_), inVizu(inVizu_) {}

    friend bool operator==(const PlanStep&, const PlanStep&) = default;
};

/// Every field under its own name; an absent optional field is left out. Throws
/// `EncodingError` for a non-finite number.
nlohmann::json toJson(const PlanStep& step);
/// Strict: every non-optional member ("paddingMin" and "inVizu" included) with its kind, a
/// known kind text; optional members may be missing or null. Throws `DecodingError` naming the
/// member.
PlanStep planStepFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanStep> {
    std::size_t operator()(const ostrakel::PlanStep& step) const noexcept;
};
