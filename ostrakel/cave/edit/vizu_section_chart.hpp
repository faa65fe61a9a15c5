// The section chart of a cave plan in display units: the line, stage zone bands, the marks of
// the calculation with merged labels, the axis extents and what the legend lists.
#pragma once

#include "ostrakel/cave/edit/vizu_section.hpp"
#include "ostrakel/caveplan/vizu_enums.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct VizuPlan;

namespace VizuSectionChart {

struct Band {
    double fromX = 0; ///< display units
    double toX = 0;
    StageZoneKind kind = StageZoneKind::noPass;

    bool operator==(const Band&) const = default;
};

/// A point whose depth is not known: marked at its distance, never drawn at a depth.
struct UnknownDepth {
    double x = 0; ///< display units
    std::string name;

    bool operator==(const UnknownDepth&) const = default;
};

struct Chart {
    /// The line in runs of consecutive points of known depth, (x, y) in display units: a point
    /// of unknown depth breaks the line rather than pulling it to the surface.
    std::vector<std::vector<std::pair<double, double>>> runs;
    std::vector<UnknownDepth> unknown;
    std::vector<Band> bands;
    std::vector<VizuEdit::Mark> marks; ///< metres, as the section or the points give them
    std::vector<std::string> labels;   ///< one per mark; empty: merged into another mark's label
    double xMax = 1.05;
    double yTop = 11.2;
    std::vector<VizuEdit::MarkKind> markKinds; ///< present kinds, in the legend's order
    std::vector<StageZoneKind> zoneKinds;      ///< present kinds, noPass before noDrop
    bool worstNote = false;                    ///< a worst-case mark is on the chart

    bool operator==(const Chart&) const = default;
};

/// The restriction and sump points of a plan whose depth is known, labelled with their names.
std::vector<VizuEdit::Mark> pointMarks(const VizuPlan& plan);

/// Absent without a cave plan. Without a result, with a failed one, or when it gives no
/// section, the marks are the plan's own restrictions and sumps. Depths the plan assumes for
/// its unknown points are drawn as the calculation takes them; the points still unknown are
/// listed in `unknown`.
std::optional<Chart> chart(const PlanInput& input, const Vizu::VizuResult* result);

} // namespace VizuSectionChart

} // namespace ostrakel
