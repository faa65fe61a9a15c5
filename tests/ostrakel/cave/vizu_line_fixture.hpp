// Small cave lines and plan inputs for the route, availability and preparation tests.
#pragma once

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::testing {

/// A fixed identifier whose last byte is `n`: readable in failures and stable across runs.
inline Uuid fixedId(std::uint8_t n) {
    return Uuid(Uuid::Bytes{0xC0, 0xFF, 0xEE, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, n});
}

inline VizuPoint vizuPoint(std::string id, double distanceM, double depthM) {
    return VizuPoint{.id = std::move(id), .distanceM = distanceM, .depthM = depthM};
}

/// Points "P0", "P1", ... at the given distances and depths.
inline VizuPlan lineOf(const std::vector<std::pair<double, double>>& distanceAndDepth) {
    VizuPlan plan;
    for (std::size_t i = 0; i < distanceAndDepth.size(); ++i) {
        plan.points.push_back(vizuPoint(fmt::format("P{}", i), distanceAndDepth[i].first,
                                        distanceAndDepth[i].second));
    }
    return plan;
}

inline Cylinder cylinderOf(std::uint8_t n, GasRole role, Gas gas = Gas::air, double volumeL = 12,
                           double startBar = 200) {
    return Cylinder(fixedId(n), gas, role, volumeL, startBar, true);
}

/// Fresh water at sea level, default settings (descent 18, ascent 9 m/min), no levels.
inline PlanInput inputOf(std::vector<Cylinder> cylinders, VizuPlan cave) {
    PlanInput input(fixedId(0xAA), "Cave", DiveEnvironment(0, WaterType::fresh),
                    std::move(cylinders), {}, PlanSettings{}, std::nullopt, Date::now());
    input.vizu = std::move(cave);
    return input;
}

inline VizuStage stageOn(std::uint8_t cylinder, std::optional<std::string> dropPointId) {
    return VizuStage{.cylinderId = fixedId(cylinder).text(), .dropPointId = std::move(dropPointId)};
}

} // namespace ostrakel::testing
