// What the certification check needs to know about a plan and its cave plan.
#include "ostrakel/cert/cert_plan_facts.hpp"

#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/cert/card_text.hpp"
#include "ostrakel/deco/plan_rows.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <set>

namespace ostrakel::CertCheck {

namespace {

// Reduces a plan and, when there is one, its computed result to the plain figures that the
// certification check compares with the cards. Control enters at facts, which asks vizuFacts for
// the cave part unless the caller supplies one, and both pass the result through usable. That
// turns a null or failed result into null, so values taken from the schedule fall back to zero,
// false or absent while those taken from the input are still filled in.
const PlanResult* usable(const PlanResult* result) {
    return result != nullptr && !result->error ? result : nullptr;
}

} // namespace

// Sums the whole-minute rows rather than the raw steps. Padding is taken off row by row and
// floored at zero, so a 5 minute stop with 2 minutes of padding adds 3, and one with more padding
// than duration cannot reduce the total.
double decoStopMinutes(const PlanResult& result) {
    double minutes = 0;
    for (const PlanStep& row : PlanRows::wholeMinute(result.steps)) {
        if (row.kind == StepKind::stop) {
            minutes += std::max(0.0, row.durationMin - row.paddingMin);
        }
    }
    return minutes;
}

std::optional<CertVizuFacts> vizuFacts(const PlanInput& input, const PlanResult* result) {
    if (!input.vizu) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const PlanResult* done = usable(result);
    CertVizuFacts f;
    // Reads only the last point, not the largest distance, so the points must be stored in order
    // along the line.
    f.penetrationM = cave.points.empty() ? 0 : cave.points.back().distanceM;
    f.stages = static_cast<std::int64_t>(cave.stages.size());
    if (cave.dpv) {
        for (std::size_t i = 1; i < cave.points.size(); ++i) {
            const VizuPoint& p = cave.points[i];
            // A point's own setting wins; without one, every kind except a restriction counts as
            // ridden. The first point is skipped, so a line of one point never sets the flag.
            if (p.dpv.value_or(p.kind != VizuPointKind::restriction)) {
                f.dpv = true;
                break;
            }
        }
    }
    f.navigation = VizuRules::navigationComplexity(cave);
    if (done != nullptr) {
        f.decoInVizu = std::any_of(done->steps.begin(), done->steps.end(), [](const PlanStep& s) {
            return s.inVizu && s.kind == StepKind::stop;
        });
    }
    for (const VizuStage& stage : cave.stages) {
        if (!stage.dropPointId) {
            continue;
        }
        // Both ids are lower-cased, so "P3" finds "p3". A stage whose id matches no point, or
        // matches the first point, is not counted as dropped.
        const std::string wanted = lowerCased(*stage.dropPointId);
        const auto at =
            std::find_if(cave.points.begin(), cave.points.end(),
                         [&](const VizuPoint& p) { return lowerCased(p.id) == wanted; });
        if (at != cave.points.end() && at != cave.points.begin()) {
            ++f.stagesDropped;
        }
    }
    const PlanSettings& s = input.settings;
    // The exit rate prefers the cave plan's swimming rate, while the deco rate never looks at it:
    // with swimRmv 30 and bailoutSAC 25 the exit uses 30 and deco 25.
    if (s.mode == BreathingMode::ccr) {
        f.bailoutExitSac = cave.bailout.swimRmv
                               ? *cave.bailout.swimRmv
                               : (s.bailoutSAC ? *s.bailoutSAC : s.calcSacBottom());
        f.bailoutDecoSac = s.bailoutSAC ? *s.bailoutSAC : s.calcSacDeco();
    }
    return f;
}

CertPlanFacts facts(const PlanInput& input, const PlanResult* result,
                    const std::optional<Rebreather>& rebreather,
                    const std::optional<CertVizuFacts>& cave) {
    const PlanResult* done = usable(result);
    CertPlanFacts f;
    f.vizu = cave ? cave : vizuFacts(input, result);
    const std::optional<Rebreather>& unitSource = rebreather ? rebreather : input.rebreather;
    const PlanSettings& s = input.settings;
    f.ccr = s.mode == BreathingMode::ccr;
    f.scr = !f.ccr && s.scr.has_value();
    f.decoStopMin = done != nullptr ? decoStopMinutes(*done) : 0;
    if (done != nullptr) {
        f.stopsShownMin = ScheduleDisplay::holdMinutes(*done);
    }
    // A set of names, so two cylinders of the same mix count as one decompression gas.
    std::set<std::string> decoNames;
    for (const Cylinder& c : input.cylinders) {
        if (!c.enabled) {
            continue;
        }
        const bool bottomSide = c.role == GasRole::bottom;
        if (f.ccr) {
            if (bottomSide || c.role == GasRole::diluent) {
                f.diluents.push_back(c.gas);
            } else {
                // On a rebreather every other role, deco included, is bailout; on open circuit
                // roles other than bottom and deco are left out.
                f.bailouts.push_back(c.gas);
            }
        } else {
            if (bottomSide || c.role == GasRole::deco) {
                f.ocGases.push_back(c.gas);
            }
            if (c.role == GasRole::deco) {
                decoNames.insert(c.gas.name());
            }
        }
    }
    if (f.ccr) {
        if (unitSource) {
            f.ccrUnit = unitSource->unit(&CertificationRules::unitIn);
        }
    } else {
        f.decoGasCount = static_cast<std::int64_t>(decoNames.size());
        f.sidemount = s.ocConfiguration == EquipmentConfiguration::sidemount;
    }
    f.drysuit = s.suit == SuitType::dry;
    double levelDepth = 0;
    for (const DiveLevel& level : input.levels) {
        levelDepth = std::max(levelDepth, level.depthM);
    }
    // Taking the deeper of the two gives a usable depth even without a result: levels of 30 and 45
    // m with a result of 47 m give 47.
    f.maxDepthM = std::max(levelDepth, done != nullptr ? done->maxDepthM : 0.0);
    return f;
}

} // namespace ostrakel::CertCheck
