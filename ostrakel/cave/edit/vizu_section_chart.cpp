// The section chart of a cave plan in display units.
#include "ostrakel/cave/edit/vizu_section_chart.hpp"

#include "ostrakel/cave/edit/vizu_label_merge.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>

namespace ostrakel::VizuSectionChart {

namespace {

double shown(double metres) {
    return Units::display(metres, UnitQuantity::depth);
}

} // namespace

std::vector<VizuEdit::Mark> pointMarks(const VizuPlan& plan) {
    std::vector<VizuEdit::Mark> marks;
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const auto& point = plan.points[i];
        // A placeholder depth would put the mark at the surface.
        if (!point.depthKnown) {
            continue;
        }
        VizuEdit::MarkKind kind{};
        if (point.kind == VizuPointKind::restriction) {
            kind = VizuEdit::MarkKind::restriction;
        } else if (point.kind == VizuPointKind::sump) {
            kind = VizuEdit::MarkKind::sump;
        } else {
            continue;
        }
        marks.push_back({.kind = kind,
                         .distanceM = point.distanceM,
                         .depthM = point.depthM,
                         .label = plan.pointName(std::ptrdiff_t(i))});
    }
    return marks;
}

std::optional<Chart> chart(const PlanInput& input, const Vizu::VizuResult* result) {
    if (!input.vizu) {
        return std::nullopt;
    }
    // The depths the calculation takes: the plan's assumption fills what it can.
    const VizuPlan plan = VizuDepths::appliedVizu(*input.vizu);
    Chart out;

    std::optional<VizuEdit::Section> section;
    if (result && !result->error) {
        section = VizuEdit::section(input, *result);
    }
    out.marks = section ? section->marks : pointMarks(plan);

    double deepest = 0;
    bool broken = true;
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const auto& point = plan.points[i];
        if (!point.depthKnown) {
            out.unknown.push_back(
                {.x = shown(point.distanceM), .name = plan.pointName(std::ptrdiff_t(i))});
            broken = true;
            continue;
        }
        if (broken) {
            out.runs.emplace_back();
            broken = false;
        }
        out.runs.back().emplace_back(shown(point.distanceM), shown(point.depthM));
        deepest = std::max(deepest, out.runs.back().back().second);
    }
    if (!plan.points.empty()) {
        out.yTop = std::max(1.12 * deepest, 3.0);
        out.xMax = 1.05 * std::max(shown(plan.points.back().distanceM), 1.0);
    }

    // A zone of almost no length still shows as a band one metre wide.
    for (const auto& zone : plan.stageZones) {
        const double to = zone.toM <= zone.fromM + 1 ? zone.fromM + 1 : zone.toM;
        out.bands.push_back({.fromX = shown(zone.fromM), .toX = shown(to), .kind = zone.kind});
    }

    std::vector<double> distances;
    std::vector<double> depths;
    std::vector<std::string> labels;
    for (const auto& mark : out.marks) {
        distances.push_back(mark.distanceM);
        depths.push_back(mark.depthM);
        labels.push_back(mark.label);
    }
    double xSpan = 1;
    double ySpan = 10;
    if (!plan.points.empty()) {
        xSpan = plan.points.back().distanceM;
        ySpan = 0;
        for (const auto& point : plan.points) {
            if (point.depthKnown) {
                ySpan = std::max(ySpan, point.depthM);
            }
        }
    }
    out.labels = VizuLabelMerge::labels(distances, depths, labels, xSpan, ySpan, 0.07, 0.15);
    out.labels.resize(out.marks.size());

    using K = VizuEdit::MarkKind;
    for (auto kind : {K::drop, K::turn, K::sump, K::restriction, K::vizuStop, K::worst}) {
        if (std::ranges::any_of(out.marks, [&](const auto& m) { return m.kind == kind; })) {
            out.markKinds.push_back(kind);
        }
    }
    for (auto kind : {StageZoneKind::noPass, StageZoneKind::noDrop}) {
        if (std::ranges::any_of(plan.stageZones, [&](const auto& z) { return z.kind == kind; })) {
            out.zoneKinds.push_back(kind);
        }
    }
    out.worstNote = std::ranges::find(out.markKinds, K::worst) != out.markKinds.end();
    return out;
}

} // namespace ostrakel::VizuSectionChart
