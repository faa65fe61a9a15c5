// The section chart of a cave line: depth against distance, with the marks of a calculation.
#include "ostrakel/cave/edit/vizu_section.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuEdit {

namespace {

std::string depthText(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

std::size_t sectionIndex(std::int64_t index) {
    return static_cast<std::size_t>(index);
}

/// Where along its leg a stop at `stopDepth` lies: on the leg from a to b at the stop's depth,
/// at the deeper end when it is deeper than both, at the start of a level leg.
double stopDistance(const VizuPoint& a, const VizuPoint& b, double stopDepth) {
    double w = 0;
    if (std::abs(b.depthM - a.depthM) > 1e-9) {
        w = std::clamp((stopDepth - a.depthM) / (b.depthM - a.depthM), 0.0, 1.0);
    }
    return a.distanceM + w * (b.distanceM - a.distanceM);
}

} // namespace

std::optional<Section> section(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    Section out;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    if (n == 0) {
        return out;
    }
    for (const auto& p : cave.points) {
        out.points.emplace_back(p.distanceM, p.depthM);
    }
    auto& marks = out.marks;

    for (std::int64_t i = 0; i < n; ++i) {
        const VizuPoint& p = cave.points[sectionIndex(i)];
        if (p.kind == VizuPointKind::restriction || p.kind == VizuPointKind::sump) {
            marks.push_back(
                Mark{p.kind == VizuPointKind::sump ? MarkKind::sump : MarkKind::restriction,
                     p.distanceM, p.depthM, cave.pointName(i)});
        }
    }
    for (const auto& info : result.stages) {
        if (info.dropPoint > 0 && info.dropPoint < n) {
            const VizuPoint& p = cave.points[sectionIndex(info.dropPoint)];
            marks.push_back(Mark{MarkKind::drop, p.distanceM, p.depthM,
                                 Vizu::stageLabel(input, cave, info.stage)});
        }
    }
    for (const auto& info : result.stages) {
        if (info.dropPoint != 0 || info.stage < 0 ||
            info.stage >= static_cast<std::int64_t>(cave.stages.size())) {
            continue;
        }
        const VizuStage& stage = cave.stages[sectionIndex(info.stage)];
        if (!stage.externalCacheDepthM) {
            continue;
        }
        const auto cylinder = VizuEntryDrop::cylinder(input, stage);
        const double depth = *stage.externalCacheDepthM;
        marks.push_back(Mark{MarkKind::drop, cave.points.front().distanceM, depth,
                             VizuExtraText::text("ED_LABEL", cylinder ? cylinder->gas.name() : "—",
                                                 depthText(depth))});
    }
    if (result.turn && result.turn->beforeTarget) {
        // A team, scooter or current limit nearer than the gas limit is the one turn drawn.
        const auto nearer = VizuMax::limitingTurn(result.max, result.turn->maxPenetrationM);
        const double distance = nearer.label ? nearer.atM : result.turn->maxPenetrationM;
        std::string label;
        if (nearer.label) {
            label = I18n::text(*nearer.label);
        } else if (result.turn->limit == Vizu::TurnLimit::rockBottom) {
            label = VizuRouteKinds::text("MAP_RB");
        } else {
            label = I18n::text(VizuText::evTurn);
        }
        marks.push_back(Mark{MarkKind::turn, distance, depthAt(cave, distance), std::move(label)});
    }
    if (result.ccrTurn && result.ccrTurn->beforeTarget) {
        const auto nearer = VizuMax::limitingTurn(result.max, result.ccrTurn->atM);
        const double distance = nearer.label ? nearer.atM : result.ccrTurn->atM;
        marks.push_back(Mark{MarkKind::turn, distance, depthAt(cave, distance),
                             I18n::text(nearer.label ? *nearer.label : VizuText::evTurn)});
    }
    if (result.through && result.through->pnrM) {
        const double distance = *result.through->pnrM;
        marks.push_back(Mark{MarkKind::turn, distance, depthAt(cave, distance),
                             VizuRouteKinds::text("MAP_PNR")});
    }
    const VizuPoint& last = cave.points.back();
    marks.push_back(Mark{MarkKind::turn, last.distanceM, last.depthM, cave.pointName(n - 1)});

    const bool through = cave.kind() != VizuRouteKind::outAndBack;
    for (const auto& step : result.plan.steps) {
        if (!step.inVizu || step.kind != StepKind::stop || !step.vizuLeg) {
            continue;
        }
        const std::int64_t k = through ? *step.vizuLeg : -*step.vizuLeg;
        if (k <= 0 || k >= n) {
            continue;
        }
        // Out and back, leg -k runs from point k back to point k - 1.
        const VizuPoint& a = cave.points[sectionIndex(through ? k - 1 : k)];
        const VizuPoint& b = cave.points[sectionIndex(through ? k : k - 1)];
        const double s = step.endDepth;
        const double distance = stopDistance(a, b, s);
        const bool known = std::any_of(marks.begin(), marks.end(), [&](const Mark& m) {
            return m.kind == MarkKind::vizuStop && std::abs(m.depthM - s) < 1e-6 &&
                   std::abs(m.distanceM - distance) < 1e-6;
        });
        if (!known) {
            marks.push_back(Mark{MarkKind::vizuStop, distance, s, depthText(s)});
        }
    }

    const auto& rows = result.bailout ? result.bailout : result.outOfGas;
    if (rows) {
        const auto worst =
            std::find_if(rows->begin(), rows->end(), [](const auto& r) { return r.worst; });
        if (worst != rows->end()) {
            marks.push_back(Mark{MarkKind::worst, worst->distanceM, worst->depthM, ""});
        }
    }

    out.maxDistanceM = last.distanceM;
    out.maxDepthM =
        std::max_element(cave.points.begin(), cave.points.end(),
                         [](const VizuPoint& a, const VizuPoint& b) { return a.depthM < b.depthM; })
            ->depthM;
    return out;
}

} // namespace ostrakel::VizuEdit

std::size_t std::hash<ostrakel::VizuEdit::Mark>::operator()(
    const ostrakel::VizuEdit::Mark& mark) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string_view>{}(ostrakel::rawValue(mark.kind)));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(mark.distanceM));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(mark.depthM));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(mark.label));
    return seed;
}
