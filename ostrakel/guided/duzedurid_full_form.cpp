// The full form's changes written back into a guided tree.
#include "ostrakel/guided/duzedurid_full_form.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/manual_rows_internal.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DuzeduridFullForm {

namespace {

// Exact comparison without a tolerance: back() compares the opened plan with the edited one, so a
// figure the form did not touch is equal bit for bit and the smallest real edit still counts.
bool same(double a, double b) {
    return a == b; // a not-a-number value counts as different
}

// Two absent values are the same, and an absent value differs from a present one even when that is
// 0, so clearing a field in the form counts as a change.
bool same(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// Blanks the identifier so that two cylinders can be compared by content alone; rows() relies on
// this, since an id that differs must not make an otherwise equal cylinder look edited.
Cylinder withoutId(Cylinder c) {
    c.id = Uuid{};
    return c;
}

// Scans the levels instead of trusting their order: levels at 30 and 45 m give 45 whichever comes
// first. A plan without levels gives no depth, and back() then leaves the depth answer alone.
std::optional<double> deepest(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return std::nullopt;
    }
    double depth = plan.levels.front().depthM;
    for (const auto& level : plan.levels) {
        depth = std::max(depth, level.depthM);
    }
    return depth;
}

/// Minutes at depth of a single level, to the whole minute; none when it is not finite.
std::optional<double> bottomMinutes(const PlanInput& plan) {
    // Reads the first level unchecked, so the plan must have one; back() calls this only for a
    // plan with exactly one level.
    const auto& level = plan.levels.front();
    const double rate = level.depthM < 0 ? plan.settings.ascentRate : plan.settings.descentRate;
    const double travel = std::fabs(level.depthM) / rate;
    // The level's duration includes the travel to it, which is taken off here. For 30 m at 20
    // m/min the travel is 1.5 min, so a 25 min level leaves 23.5, which rounds up to 24. A level
    // shorter than its travel gives 0, not a negative time.
    const double minutes = std::floor(std::max(0.0, level.durationMin - travel) + 0.5);
    return std::isfinite(minutes) ? std::optional<double>(minutes) : std::nullopt;
}

// The pointer leads into the plan's own cylinder list and is good only while that list stays
// unchanged. Null means that the plan has no diluent; a disabled one is still found.
const Cylinder* firstDiluent(const PlanInput& plan) {
    const auto found = std::find_if(plan.cylinders.begin(), plan.cylinders.end(),
                                    [](const Cylinder& c) { return c.role == GasRole::diluent; });
    return found == plan.cylinders.end() ? nullptr : &*found;
}

// The route refers to its stage cylinders by id as text, so both sides are brought to lower case
// before they are compared. A plan without a route has no cave stages.
bool isCaveStage(const PlanInput& plan, const Cylinder& c) {
    if (!plan.vizu) {
        return false;
    }
    const auto id = c.id.lowercaseText();
    return std::any_of(plan.vizu->stages.begin(), plan.vizu->stages.end(),
                       [&id](const VizuStage& s) { return lowerCased(s.cylinderId) == id; });
}

} // namespace

// Disabled cylinders stay in the list on purpose: rows() compares these lists, and switching a
// cylinder off must show up there as a change.
std::vector<Cylinder> gasCylinders(const PlanInput& plan) {
    const bool ccr = plan.settings.mode == BreathingMode::ccr;
    std::vector<Cylinder> list;
    for (const auto& c : plan.cylinders) {
        if (c.role == GasRole::diluent || (ccr && c.role == GasRole::bottom)) {
            continue;
        }
        list.push_back(c);
    }
    return list;
}

// Works in three steps: stop if the gas cylinders are as they were, match the earlier rows to the
// opened plan's cylinders, then walk the edited cylinders, reusing a matched row where one exists
// and writing a new one where not.
std::optional<std::vector<ManualGas>> rows(const ModeTree& tree, const PlanInput& opened,
                                           const PlanInput& edited) {
    const auto editedGas = gasCylinders(edited);
    const auto openedGas = gasCylinders(opened);
    // Compared position by position, so reordering the cylinders counts as a change too.
    const bool unchanged = editedGas.size() == openedGas.size() &&
                           std::equal(editedGas.begin(), editedGas.end(), openedGas.begin(),
                                      [](const Cylinder& a, const Cylinder& b) {
                                          return withoutId(a) == withoutId(b);
                                      });
    if (unchanged) {
        return std::nullopt;
    }
    std::vector<ManualGas> earlier;
    // The remembered manual rows are used only while the manual branch is chosen or no branch is.
    // On another branch the list stays empty, and the rows are written afresh from the cylinders.
    if (!tree.answers.branch || *tree.answers.branch == GasBranch::manual) {
        earlier = tree.answers.memory(GasBranch::manual).manual.value_or(std::vector<ManualGas>{});
    }
    std::vector<ManualGas> expanded;
    // Two passes put the bottom and stage rows before the deco rows, each group in its entered
    // order. The pairing below goes by position, so this order has to agree with that of the
    // opened plan's cylinders.
    for (const bool bottom : {true, false}) {
        for (const auto& row : earlier) {
            const bool bottomOrStage = row.isBottom() || row.isStage();
            // A row whose gas cannot be read, or a deco row without a switch depth, is left out
            // and so takes no position in the pairing.
            if (!GasInput::parse(row.gas) || !(bottomOrStage || row.switchDepth) ||
                bottomOrStage != bottom) {
                continue;
            }
            auto one = row;
            one.count = 1;
            // A row standing for three cylinders becomes three rows of count 1, so that each can
            // be matched to its own cylinder.
            for (std::int64_t n = 0; n < detail::rowCylinderCount(row); ++n) {
                expanded.push_back(one);
            }
        }
    }
    std::vector<std::pair<ManualGas, Cylinder>> pairs;
    // Positions are used only if the two lists are equally long and the mix agrees at each one. A
    // single disagreement drops all pairs, because a shifted list would hand rows to the wrong
    // cylinders.
    if (expanded.size() == openedGas.size()) {
        for (std::size_t i = 0; i < expanded.size(); ++i) {
            const auto gas = *GasInput::parse(expanded[i].gas);
            if (gas.fO2 != openedGas[i].gas.fO2 || gas.fHe != openedGas[i].gas.fHe) {
                pairs.clear();
                break;
            }
            pairs.emplace_back(expanded[i], withoutId(openedGas[i]));
        }
    }
    const bool ccr = edited.settings.mode == BreathingMode::ccr;
    // With no levels the index is -1, which no cylinder position equals, so only the role then
    // decides what is a bottom gas.
    const std::int64_t firstLevelCylinder =
        edited.levels.empty() ? -1 : edited.levels.front().cylinderIndex;
    std::vector<ManualGas> result;
    // Joins a row to the one before it when they differ in nothing but the count: two rows of
    // count 1 become one of count 2. Only the last row is looked at, so equal rows with another
    // between them stay apart.
    const auto append = [&result](ManualGas row) {
        if (!result.empty()) {
            auto last = result.back();
            last.count = row.count;
            if (last == row) {
                result.back().count += row.count;
                return;
            }
        }
        result.push_back(std::move(row));
    };
    // Walks the full cylinder list, not the filtered one, because the level refers to its cylinder
    // by position in the full list.
    for (std::size_t i = 0; i < edited.cylinders.size(); ++i) {
        const auto& c = edited.cylinders[i];
        if (c.role == GasRole::diluent || (ccr && c.role == GasRole::bottom) || !c.enabled) {
            continue;
        }
        const auto bare = withoutId(c);
        // A matched pair is used up. Two identical cylinders therefore take two earlier rows, and
        // a copy added in the form finds no pair left and gets a new row.
        const auto pair = std::find_if(pairs.begin(), pairs.end(),
                                       [&bare](const auto& p) { return p.second == bare; });
        if (pair != pairs.end()) {
            // Copied out before the erase, which makes the iterator invalid.
            auto row = pair->first;
            pairs.erase(pair);
            append(std::move(row));
            continue;
        }
        // On a rebreather a bailout cylinder without a switch ppO2 of its own is the bottom gas;
        // on open circuit it is a cylinder with the bottom role or the one breathed on the first
        // level.
        const bool bottom =
            ccr ? c.role == GasRole::bailout && !c.switchPpO2
                : c.role == GasRole::bottom || static_cast<std::int64_t>(i) == firstLevelCylinder;
        ManualGas row{c.gas.name()};
        DuzeduridGasFork::sizeRow(row, c);
        row.startBar = c.startPressureBar;
        row.analysisO2 = c.analysisO2;
        row.analysisHe = c.analysisHe;
        if (isCaveStage(edited, c)) {
            // A stage stays a stage: as back gas it would be breathed from the start.
            row.role = std::string(ManualGas::roleStage);
        } else if (bottom) {
            row.role = std::string(ManualGas::roleBottom);
        } else {
            row.role = std::string(ManualGas::roleDeco);
            row.switchDepth = GasProposal::switchDepth(c, edited);
        }
        append(std::move(row));
    }
    return result;
}

// Starts from the tree's present answers and overwrites a field only where the opened and edited
// plans differ. Comparing the edited plan with the answers instead would turn figures the planner
// merely filled in into answers.
TreeAnswers back(const ModeTree& tree, const PlanInput& opened, const PlanInput& edited) {
    auto a = tree.answers;
    const auto& so = opened.settings;
    const auto& se = edited.settings;
    if (const auto depth = deepest(edited)) {
        const auto before = deepest(opened);
        if (!before || !same(*before, *depth)) {
            a.depth = *depth;
        }
    }
    // The time answer holds one bottom time, so it is taken only from a plan with a single level.
    // It is compared in whole minutes: an edit that rounds to the same minute writes nothing.
    if (edited.levels.size() == 1) {
        const auto minutes = bottomMinutes(edited);
        const auto before =
            opened.levels.size() == 1 ? bottomMinutes(opened) : std::optional<double>{};
        if (minutes && (!before || *before != *minutes)) {
            a.time = *minutes;
        }
    }
    if (const auto* gf = se.model.buhlmann()) {
        const auto* was = so.model.buhlmann();
        // Coming from the other model leaves no earlier factors to compare with, so the switch
        // itself counts as a change and both factors are written.
        if (!was || was->low != gf->low || was->high != gf->high) {
            a.algorithm = "zhl";
            a.gfLow = gf->low;
            a.gfHigh = gf->high;
        }
    } else if (const auto* vpm = se.model.vpm()) {
        const auto* was = so.model.vpm();
        if (!was || was->conservatism != vpm->conservatism) {
            a.algorithm = "vpm";
        }
    }
    if (tree.mode != ProvMode::rec && !same(so.lastStopDepth, se.lastStopDepth)) {
        a.lastStop = se.lastStopDepth;
    }
    if (!same(so.sacBottom, se.sacBottom)) {
        a.sacBottom = se.sacBottom;
    }
    if (!same(so.sacDeco, se.sacDeco)) {
        a.sacDeco = se.sacDeco;
    }
    // A difference in the rule or in one of these four figures writes all four, so the answers do
    // not end up with a mix of old and new ones.
    if (so.sacRule() != se.sacRule() || !same(so.sacBottomFactor, se.sacBottomFactor) ||
        !same(so.sacDecoFactor, se.sacDecoFactor) || !same(so.sacBottomCalc, se.sacBottomCalc) ||
        !same(so.sacDecoCalc, se.sacDecoCalc)) {
        a.sacBottomFactor = se.sacBottomFactor;
        a.sacDecoFactor = se.sacDecoFactor;
        a.sacBottomCalc = se.sacBottomCalc;
        a.sacDecoCalc = se.sacDecoCalc;
    }
    if (!same(so.reserveBar, se.reserveBar)) {
        a.reserveBar = se.reserveBar;
    }
    if (!same(so.bailoutSAC, se.bailoutSAC)) {
        a.bailoutSac = se.bailoutSAC;
    }
    if (!same(so.bottomPpO2Max, se.bottomPpO2Max)) {
        a.ppO2Bottom = se.bottomPpO2Max;
    }
    if (!same(so.decoSwitchPpO2, se.decoSwitchPpO2)) {
        a.ppO2Deco = se.decoSwitchPpO2;
    }
    if (opened.env.water() != edited.env.water()) {
        a.water = std::string(toString(edited.env.water()));
    }
    if (!same(opened.env.altitudeM(), edited.env.altitudeM())) {
        a.altitudeM = edited.env.altitudeM();
    }
    // Both the tree and the edited plan must be on a rebreather. If the form was switched to open
    // circuit, the setpoints, oxygen and diluent answers stay as they were.
    if (Duzedurid::isCcr(tree.mode, tree.answers) && se.mode == BreathingMode::ccr) {
        if (!same(so.bottomSetpoint, se.bottomSetpoint)) {
            a.setpointHigh = se.bottomSetpoint;
        }
        if (!same(so.descentLowSetpoint, se.descentLowSetpoint)) {
            a.setpointLow = se.descentLowSetpoint;
        }
        if (!same(so.descentSwitchDepth, se.descentSwitchDepth)) {
            a.spDescentDepth = se.descentSwitchDepth;
        }
        if (!same(so.ascentSwitchDepth, se.ascentSwitchDepth)) {
            a.spAscentDepth = se.ascentSwitchDepth;
        }
        if (!same(so.ccrO2CylinderL, se.ccrO2CylinderL)) {
            a.o2VolumeL = se.ccrO2CylinderL;
        }
        if (!same(so.ccrO2CylinderBar, se.ccrO2CylinderBar)) {
            a.o2Bar = se.ccrO2CylinderBar;
        }
        const auto* was = firstDiluent(opened);
        const auto* now = firstDiluent(edited);
        if (was && now) {
            if (!same(was->gas.fO2, now->gas.fO2) || !same(was->gas.fHe, now->gas.fHe)) {
                a.diluent = now->gas.name();
            }
            if (!same(was->volumeL, now->volumeL)) {
                a.diluentVolumeL = now->volumeL;
            }
            // The two analysed fractions travel together, since they describe one measurement;
            // clearing them in the form clears the answers too.
            if (was->analysisO2 != now->analysisO2 || was->analysisHe != now->analysisHe) {
                a.diluentO2 = now->analysisO2;
                a.diluentHe = now->analysisHe;
            }
        }
    }
    if (tree.mode != ProvMode::rec) {
        // No list means that the gas was untouched and the branch stays as chosen. An empty list
        // is a change as well: the tree then moves to the manual branch with no rows.
        if (auto list = rows(tree, opened, edited)) {
            a.branch = GasBranch::manual;
            a = a.withMemory(GasBranch::manual, [&list](BranchMemory m) {
                m.seen = true;
                m.manual = std::move(*list);
                return m;
            });
        }
    } else if (!opened.cylinders.empty() && !edited.cylinders.empty()) {
        // In this mode the answers hold one gas and one cylinder, so only the first cylinder of
        // each plan is compared; the volume is kept as formatted text.
        const auto& was = opened.cylinders.front();
        const auto& now = edited.cylinders.front();
        if (!same(was.gas.fO2, now.gas.fO2) || !same(was.gas.fHe, now.gas.fHe)) {
            a.recGas = now.gas.name();
        }
        if (!same(was.volumeL, now.volumeL)) {
            a.recCylinder = ProvChange::fmt(now.volumeL);
        }
    }
    return a;
}

} // namespace ostrakel::DuzeduridFullForm
