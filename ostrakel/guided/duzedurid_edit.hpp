// Editing a built guided plan: the undo snapshot, stale steps and their marks, the list of
// pending changes, undo, going back, keeping, recalculation with its before/after difference,
// and the saved plans a changed gear cylinder touches.
#pragma once

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_change.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// Runs the planner for a tree; never fails (a failed plan still gives a summary).
using SummaryProvider = std::function<PlanSummary(const ModeTree&)>;

/// Pure functions of values; none fails.
namespace DuzeduridEdit {

/// The tree is built (plan done) and not a sample: only such trees keep edit state.
bool tracking(const ModeTree& tree);
EditSnapshot snapshot(const ModeTree& tree);
/// The answers as compared: branch memories unseen, the route only while on, the turn share
/// only under the custom rule, no kept advice.
TreeAnswers sig(const TreeAnswers& answers);

ModeTree edit(const ModeTree& tree, ProvNode node, const AnswerChange& change);
ModeTree editAll(const ModeTree& tree, const AnswerChange& change);
ModeTree markStale(const ModeTree& tree, const EditSnapshot& snapshot, ProvNode node);
ModeTree markAllStale(const ModeTree& tree, const std::optional<EditSnapshot>& snapshot);
/// Every step of a built plan stale after a change of units moved its figures; it stays so
/// until the plan is calculated again.
ModeTree markUnitsStale(const ModeTree& tree);
/// Units back to those the plan was calculated in (there are two): a plan out of date by the
/// change alone is up to date again; one edited since stays out of date by its edits only.
ModeTree unitsRestored(const ModeTree& tree);
/// A built plan whose summary predates the breathing-rate rule goes stale from env on.
ModeTree gateLegacySac(const ModeTree& tree);

EditMark mark(const ModeTree& tree, ProvNode node);
std::vector<std::pair<ProvNode, EditMark>> marks(const ModeTree& tree);
bool isStale(const ModeTree& tree);

/// The answer changes from `before` to `after`, in a fixed order.
std::vector<ProvChange> changes(ProvMode mode, const TreeAnswers& before, const TreeAnswers& after);
std::vector<ProvChange> pendingChanges(const ModeTree& tree);

ModeTree undoEdit(const ModeTree& tree);
ModeTree revert(const ModeTree& tree);
ModeTree keep(const ModeTree& tree);

/// Runs the plan again (the provider is called at most twice, on the calling thread) and
/// reports what changed.
RecalcResult recalc(const ModeTree& tree, const SummaryProvider& provider);

/// The saved plans using `cylinderId`, in input order; empty when the pressure did not change.
std::vector<std::string> affectedByGearChange(const std::vector<SavedPlanGear>& plans,
                                              std::string_view cylinderId, double oldBar,
                                              double newBar);

} // namespace DuzeduridEdit

} // namespace ostrakel
