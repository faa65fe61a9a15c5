// The circuit of a cave dive, its route, gas rows taken from a plan and the fast road to the
// plan step.
#include "ostrakel/guided/duzedurid.hpp"

#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"

#include <algorithm>

namespace ostrakel::Duzedurid {

namespace {

// Changes to a guided tree for the circuit, the cave route and the fast road; the input tree stays
// as it was and the change comes back as a copy. The route functions act in the cave mode alone
// and hand back other trees unchanged. When DuzeduridEdit::tracking holds, adding or removing a
// route takes a snapshot first and compares the signature of the answers before and after, so that
// a plan goes stale just when the signature moved. The fast road fills in the steps, then stops at
// the rebreather or gas step if its answers have a gap, and otherwise lands on the plan.
NodeSet withSteps(NodeSet filled, const std::vector<ProvNode>& steps) {
    for (auto node : steps) {
        filled.insert(node);
    }
    return filled;
}

} // namespace

ModeTree setCircuit(const ModeTree& tree, ProvCircuit circuit) {
    return DuzeduridEdit::editAll(tree, [circuit](TreeAnswers a) {
        a.circuit = circuit;
        return a;
    });
}

bool canAddRoute(const ModeTree& tree) {
    return tree.mode == ProvMode::vizu && !tree.answers.routeOn;
}

// Calling this on a tree whose route is already on changes no answer and just makes the route the
// current step.
ModeTree addRoute(const ModeTree& tree) {
    if (tree.mode != ProvMode::vizu) {
        return tree;
    }
    const bool built = DuzeduridEdit::tracking(tree);
    const auto before = DuzeduridEdit::snapshot(tree);
    auto result = tree;
    result.answers.routeOn = true;
    result.current = ProvNode::route;
    if (built) {
        // On a tracked tree the new step counts as filled at once, so that adding it leaves no gap
        // in a finished path; otherwise it waits to be answered.
        result.filled.insert(ProvNode::route);
        if (!(DuzeduridEdit::sig(result.answers) == DuzeduridEdit::sig(tree.answers))) {
            return DuzeduridEdit::markStale(result, before, ProvNode::route);
        }
    }
    return result;
}

// Switches the route on first if need be, so one call is enough. An empty optional clears the
// stored figure.
ModeTree setRoute(const ModeTree& tree, std::optional<double> entry,
                  std::optional<double> penetration) {
    if (tree.mode != ProvMode::vizu) {
        return tree;
    }
    const auto on = tree.answers.routeOn ? tree : addRoute(tree);
    return DuzeduridEdit::edit(on, ProvNode::route, [entry, penetration](TreeAnswers a) {
        a.routeEntry = entry;
        a.routePenetration = penetration;
        return a;
    });
}

// Only the switch is turned off: the entry and penetration figures stay in the answers, and a
// later addRoute finds them again.
ModeTree removeRoute(const ModeTree& tree) {
    if (tree.mode != ProvMode::vizu || !tree.answers.routeOn) {
        return tree;
    }
    const bool built = DuzeduridEdit::tracking(tree);
    const auto before = DuzeduridEdit::snapshot(tree);
    auto result = tree;
    result.answers.routeOn = false;
    const auto list = nodes(result.mode, result.answers);
    // The list is built after the switch is off. Its third step takes over the role of the route;
    // with two steps or fewer the plan does.
    const auto after = list.size() > 2 ? list[2] : ProvNode::plan;
    result.filled.erase(ProvNode::route);
    // The position moves only if it stood on the removed step: to the first unfilled step from the
    // third on, or to the plan when none is open.
    if (tree.current == ProvNode::route) {
        result.current = ProvNode::plan;
        for (std::size_t i = 2; i < list.size(); ++i) {
            if (!result.filled.contains(list[i])) {
                result.current = list[i];
                break;
            }
        }
    }
    // A stale mark left on the route would point at a step that has just been removed, so it moves
    // to the successor.
    if (result.stale == ProvNode::route) {
        result.stale = after;
    }
    if (built && !(DuzeduridEdit::sig(result.answers) == DuzeduridEdit::sig(tree.answers))) {
        return DuzeduridEdit::markStale(result, before, after);
    }
    return result;
}

// Replaces the manual rows as a whole and does not itself choose the manual branch. The change
// refers to the local rows, so it has to run before this function returns.
ModeTree fillFromPlan(const ModeTree& tree, const PlanInput& input) {
    auto rows = DuzeduridGasFork::fromPlan(input);
    return answer(tree, [&rows](TreeAnswers a) {
        return a.withMemory(GasBranch::manual, [&rows](BranchMemory m) {
            m.seen = true;
            m.manual = rows;
            return m;
        });
    });
}

bool canFast(const ModeTree& tree) {
    return tree.filled.contains(ProvNode::gf) || tree.filled.contains(ProvNode::plan);
}

// An undecided branch counts as manual here. What matters is whether rows exist at all: an empty
// list is still present and gives false.
bool bailoutLeftToPlanner(const ModeTree& tree) {
    return tree.mode == ProvMode::ccrTech &&
           tree.answers.branch.value_or(GasBranch::manual) == GasBranch::manual &&
           !tree.answers.memory(GasBranch::manual).manual;
}

ModeTree fastToPlan(const ModeTree& start) {
    auto tree = start;
    const bool proposed = bailoutLeftToPlanner(tree);
    // An undecided branch becomes manual, except in the recreational mode or where the planner
    // proposes the bailout.
    if (!tree.answers.branch && tree.mode != ProvMode::rec && !proposed) {
        tree.answers.branch = GasBranch::manual;
        tree.answers = tree.answers.withMemory(GasBranch::manual, [](BranchMemory m) {
            m.seen = true;
            return m;
        });
    }
    auto steps = nodes(tree);
    // A team step that is switched off is not newly marked as filled; a mark it already had stays,
    // because withSteps only adds.
    if (tree.mode == ProvMode::ocTech && !tree.answers.teamOn) {
        steps.erase(std::remove(steps.begin(), steps.end(), ProvNode::team), steps.end());
    }
    const auto holds = [&steps](ProvNode node) {
        return std::find(steps.begin(), steps.end(), node) != steps.end();
    };
    auto filled = withSteps(tree.filled, steps);
    // A rebreather answer out of range would be planned as typed: stop there as for a gap.
    if (holds(ProvNode::dil) && (!DuzeduridCcr::missing(tree.answers, tree.mode).empty() ||
                                 !DuzeduridCcr::invalid(tree.answers, tree.mode).empty())) {
        // The plan loses its mark together with the step that has the gap, so it cannot pass as
        // finished. Both stops test the answers and not the marks, so a repeated call checks them
        // afresh.
        filled.erase(ProvNode::dil);
        filled.erase(ProvNode::plan);
        tree.filled = filled;
        tree.current = ProvNode::dil;
        return tree;
    }
    // Rows that were never entered are tested as an empty list. A bailout left to the planner
    // skips this stop, since there absent rows are intended.
    if (holds(ProvNode::gas) && tree.answers.branch == GasBranch::manual && !proposed &&
        DuzeduridGasFork::manualMissing(
            tree.answers.memory(GasBranch::manual).manual.value_or(std::vector<ManualGas>{}))) {
        filled.erase(ProvNode::gas);
        filled.erase(ProvNode::plan);
        tree.filled = filled;
        tree.current = ProvNode::gas;
        return tree;
    }
    tree.filled = filled;
    tree.current = ProvNode::plan;
    return tree;
}

// A branch already chosen is respected. The calculated branch set below also makes
// bailoutLeftToPlanner false, while the stop at the rebreather step still applies.
ModeTree fastToPlanAuto(const ModeTree& tree) {
    if (tree.answers.branch || tree.mode == ProvMode::rec) {
        return fastToPlan(tree);
    }
    // The automatic road takes the calculated optimal set, so it never stops at the gas step.
    auto chosen = answer(setCalcPick(tree, CalcPick::optimal), [](TreeAnswers a) {
        a.branch = GasBranch::calc;
        return a;
    });
    return fastToPlan(chosen);
}

ModeTree fast(const ModeTree& tree) {
    return canFast(tree) ? fastToPlan(tree) : tree;
}

ModeTree fastAuto(const ModeTree& tree) {
    return canFast(tree) ? fastToPlanAuto(tree) : tree;
}

} // namespace ostrakel::Duzedurid
