// The guided planner's interview: each mode's defaults and steps, moving through the steps,
// answering, the gas-step branch memories, the cave route, the fast road to the plan and the
// operations on the whole state.
#pragma once

#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/tree_answers.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct PlanInput;

using AnswerChange = std::function<TreeAnswers(TreeAnswers)>;
using TreeChange = std::function<ModeTree(ModeTree)>;

/// Pure functions of values: none fails, keeps state or touches files, except `decode`.
namespace Duzedurid {

// Defaults, step lists and predicates.

TreeAnswers defaultAnswers(ProvMode mode);
/// Every list begins with mode, dt and ends with site, plan; never holds circ.
std::vector<ProvNode> nodes(ProvMode mode, const TreeAnswers& answers);
std::vector<ProvNode> nodes(const ModeTree& tree);
/// ccrTech, or vizu with the rebreather circuit.
bool isCcr(ProvMode mode, const TreeAnswers& answers);
/// The team step of an ocTech tree.
bool isOptional(const ModeTree& tree, ProvNode node);
/// The team step of an ocTech tree with the team off: folded and skipped.
bool isCollapsed(const ModeTree& tree, ProvNode node);
ProvNodeState state(const ModeTree& tree, ProvNode node);
std::vector<std::pair<ProvNode, ProvNodeState>> states(const ModeTree& tree);
/// A fresh tree: the answers (else the mode's defaults), the mode step done, current dt.
ModeTree newTree(ProvMode mode, std::optional<TreeAnswers> answers = std::nullopt);
/// The remembered "low/high" of the mode when it reads as a valid pair, else 30/70.
std::pair<std::int64_t, std::int64_t> startGf(const DuzeduridState& state, ProvMode mode);
/// The state with a new plan begun in `mode`, which becomes the active one.
DuzeduridState newPlan(const DuzeduridState& state, ProvMode mode, std::optional<double> depth,
                       std::optional<double> time);

// Navigation and answering.

/// Confirms `node` (the current step when absent) and moves to the next unanswered step;
/// reaching plan files it too.
ModeTree next(const ModeTree& tree, std::optional<ProvNode> node = std::nullopt);
/// Makes a step of the tree's list current again. A step outside the list leaves the tree
/// unchanged, so no tree is left with a current step it does not show.
ModeTree open(const ModeTree& tree, ProvNode node);
/// Applies a change of answers and brings the current and done steps in line with the list
/// the new answers give.
ModeTree answer(const ModeTree& tree, const AnswerChange& change);
/// `open(tree, team)` for trees whose list holds team; others unchanged.
ModeTree addTeam(const ModeTree& tree);
/// Switches the ocTech team step off; other modes unchanged.
ModeTree removeTeam(const ModeTree& tree);

ModeTree selectBranch(const ModeTree& tree, GasBranch branch);
ModeTree setCalcPick(const ModeTree& tree, CalcPick pick);
ModeTree setManual(const ModeTree& tree, std::vector<ManualGas> gases);
ModeTree setLast(const ModeTree& tree, std::string planId);
/// calc, manual, last without the chosen one, each with whether it was visited.
std::vector<std::pair<GasBranch, bool>> otherBranches(const ModeTree& tree);

// Circuit, cave route, gas rows from a plan and the fast road.

ModeTree setCircuit(const ModeTree& tree, ProvCircuit circuit);
bool canAddRoute(const ModeTree& tree);
ModeTree addRoute(const ModeTree& tree);
ModeTree setRoute(const ModeTree& tree, std::optional<double> entry,
                  std::optional<double> penetration);
ModeTree removeRoute(const ModeTree& tree);
ModeTree fillFromPlan(const ModeTree& tree, const PlanInput& input);
bool canFast(const ModeTree& tree);
/// A rebreather's bailout step the diver left untouched: the planner proposes the bailout set,
/// by the quick road as through the steps.
bool bailoutLeftToPlanner(const ModeTree& tree);
/// Fills the remaining steps, stopping at the rebreather step while an answer there is missing
/// or out of range, and at the gas step while the hand-entered rows are incomplete (none typed
/// on an open-circuit plan).
ModeTree fastToPlan(const ModeTree& tree);
/// The same with the calculated optimal gas set chosen when no branch is.
ModeTree fastToPlanAuto(const ModeTree& tree);
ModeTree fast(const ModeTree& tree);
ModeTree fastAuto(const ModeTree& tree);

// The whole state.

/// The stored tree of the mode, else a fresh one (not stored).
ModeTree tree(const DuzeduridState& state, ProvMode mode);
DuzeduridState selectMode(const DuzeduridState& state, ProvMode mode);
/// Applies `change` to the mode's tree and remembers its gradient factors once gf is done.
DuzeduridState update(const DuzeduridState& state, ProvMode mode, const TreeChange& change);
/// Compact JSON, members in ascending order of their names. Throws `EncodingError` on a
/// number that is not finite.
std::string encode(const DuzeduridState& state);
/// Throws `JsonReadError` on text that is not JSON (or too deep or too large) and
/// `DecodingError` naming the path of the first bad key; nothing partial is returned.
DuzeduridState decode(std::string_view text);

} // namespace Duzedurid

} // namespace ostrakel
