// The through-trip planner's point rows, stage records, pair balance and itinerary.
#pragma once

#include "ostrakel/caveroute/vizu_itinerary_records.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_through_info.hpp"
#include "ostrakel/model/plan_warning.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace VizuThrough::detail {

using Pair = std::optional<std::pair<std::int64_t, std::int64_t>>;

/// Where a stage is dropped (-1: no drop point, or none matches) and the first later point at
/// the same place, where it is picked up (-1: it stays in the cave).
struct StageStop {
    std::int64_t drop = -1;
    std::int64_t pickup = -1;

    bool operator==(const StageStop&) const = default;
};

/// One per stage of `cave`, in stage order; no pick-up on an out-and-back line.
std::vector<StageStop> stageStops(const VizuPlan& cave);

/// The line and stage parts of a through-trip result; `notes` in the order they arise.
struct Rows {
    std::vector<Vizu::PointRow> points;
    std::vector<Vizu::StageInfo> stages;
    double stopMin = 0;
    std::vector<PlanWarning> notes;
    /// Each note that a stage does not last for two divers: its place in `notes` and the point
    /// the stage is picked up at.
    std::vector<std::pair<std::size_t, std::int64_t>> shortForTwo;
};

/// Rows of `source`'s cave plan from the main run `main` of `prepared`; `exitMin` is the time
/// the divers reach the exit. A stage whose cylinder is missing gets a record without gas
/// figures and no notes.
Rows rows(const PlanInput& source, const PlanInput& prepared, const Vizu::Run& main,
          const std::vector<std::int64_t>& stageCylinders, Pair pair, double exitMin);

/// The balance of sidemount pair `pair`: its turns are the pressures at the exit, or the
/// pressure the forward rule asks for at the point of no return when there is one.
Vizu::Sidemount balance(const PlanInput& source, const PlanInput& prepared, const Vizu::Run& main,
                        std::pair<std::int64_t, std::int64_t> pair, double exitMin,
                        const Info& info);

/// One row per point of `cave` followed by the surface row; empty when the result's point
/// rows do not cover the line.
std::vector<VizuItinerary::Row> itinerary(const PlanInput& input, const VizuPlan& cave,
                                          const Vizu::VizuResult& result);

} // namespace VizuThrough::detail

} // namespace ostrakel
