// The back gas line of the cave form's facts card: a mix proposed for the deepest known depth.
#pragma once

#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <optional>
#include <string>
#include <variant>

namespace ostrakel {

struct PlanInput;

namespace VizuFix181Cards {

/// The main cylinder is the first enabled bottom cylinder on open circuit, the first enabled
/// diluent cylinder on a rebreather.
struct BackGas {
    /// No known depth of 1 m or more on the line; the ready text of the card line.
    struct UnknownDepth {
        std::string text;
        bool operator==(const UnknownDepth&) const = default;
    };
    /// The gas-set proposal for `depthM` chooses `proposed` where the plan breathes `current`.
    struct Proposal {
        double depthM = 0;
        Gas proposed;
        Gas current;
        bool operator==(const Proposal&) const = default;
    };

    std::variant<UnknownDepth, Proposal> kind;

    bool operator==(const BackGas&) const = default;
};

/// The deepest known depth of the line (at most 300 m) tested with a one-level sample plan and
/// a fresh gas-set proposal; no value without a cave plan or main cylinder, when the proposal
/// keeps the mix, when the plan's set is marked as not proposed and no depth is known, or when
/// `token` is cancelled. `openWaterUi` is the open-water interface switch of the user's
/// defaults, which shapes a new rebreather plan. Runs the planner several times: call it off
/// the main thread; the planner polls `token` between runs.
std::optional<BackGas> backGas(const PlanInput& input, bool openWaterUi,
                               const CancellationToken& token = CancellationToken::current());
std::string backGasText(const BackGas& backGas);
/// Every enabled main-role cylinder gets `gas`; nothing else changes and the line is not
/// recompiled.
PlanInput acceptBackGas(const PlanInput& input, const Gas& gas);

} // namespace VizuFix181Cards

} // namespace ostrakel
