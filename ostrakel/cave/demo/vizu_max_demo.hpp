// The sample data of the extended cave planner: an open-circuit scooter dive over a small
// surveyed cave, a rebreather hybrid dive, and a logged dive that replays a computed plan.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <optional>

namespace ostrakel::VizuMaxDemo {

struct OcSample {
    PlanInput plan;
    VizuProfile profile;
};

struct LoggedDive {
    DiveLogEntry entry; ///< its `id` names the profile
    DiveProfile profile;
};

/// The scooter dive of a team of three over the surveyed cave "Vizu A"; fresh identifiers on
/// every call. Without a route to the target the plan keeps its two points and gets no stage,
/// scooter or team.
OcSample oc();
/// The rebreather dive on a four-point line with two bailout stages and the hybrid mode.
PlanInput ccr();

/// The logged start of the replayed dive, seconds since 1970.
inline constexpr double diveStartSec = 1'790'000'000;
/// The replayed dive is the planned one stretched by this factor in time.
inline constexpr double diveStretch = 1.15;

/// The plan replayed as a logged dive: depth every 10 s over the stretched run time and one
/// tank whose pressures are the plan's, 12 bar lower on the way out. Nothing when the
/// calculation fails or no profile can be made.
std::optional<LoggedDive> dive(const PlanInput& plan);

} // namespace ostrakel::VizuMaxDemo
