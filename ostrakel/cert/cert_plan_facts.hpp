// What the certification check needs to know about a plan and its cave plan.
#pragma once

#include "ostrakel/model/rebreather.hpp"
#include "ostrakel/physics/gas.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

struct CertVizuFacts {
    double penetrationM = 0; ///< distance of the line's last point from the entry
    std::int64_t stages = 0;
    bool dpv = false;
    std::int64_t navigation = 0; ///< navigation decisions of the route
    bool decoInVizu = false;     ///< a decompression stop lies inside the cave
    std::int64_t stagesDropped = 0;
    std::optional<double> bailoutExitSac{}; ///< L/min; rebreather plans only
    std::optional<double> bailoutDecoSac{};

    friend bool operator==(const CertVizuFacts&, const CertVizuFacts&) = default;
};

struct CertPlanFacts {
    bool ccr = false;
    bool scr = false; ///< open circuit with semi-closed settings
    double maxDepthM = 0;
    double decoStopMin = 0;
    /// The stop time the plan's totals name "Stops": the issue text shows this one, so the
    /// diver reads a figure found on the result. Absent: the checked whole minutes.
    std::optional<double> stopsShownMin{};
    std::vector<Gas> ocGases{}; ///< always empty on a rebreather plan
    std::vector<Gas> diluents{};
    std::vector<Gas> bailouts{};
    std::int64_t decoGasCount = 0; ///< distinct decompression mixes of an open-circuit plan
    bool sidemount = false;
    bool drysuit = false;
    std::optional<std::string> ccrUnit{};
    std::optional<CertVizuFacts> vizu{};

    friend bool operator==(const CertPlanFacts&, const CertPlanFacts&) = default;
};

namespace CertCheck {

/// The facts of a plan; a result carrying an error counts as no result. The rebreather given
/// stands in for the plan's own, and cave facts given replace those derived from the plan.
CertPlanFacts facts(const PlanInput& input, const PlanResult* result,
                    const std::optional<Rebreather>& rebreather,
                    const std::optional<CertVizuFacts>& cave);
/// None without a cave plan.
std::optional<CertVizuFacts> vizuFacts(const PlanInput& input, const PlanResult* result);
/// Whole-minute stop time of the schedule, padding left out; other kinds of rows add nothing.
double decoStopMinutes(const PlanResult& result);

} // namespace CertCheck

} // namespace ostrakel
