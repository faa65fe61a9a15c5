// The rebreather's oxygen line and the hypoxic-depth phrase of the gas-set review.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace ostrakel {

class DiveEnvironment;
struct Gas;

/// The oxygen a rebreather dive uses against what its oxygen cylinder holds above the reserve.
struct OxygenLine {
    double volumeL;          ///< the plan's oxygen cylinder
    double startPressureBar; ///< its fill
    double needL;            ///< oxygen the planned dive uses, litres at surface pressure
    double carriedL;         ///< usable above the reserve
    /// The oxygen cylinder size proposed when the carried oxygen is short.
    std::optional<double> proposedVolumeL = std::nullopt;

    bool enough() const { return carriedL >= needL - 1e-9; }

    friend bool operator==(const OxygenLine&, const OxygenLine&) = default;
};

/// The members of the gas-set review that the proposal and the bailout advice use.
struct GasSetReview {
    /// Oxygen cylinder sizes the system proposes (litres, smallest first), filled to 200 bar.
    static constexpr std::array<double, 2> oxygenSizes{2.0, 3.0};

    /// Nothing for an open-circuit plan, a plan without levels or a plan the planner fails;
    /// plans the dive itself (with at least a one-minute gas switch) when `result` is absent.
    static std::optional<OxygenLine> oxygen(const PlanInput& input,
                                            const std::optional<PlanResult>& result);
    /// The plan with the proposed oxygen cylinder at 200 bar, when the line proposes one.
    static PlanInput withOxygen(const PlanInput& input);
    /// The depth at which the gas reaches a ppO2 of 0.18 bar, whole depth units rounded up.
    static std::string hypoxicDepthText(const Gas& gas, const DiveEnvironment& env);
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::OxygenLine> {
    std::size_t operator()(const ostrakel::OxygenLine& line) const noexcept;
};
