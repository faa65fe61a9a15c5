// Editing a built guided plan: snapshots, stale steps, marks, pending changes, undo and going
// back, recalculation and the saved plans a gear change touches.
#include "ostrakel/guided/duzedurid_edit.hpp"

#include "ostrakel/guided/duzedurid.hpp"

#include <algorithm>

namespace ostrakel::DuzeduridEdit {

namespace {

// Tracks how a built plan falls behind its answers and brings the two together again. `edit` and
// `editAll` compare answers through `sig`; a real change stores the state before the first edit in
// `undo` and the step to blame in `stale`. `recalc` makes a new summary, clears both and leaves
// the former state in `prev`, which `revert` can bring back until the next edit drops it. `marks`
// and `pendingChanges` are derived from `undo` and the present answers, not stored. Trees are
// taken by const reference and returned changed, so a caller must use the result.
std::int64_t position(const std::vector<ProvNode>& list, ProvNode node) {
    const auto found = std::find(list.begin(), list.end(), node);
    return found == list.end() ? -1 : static_cast<std::int64_t>(found - list.begin());
}

bool sameSig(const TreeAnswers& a, const TreeAnswers& b) {
    return sig(a) == sig(b);
}

// Replaces answers, filled steps and summary together, so the summary again belongs to the answers
// beside it. Fields outside the snapshot, such as the mode, stay as they are in `tree`.
ModeTree restore(const ModeTree& tree, const EditSnapshot& s) {
    auto result = tree;
    result.answers = s.answers;
    result.filled = s.filled;
    result.filled.insert(ProvNode::plan);
    result.summary = s.summary;
    result.stale = std::nullopt;
    result.staleByUnits = false;
    result.undo = std::nullopt;
    result.prev = std::nullopt;
    result.current = ProvNode::plan;
    // Must come last: the gate leaves a tree alone while `stale` is set, so it can judge the
    // restored summary only after the clearing above.
    return gateLegacySac(result);
}

// Gives the text by which gas rows are compared as well as reported: `stepChanged` and `changes`
// notice only what is written here. Two 12 L cylinders filled to 200 bar read as count, volume,
// gas and fill; a count below 2 is left out.
std::string rowText(const ManualGas& row) {
    std::string text;
    if (row.count >= 2) {
        text += std::to_string(row.count) + " \u00D7 ";
    }
    if (row.volumeL) {
        text += ProvChange::fmt(*row.volumeL);
        text += " L ";
    }
    text += row.gas;
    if (row.startBar) {
        text += ' ';
        text += ProvChange::fmt(*row.startBar);
        text += " bar";
    }
    // A bottom or stage row shows no switch depth, so a depth left over on such a row does not
    // read as a changed gas.
    const bool bottomOrStage =
        row.role && (*row.role == ManualGas::roleBottom || *row.role == ManualGas::roleStage);
    if (row.switchDepth && !bottomOrStage) {
        text += '@';
        text += ProvChange::fmt(*row.switchDepth);
    }
    return text;
}

// Describes the chosen branch only. Answers remembered under the other branches do not show, so
// they can differ without a gas change being reported.
std::string gasCode(const TreeAnswers& a) {
    if (!a.branch) {
        return "-";
    }
    const auto memory = a.memory(*a.branch);
    switch (*a.branch) {
    case GasBranch::calc:
        return "calc:" + std::string(rawValue(memory.calcPick));
    case GasBranch::last:
        return "last:" + memory.lastPlanId.value_or("-");
    case GasBranch::manual: {
        std::string code = "manual:";
        bool first = true;
        for (const auto& row : memory.manual.value_or(std::vector<ManualGas>{})) {
            code += first ? "" : ",";
            code += rowText(row);
            first = false;
        }
        return code;
    }
    }
    return "-";
}

// Gradient factors are left out under "vpm", so altering them there does not list a changed
// algorithm.
std::string algo(const TreeAnswers& a) {
    if (a.algorithm == "vpm") {
        return "vpm";
    }
    return a.algorithm + ":" + std::to_string(a.gfLow) + "/" + std::to_string(a.gfHigh);
}

/// Whether the answers `node` asks for differ between `a` and `b`. The plan is made of every
/// answer; the mode step asks none of its own.
bool stepChanged(ProvMode mode, ProvNode node, const TreeAnswers& a, const TreeAnswers& b) {
    // `mark` passes signatures, so whatever `sig` clears is already equal on both sides and cannot
    // mark a step.
    switch (node) {
    case ProvNode::plan:
        return true;
    case ProvNode::mode:
        return false;
    case ProvNode::circ:
        return a.circuit != b.circuit;
    case ProvNode::dt:
        return a.depth != b.depth || a.time != b.time || a.diveDate != b.diveDate ||
               a.repetitive != b.repetitive;
    case ProvNode::route:
        // Compared as signatures, where the route's switch is cleared and an unused route's
        // figures with it: the raw figures are what tells.
        return a.routeEntry != b.routeEntry || a.routePenetration != b.routePenetration;
    case ProvNode::gf:
        return a.gfLow != b.gfLow || a.gfHigh != b.gfHigh;
    case ProvNode::env:
        return a.water != b.water || a.altitudeM != b.altitudeM ||
               SacAnswers::of(a).list() != SacAnswers::of(b).list() || a.reserveBar != b.reserveBar;
    case ProvNode::rgas:
        return a.recGas != b.recGas || a.recCylinder != b.recCylinder;
    case ProvNode::dil:
        return a.diluent != b.diluent || a.setpointLow != b.setpointLow ||
               a.setpointHigh != b.setpointHigh || a.spDescentDepth != b.spDescentDepth ||
               a.spAscentDepth != b.spAscentDepth || a.diluentVolumeL != b.diluentVolumeL ||
               a.o2VolumeL != b.o2VolumeL || a.o2Bar != b.o2Bar || a.diluentO2 != b.diluentO2 ||
               a.diluentHe != b.diluentHe;
    case ProvNode::gas:
        // In the `rec` mode the branch's gas code is ignored, while the two ppO2 limits count in
        // every mode.
        return (mode != ProvMode::rec && gasCode(a) != gasCode(b)) ||
               a.ppO2Bottom != b.ppO2Bottom || a.ppO2Deco != b.ppO2Deco;
    case ProvNode::rule:
        // The share counts only if the new rule is custom; leaving custom already shows as a
        // changed rule.
        return a.gasRule != b.gasRule ||
               (b.gasRule == TurnRule::custom && a.turnFraction != b.turnFraction);
    case ProvNode::team:
        return a.teamOn != b.teamOn;
    case ProvNode::opts:
        return a.algorithm != b.algorithm || a.lastStop != b.lastStop;
    case ProvNode::site:
        return a.site != b.site;
    }
    return false;
}

} // namespace

// Until a plan is built, and in a demo, answers change freely: no step goes stale and no undo is
// stored.
bool tracking(const ModeTree& tree) {
    return tree.filled.contains(ProvNode::plan) && !tree.demo;
}

// The summary is kept beside the answers so that undoing needs no new calculation.
EditSnapshot snapshot(const ModeTree& tree) {
    return {tree.answers, tree.filled, tree.summary};
}

// Reduces the answers to those that shape the plan, so that two sets compare equal when they
// differ only in visited branches, kept advice, the figures of a route that is off, or a turn
// share that no custom rule uses.
TreeAnswers sig(const TreeAnswers& answers) {
    auto a = answers;
    for (auto& [branch, memory] : a.branches) {
        memory.seen = false;
    }
    // Has to run before the flag itself is reset below, since the flag decides whether the figures
    // survive.
    if (!a.routeOn) {
        a.routeEntry = std::nullopt;
        a.routePenetration = std::nullopt;
    }
    a.routeOn = false;
    if (a.gasRule != TurnRule::custom) {
        a.turnFraction = std::nullopt;
    }
    a.keptAdvice.clear();
    return a;
}

// An edit that leaves the signature as it was returns the changed answers without touching
// `stale`, `undo` or `prev`, so a plan is not called out of date for it.
ModeTree edit(const ModeTree& tree, ProvNode node, const AnswerChange& change) {
    const bool built = tracking(tree);
    const auto before = snapshot(tree);
    auto changed = Duzedurid::answer(tree, change);
    if (!built || sameSig(changed.answers, tree.answers)) {
        return changed;
    }
    return markStale(changed, before, node);
}

// Expects the tree with the change already made and the snapshot taken before it.
ModeTree markStale(const ModeTree& tree, const EditSnapshot& snapshotBefore, ProvNode node) {
    auto result = tree;
    const auto list = Duzedurid::nodes(tree.mode, tree.answers);
    // Only the first edit stores its snapshot. After depth and then time are edited, one undo
    // takes back both.
    if (!result.undo) {
        result.undo = snapshotBefore;
    }
    if (!result.stale) {
        result.stale = node;
    } else {
        // The mark moves only towards the start: with the third step stale, editing the fifth
        // leaves it there and editing the first moves it. A stale step that has dropped out of the
        // list gives way to any edited step still in it.
        const auto old = position(list, *result.stale);
        const auto now = position(list, node);
        if (now >= 0 && (old < 0 || now < old)) {
            result.stale = node;
        }
    }
    // After a new edit `revert` has nothing to return to, as `prev` belongs to the plan before
    // this edit.
    result.prev = std::nullopt;
    // Compared with the state before the first edit, not the latest one, so typing the old values
    // back cancels everything. After a change of units equal answers are not enough, because the
    // summary still dates from the former units.
    if (!result.staleByUnits && sameSig(result.answers, result.undo->answers)) {
        result.stale = std::nullopt;
        result.undo = std::nullopt;
        return gateLegacySac(result);
    }
    return result;
}

// For changes not tied to one step: the plan goes stale from the mode on. As in `markStale`,
// returning to the old answers clears the mark, except after a change of units.
ModeTree editAll(const ModeTree& tree, const AnswerChange& change) {
    const auto before = snapshot(tree);
    auto changed = Duzedurid::answer(tree, change);
    if (!tracking(tree) || sameSig(changed.answers, tree.answers)) {
        return changed;
    }
    auto marked = markAllStale(changed, before);
    if (!marked.staleByUnits && marked.undo && sameSig(marked.undo->answers, marked.answers)) {
        marked.stale = std::nullopt;
        marked.undo = std::nullopt;
        return gateLegacySac(marked);
    }
    return marked;
}

ModeTree markAllStale(const ModeTree& tree, const std::optional<EditSnapshot>& snapshotBefore) {
    if (!tracking(tree)) {
        return tree;
    }
    auto result = tree;
    if (!result.undo) {
        // Without a snapshot the present tree is stored, which suits a caller that changed no
        // answer. An undo already held is kept, as it reaches further back.
        result.undo = snapshotBefore ? *snapshotBefore : snapshot(tree);
    }
    result.stale = ProvNode::mode;
    result.prev = std::nullopt;
    return result;
}

// The flag outlasts later edits: while it is set, answers that match `undo` again do not clear
// `stale`.
ModeTree markUnitsStale(const ModeTree& tree) {
    if (!tracking(tree)) {
        return tree;
    }
    auto result = markAllStale(tree, std::nullopt);
    result.staleByUnits = true;
    return result;
}

ModeTree unitsRestored(const ModeTree& tree) {
    if (!tree.staleByUnits) {
        return tree;
    }
    // With no answer changed since, the old summary holds again and comes back. Otherwise only the
    // flag goes, and the plan stays stale for the edits made meanwhile.
    if (tree.undo && sameSig(tree.undo->answers, tree.answers)) {
        return restore(tree, *tree.undo);
    }
    auto result = tree;
    result.staleByUnits = false;
    return result;
}

// A summary without `sacRule` makes the plan stale at the `env` step although no answer was
// edited. A tree already stale is left alone, so the step the diver edited is not overwritten.
ModeTree gateLegacySac(const ModeTree& tree) {
    if (tree.stale || !tracking(tree) || !tree.summary || tree.summary->sacRule) {
        return tree;
    }
    auto result = tree;
    // Undoing from this snapshot leads through `restore` back to this gate, so the plan stays
    // stale until it gets a summary that carries a `sacRule`.
    if (!result.undo) {
        result.undo = snapshot(tree);
    }
    result.stale = ProvNode::env;
    result.prev = std::nullopt;
    return result;
}

EditMark mark(const ModeTree& tree, ProvNode node) {
    // A change of units alone changed no answer: no step is marked as edited for it, the plate
    // says why the plan is out of date. An answer edited since is marked as any edit is.
    if (!tree.stale ||
        (tree.staleByUnits && tree.undo && sameSig(tree.undo->answers, tree.answers))) {
        return EditMark::none;
    }
    if (node == *tree.stale) {
        return EditMark::edited;
    }
    const auto list = Duzedurid::nodes(tree.mode, tree.answers);
    // Steps ahead of the stale one are unaffected. If the stale step is no longer in the list its
    // position is -1, and no listed step is ruled out here.
    if (position(list, *tree.stale) >= position(list, node)) {
        return EditMark::none;
    }
    // A later step is out of date only where its own answers moved with the edit. An edit made
    // outside the steps (stale from the mode on) cannot be told apart: every step is.
    if (*tree.stale != ProvNode::mode && tree.undo &&
        !stepChanged(tree.mode, node, sig(tree.undo->answers), sig(tree.answers))) {
        return EditMark::none;
    }
    return EditMark::stale;
}

std::vector<std::pair<ProvNode, EditMark>> marks(const ModeTree& tree) {
    std::vector<std::pair<ProvNode, EditMark>> result;
    for (auto node : Duzedurid::nodes(tree.mode, tree.answers)) {
        result.emplace_back(node, mark(tree, node));
    }
    return result;
}

bool isStale(const ModeTree& tree) {
    return tree.stale.has_value();
}

// `a` is the state before and `b` the one after. The entries follow a fixed order, whatever order
// the edits were made in.
std::vector<ProvChange> changes(ProvMode mode, const TreeAnswers& a, const TreeAnswers& b) {
    using C = ProvChange;
    std::vector<ProvChange> list;
    // `!=` on reals and optional reals: a not-a-number value differs from everything.
    if (a.depth != b.depth) {
        list.emplace_back(C::Depth{a.depth, b.depth});
    }
    if (a.time != b.time) {
        list.emplace_back(C::Time{a.time, b.time});
    }
    if (a.diveDate != b.diveDate) {
        list.emplace_back(C::Date{a.diveDate, b.diveDate});
    }
    if (a.effectiveEntry() != b.effectiveEntry() ||
        a.effectivePenetration() != b.effectivePenetration()) {
        list.emplace_back(C::Route{a.effectiveEntry(), a.effectivePenetration(), b.effectiveEntry(),
                                   b.effectivePenetration()});
    }
    if (a.repetitive != b.repetitive) {
        list.emplace_back(C::Repetitive{b.repetitive});
    }
    if (a.circuit != b.circuit) {
        list.emplace_back(C::Circuit{a.circuit, b.circuit});
    }
    if (a.diluent != b.diluent) {
        list.emplace_back(C::Diluent{a.diluent, b.diluent});
    }
    if (a.setpointLow != b.setpointLow || a.setpointHigh != b.setpointHigh) {
        list.emplace_back(
            C::Setpoints{a.setpointLow, a.setpointHigh, b.setpointLow, b.setpointHigh});
    }
    if (a.spDescentDepth != b.spDescentDepth || a.spAscentDepth != b.spAscentDepth) {
        list.emplace_back(
            C::SpDepths{a.spDescentDepth, a.spAscentDepth, b.spDescentDepth, b.spAscentDepth});
    }
    if (a.diluentVolumeL != b.diluentVolumeL || a.o2VolumeL != b.o2VolumeL || a.o2Bar != b.o2Bar) {
        list.emplace_back(C::CcrCylinders{a.diluentVolumeL, a.o2VolumeL, a.o2Bar, b.diluentVolumeL,
                                          b.o2VolumeL, b.o2Bar});
    }
    if (a.recGas != b.recGas) {
        list.emplace_back(C::RecGas{a.recGas, b.recGas});
    }
    if (a.recCylinder != b.recCylinder) {
        list.emplace_back(C::RecCylinder{a.recCylinder, b.recCylinder});
    }
    // The gas code is not reported in the `rec` mode, in line with `stepChanged`; `recGas` and
    // `recCylinder` have their own entries above.
    if (mode != ProvMode::rec) {
        auto from = gasCode(a);
        auto to = gasCode(b);
        if (from != to) {
            list.emplace_back(C::Gases{std::move(from), std::move(to)});
        }
    }
    if (a.gasRule != b.gasRule) {
        list.emplace_back(C::Rule{a.gasRule, b.gasRule});
    }
    // Going from custom to another rule lists the rule alone. Going to custom lists the rule and
    // also the share, if that differs.
    if (b.gasRule == TurnRule::custom && a.turnFraction != b.turnFraction) {
        list.emplace_back(C::TurnShare{a.turnFraction, b.turnFraction});
    }
    if (a.teamOn != b.teamOn) {
        list.emplace_back(C::Team{b.teamOn});
    }
    if (auto from = algo(a), to = algo(b); from != to) {
        list.emplace_back(C::Algorithm{std::move(from), std::move(to)});
    }
    if (a.lastStop != b.lastStop) {
        list.emplace_back(C::LastStop{a.lastStop, b.lastStop});
    }
    if (a.site != b.site) {
        list.emplace_back(C::Site{a.site, b.site});
    }
    const auto sacA = SacAnswers::of(a);
    const auto sacB = SacAnswers::of(b);
    if (sacA.list() != sacB.list()) {
        list.emplace_back(C::Sac{sacA, sacB});
    }
    if (a.reserveBar != b.reserveBar) {
        list.emplace_back(C::Reserve{a.reserveBar, b.reserveBar});
    }
    // The answers below plan a different dive too; a stale plan must say why.
    if (a.water != b.water || a.altitudeM != b.altitudeM) {
        list.emplace_back(C::Water{a.water, a.altitudeM, b.water, b.altitudeM});
    }
    if (a.ppO2Bottom != b.ppO2Bottom || a.ppO2Deco != b.ppO2Deco) {
        list.emplace_back(C::PpO2Limits{a.ppO2Bottom, a.ppO2Deco, b.ppO2Bottom, b.ppO2Deco});
    }
    if (a.diluentO2 != b.diluentO2 || a.diluentHe != b.diluentHe) {
        list.emplace_back(C::DiluentAnalysis{a.diluentO2, a.diluentHe, b.diluentO2, b.diluentHe});
    }
    return list;
}

// Measured from `undo`, so it covers every edit since the plan was last in order, and a value
// changed and changed back does not appear.
std::vector<ProvChange> pendingChanges(const ModeTree& tree) {
    if (!tree.undo) {
        return {};
    }
    return changes(tree.mode, tree.undo->answers, tree.answers);
}

// `restore` clears `staleByUnits`, so the flag is read from the tree passed in and the mark set
// anew on the restored one.
ModeTree undoEdit(const ModeTree& tree) {
    if (!tree.undo) {
        return tree;
    }
    // The answers come back, but the plan they made is still one of the units before.
    return tree.staleByUnits ? markUnitsStale(restore(tree, *tree.undo))
                             : restore(tree, *tree.undo);
}

// Returns to the plan before the last recalculation, summary included. Without `prev` the tree
// comes back unchanged.
ModeTree revert(const ModeTree& tree) {
    return tree.prev ? restore(tree, *tree.prev) : tree;
}

// Accepts the recalculated plan by giving up the way back; answers and summary are untouched.
ModeTree keep(const ModeTree& tree) {
    auto result = tree;
    result.prev = std::nullopt;
    return result;
}

RecalcResult recalc(const ModeTree& tree, const SummaryProvider& provider) {
    // With nothing pending the provider is not called: the same summary serves as before and
    // after, the change list is empty, and `prev` survives.
    if (!tree.stale && !tree.undo && tree.summary) {
        return {tree, {*tree.summary, *tree.summary, {}}};
    }
    const auto before = tree.undo ? *tree.undo : snapshot(tree);
    // Rebuilds the tree as it was before the edits, without edit state, so that the provider can
    // plan the old answers from it.
    auto beforeTree = tree;
    beforeTree.answers = before.answers;
    beforeTree.filled = before.filled;
    beforeTree.stale = std::nullopt;
    beforeTree.staleByUnits = false;
    beforeTree.undo = std::nullopt;
    beforeTree.prev = std::nullopt;
    // The old answers are planned again only if their snapshot has no summary, so a recalculation
    // calls the provider once or twice.
    const auto beforeSummary = before.summary ? *before.summary : provider(beforeTree);
    const auto afterSummary = provider(tree);

    auto result = tree;
    result.stale = std::nullopt;
    result.staleByUnits = false;
    result.undo = std::nullopt;
    // Stores the summary just obtained, not the one in the snapshot, so `revert` has one even
    // where the snapshot had none.
    result.prev = EditSnapshot{before.answers, before.filled, beforeSummary};
    result.summary = afterSummary;
    result.filled.insert(ProvNode::plan);
    result.current = ProvNode::plan;

    auto list = changes(tree.mode, before.answers, tree.answers);
    // The figures can move with the rule while the answers stay the same, so the rule gets its own
    // entry. It is also listed when the old summary named no rule.
    if (afterSummary.sacRule && afterSummary.sacRule != beforeSummary.sacRule) {
        list.emplace_back(ProvChange::SacRule{*afterSummary.sacRule});
    }
    return {std::move(result), {beforeSummary, afterSummary, std::move(list)}};
}

// Lists the plans that hold the cylinder, in the order given and once per entry. An equal fill
// touches none; a NaN fill differs from everything and so counts as a change.
std::vector<std::string> affectedByGearChange(const std::vector<SavedPlanGear>& plans,
                                              std::string_view cylinderId, double oldBar,
                                              double newBar) {
    std::vector<std::string> ids;
    if (oldBar == newBar) {
        return ids;
    }
    for (const auto& plan : plans) {
        if (plan.cylinderIds.contains(std::string(cylinderId))) {
            ids.push_back(plan.planId);
        }
    }
    return ids;
}

} // namespace ostrakel::DuzeduridEdit
