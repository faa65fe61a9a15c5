// Two plan results side by side, the model variants a plan is compared with, and the basis
// lines under a result.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

/// The first identifier of the catalogue block of plan comparison extras.
namespace PlanPlusText {
inline constexpr TextId base{1223};
} // namespace PlanPlusText

namespace PlanComparison {

/// One compared quantity: a total ("runtime", "tts", "stopTime", "firstStop", "cns", "otu"),
/// the minutes held at one stop depth ("stop") or the litres of one gas ("gas").
struct Row {
    std::string key;
    std::optional<double> a; ///< plan A's value; absent when A has no such stop or gas
    std::optional<double> b;
    std::optional<double> depthM;   ///< "stop" rows only
    std::optional<std::string> gas; ///< "gas" rows only
    /// "gas" rows only: the decimals each plan's gas lines read the gas in ("99 cu ft" stays
    /// that, never "99.0 cu ft").
    int digitsA = 0;
    int digitsB = 0;

    /// b − a when both are present.
    std::optional<double> delta() const;

    friend bool operator==(const Row&, const Row&) = default;
};

/// Copies of `plan` with each standard model variant it does not already use (ZHL-16C 30/70,
/// 50/80, VPM-B +2, VPM-B +2 with GFS 90), nothing else changed.
std::vector<PlanInput> variants(const PlanInput& plan);
/// The model's label, with "/GFS n" for VPM-B with a GFS check.
std::string label(const PlanInput& plan);
/// Minutes held per stop depth, deepest first.
std::vector<std::pair<double, double>> stops(const PlanResult& result);
/// One gas's use over the plan's cylinders.
struct GasUse {
    std::string name;
    double litres = 0;
    int digits = 0; ///< the most any of its gas lines reads the use in
    friend bool operator==(const GasUse&, const GasUse&) = default;
};
/// Litres per gas name, in order of first use: the sum of the use each cylinder's gas-left line
/// names, so one cylinder's gas reads here as its line reads it.
std::vector<GasUse> gases(const PlanInput& plan, const PlanResult& result);
/// The six totals, then every stop depth of either result (deepest first), then every gas (A's
/// order, then B's others). Empty when either result failed. When either plan is a cave plan
/// the time to surface is the one its headline reads: the run time less the route, each in
/// whole seconds.
std::vector<Row> rows(const PlanInput& planA, const PlanResult& a, const PlanInput& planB,
                      const PlanResult& b);

} // namespace PlanComparison

/// Catalogue texts of the basis lines.
namespace PlanBasisText {
inline constexpr TextId bailoutRate{27}; ///< label of the bailout breathing rate
inline constexpr TextId model{196};      ///< label of the model used
} // namespace PlanBasisText

namespace PlanBasis {

/// "Model: " and the result's model label.
std::string modelLine(const PlanResult& result);
/// The breathing-rate rule behind the gas figures; none for a cave plan, and none outside the
/// bailout view for a rebreather plan.
std::vector<std::string> sacLines(const PlanInput& input, bool bailoutView);
/// The model line and the breathing-rate lines; empty for a failed result or a cave plan.
std::vector<std::string> lines(const PlanResult& result, const PlanInput& input, bool bailoutView);

} // namespace PlanBasis

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanComparison::Row> {
    std::size_t operator()(const ostrakel::PlanComparison::Row& row) const noexcept;
};
