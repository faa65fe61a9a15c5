// The dive procedure along a planned route: what the divers do, in order, and where.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan_landmarks.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace VizuRoutePlans {

struct Step {
    std::int64_t order = 0; ///< from 1
    std::string kind{};
    std::string way{}; ///< "in" up to and with the turn, "out" after it
    double atM = 0;    ///< to one decimal
    std::optional<double> x{};
    std::optional<double> y{};
    std::string title{};
    std::string text{};
    std::int64_t count = 0;
    std::string label{};             ///< "J1", "G2", a stage label, or empty
    std::optional<double> lengthM{}; ///< of the jump or gap

    bool operator==(const Step&) const = default;
};

/// "x", "y" and "lengthM" only when present and optional on reading; every other key required.
nlohmann::ordered_json toJson(const Step& step);
Step fromJson(const nlohmann::json& json, std::type_identity<Step>);

/// The way in up to `turnM` (briefing, primary reel, cookies, arrows, spools, stage drops), the
/// turn, every placed item taken back in reverse order, and the exit. `net` is not read.
std::vector<Step> procedure(const VizuRoutePlanner::Route& route, const VizuProfile& net,
                            const std::vector<Landmark>& marks, const PlanInput& input,
                            std::int64_t divers, double turnM);

} // namespace VizuRoutePlans

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuRoutePlans::Step> {
    std::size_t operator()(const ostrakel::VizuRoutePlans::Step& step) const noexcept;
};
