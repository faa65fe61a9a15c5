// The guided planner model's gas step (branches, the last plan, hand-entered rows, ppO2
// limits), bailout choices, and the saving of guided plans and their versions.
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/text_trim.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

// The pointer aims into the caller's list, so the snapshot behind it must be held for as long as
// the result is read. Null when no plan has the id.
const PlanInput* findPlan(const std::vector<PlanInput>& plans, std::string_view id) {
    for (const auto& plan : plans) {
        if (DuzeduridStore::sameId(plan.id.lowercaseText(), id)) {
            return &plan;
        }
    }
    return nullptr;
}

/// Chooses `branch`, marks it seen and changes one field of its memory.
template <class F> AnswerChange branchWrite(GasBranch branch, F change) {
    // `change` is copied, but the callers' lambdas capture their own locals by reference, so the
    // result has to be applied before the calling method returns.
    return [branch, change](TreeAnswers a) {
        a.branch = branch;
        // Edits a copy of this branch's memory and puts it back; the memories of the other
        // branches stay as they were, so switching back finds their entries again.
        auto memory = a.memory(branch);
        memory.seen = true;
        change(memory);
        a.branches[branch] = std::move(memory);
        return a;
    };
}

} // namespace

// Last plans and branches.

std::optional<PlanInput> DuzeduridViewModel::lastPlan(ProvMode mode) const {
    // One snapshot serves both the reconciling and the lookup, so the two agree on which plans
    // exist. The reconciled file is used for this answer only and is not stored.
    const auto plans = planSnapshot();
    return DuzeduridStore::lastPlan(DuzeduridStore::reconcile(file_, *plans), mode, *plans);
}

std::vector<PlanInput> DuzeduridViewModel::plansOfMode(ProvMode mode) const {
    const auto plans = planSnapshot();
    return DuzeduridStore::plansOf(DuzeduridStore::reconcile(file_, *plans), mode, *plans);
}

// The remembered id is tried first through the context. With no id, or one the context does not
// find, the mode's last plan steps in, so a result need not be the plan the diver picked;
// `lastMissing` tells that case apart.
std::optional<PlanInput> DuzeduridViewModel::resolvedLast(ProvMode mode) const {
    const auto t = tree(mode);
    const auto id = t.answers.memory(GasBranch::last).lastPlanId;
    const auto c = context();
    if (id) {
        if (auto plan = c.lastPlan(*id)) {
            return plan;
        }
    }
    return c.lastOfMode(t.mode);
}

// Looks for the remembered id in the whole list of saved plans before it falls back on
// `resolvedLast`.
std::optional<PlanInput> DuzeduridViewModel::chosenLastPlan(ProvMode mode) const {
    if (const auto id = tree(mode).answers.memory(GasBranch::last).lastPlanId) {
        const auto plans = planSnapshot();
        if (const auto* plan = findPlan(*plans, *id)) {
            return *plan;
        }
    }
    return resolvedLast(mode);
}

bool DuzeduridViewModel::lastMissing(ProvMode mode) const {
    const auto id = tree(mode).answers.memory(GasBranch::last).lastPlanId;
    // False when no plan was ever chosen: only a remembered id without its plan counts as missing.
    return id && findPlan(*planSnapshot(), *id) == nullptr;
}

void DuzeduridViewModel::selectBranch(ProvMode mode, GasBranch branch) {
    std::optional<std::string> id;
    // A remembered id is kept even if its plan is gone. Otherwise the current last plan is looked
    // up and its id stored with the branch; if there is none, the branch is still selected,
    // without an id.
    if (branch == GasBranch::last && !tree(mode).answers.memory(branch).lastPlanId) {
        if (const auto plan = lastPlan(mode)) {
            id = plan->id.lowercaseText();
        }
    }
    gasEdit(mode, branchWrite(branch, [&id](BranchMemory& m) {
                if (id) {
                    m.lastPlanId = id;
                }
            }));
}

void DuzeduridViewModel::useLast(ProvMode mode) {
    const auto plan = lastPlan(mode);
    if (!plan) {
        return;
    }
    // Goes through `update` with a whole-tree change, unlike `pickLast`, which edits the gas
    // step's answers.
    update(mode, [id = plan->id.lowercaseText()](const ModeTree& t) {
        return Duzedurid::setLast(t, id);
    });
}

void DuzeduridViewModel::useLast(ProvMode mode, const PlanInput& plan) {
    pickLast(mode, plan.id.lowercaseText());
}

void DuzeduridViewModel::pickLast(ProvMode mode, const std::string& planId) {
    // The id is stored unchecked; if no saved plan has it, `lastMissing` turns true and
    // `resolvedLast` falls back.
    gasEdit(mode,
            branchWrite(GasBranch::last, [&planId](BranchMemory& m) { m.lastPlanId = planId; }));
}

void DuzeduridViewModel::fillFromLast(ProvMode mode) {
    const auto plan = resolvedLast(mode);
    if (!plan) {
        return;
    }
    // The plan's rows replace the whole hand-entered list, and the manual branch becomes the
    // chosen one. Ask `fillFromLastReplaces` beforehand if typed rows matter.
    auto rows = DuzeduridGasFork::fromPlan(*plan);
    gasEdit(mode, branchWrite(GasBranch::manual, [&rows](BranchMemory& m) { m.manual = rows; }));
}

bool DuzeduridViewModel::fillFromLastReplaces(ProvMode mode) const {
    const auto plan = resolvedLast(mode);
    if (!plan) {
        return false;
    }
    const auto typed = rows(mode);
    // With no typed rows nothing is lost, and with rows equal to the plan's the fill changes none
    // of them, so both give false.
    return !typed.empty() && typed != DuzeduridGasFork::fromPlan(*plan);
}

// Hand-entered gases and limits.

std::vector<ManualGas> DuzeduridViewModel::rows(ProvMode mode) const {
    // Rows never entered and an emptied list both come back as an empty list. The result is a
    // copy: changes to it reach the tree only through `setManual`.
    return tree(mode).answers.memory(GasBranch::manual).manual.value_or(std::vector<ManualGas>{});
}

void DuzeduridViewModel::setCalcPick(ProvMode mode, CalcPick pick) {
    gasEdit(mode, branchWrite(GasBranch::calc, [pick](BranchMemory& m) {
                m.calcPick = pick;
                // This flag is what makes `preselectCalcPick` stand back from now on.
                m.calcPicked = true;
            }));
}

void DuzeduridViewModel::preselectCalcPick(ProvMode mode, CalcPick pick) {
    // `tree` returns by value; binding a reference to its member keeps the whole temporary alive
    // until the method ends.
    const auto& answers = tree(mode).answers;
    const auto memory = answers.memory(GasBranch::calc);
    if (answers.branch != GasBranch::calc || memory.calcPicked || memory.calcPick == pick) {
        return;
    }
    // The planner's own choice is no edit of the diver's: no step is marked, and a plan already
    // built takes the set at once, where the diver stands.
    const auto c = context();
    update(mode, [&](const ModeTree& t) {
        auto picked = Duzedurid::answer(
            t, branchWrite(GasBranch::calc, [pick](BranchMemory& m) { m.calcPick = pick; }));
        // Only a plan that is built and current gets a new summary. A stale one is left alone
        // here, since a fresh summary beside the stale flag would contradict it.
        if (picked.summary && !picked.stale && picked.filled.contains(ProvNode::plan)) {
            picked.summary = DuzeduridMapper::summary(picked, c);
        }
        return picked;
    });
}

// Pick, picked flag and seen flag are set to fixed values before hashing. Otherwise choosing a
// card would change the key, and `keptCard` would no longer find the very set the card came from.
std::size_t DuzeduridViewModel::cardsKey(const ModeTree& tree) const {
    ModeTree neutral = tree;
    neutral.answers = tree.answers.withMemory(GasBranch::calc, [](BranchMemory m) {
        m.calcPick = CalcPick::optimal;
        m.calcPicked = false;
        m.seen = false;
        return m;
    });
    std::size_t key = DuzeduridMapper::runKey(neutral, context());
    // The offered sizes and fills are those of the diver's unit system.
    hashCombine(key, static_cast<std::size_t>(Units::system()));
    return key;
}

void DuzeduridViewModel::keepCards(const ModeTree& tree, std::vector<CalcCard> cards) {
    // One set is kept per mode, the newest replacing the last. The key is taken from the context
    // as it is now, so the cards must have been made under that same context; `cardsAsync` checks
    // this before it calls here.
    keptCards_[tree.mode] = KeptCards{cardsKey(tree), std::move(cards)};
    announce(DuzeduridField::runs);
}

std::optional<CalcCard> DuzeduridViewModel::keptCard(const ModeTree& tree) const {
    const auto kept = keptCards_.find(tree.mode);
    // The key is worked out anew on each call, so a change of answers, context or units retires
    // the kept cards without anyone clearing them.
    if (kept == keptCards_.end() || kept->second.key != cardsKey(tree)) {
        return std::nullopt;
    }
    const CalcPick pick = tree.answers.memory(GasBranch::calc).calcPick;
    for (const auto& card : kept->second.cards) {
        if (card.pick == pick) {
            return card;
        }
    }
    return std::nullopt;
}

void DuzeduridViewModel::cardsAsync(ProvMode mode) {
    const auto t = shownTree(mode);
    if (t.mode == ProvMode::rec || t.answers.branch != GasBranch::calc) {
        return;
    }
    const std::size_t key = cardsKey(t);
    const auto kept = keptCards_.find(mode);
    const auto pending = cardsPending_.find(mode);
    // Nothing is started when cards for this key are kept or already on their way, so repeated
    // calls while a step is redrawn cost one run. An entry under another key does not block.
    if ((kept != keptCards_.end() && kept->second.key == key) ||
        (pending != cardsPending_.end() && pending->second == key)) {
        return;
    }
    cardsPending_[mode] = key;
    // The tree and the context are copied on the main thread here; the worker reads those copies
    // and no member of the model.
    offMain<std::vector<CalcCard>>(
        [t, c = context()] { return DuzeduridGasFork::calcCards(t, c); },
        [mode, t, key](DuzeduridViewModel& self, std::vector<CalcCard> cards) {
            // A later call may have put a newer key in place, and that entry must survive this
            // result. The own entry goes even when the cards are then dropped, so a later call can
            // start again.
            if (const auto at = self.cardsPending_.find(mode);
                at != self.cardsPending_.end() && at->second == key) {
                self.cardsPending_.erase(at);
            }
            // Cards of a context that changed meanwhile name nothing.
            if (self.cardsKey(t) == key) {
                self.keepCards(t, std::move(cards));
            }
        });
}

void DuzeduridViewModel::setManual(ProvMode mode, std::vector<ManualGas> list) {
    // Writing rows also selects the manual branch and marks it seen, which therefore holds for
    // adding, changing and removing a row too.
    gasEdit(mode, branchWrite(GasBranch::manual, [&list](BranchMemory& m) { m.manual = list; }));
}

void DuzeduridViewModel::updateManualRow(ProvMode mode, std::int64_t index,
                                         const std::function<ManualGas(ManualGas)>& change) {
    auto list = rows(mode);
    // The size is cast to signed so that -1 compares as negative. With two rows, 0 and 1 pass;
    // anything else leaves the tree and its chosen branch untouched.
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) {
        return;
    }
    auto& row = list[static_cast<std::size_t>(index)];
    row = change(row);
    setManual(mode, std::move(list));
}

void DuzeduridViewModel::addManualRow(ProvMode mode) {
    auto list = rows(mode);
    // The first row added to an empty list is a bottom gas and the following ones are deco gases.
    // Once the last bottom row is removed, the next added row is a bottom gas again.
    const bool bottom =
        std::any_of(list.begin(), list.end(), [](const ManualGas& r) { return r.isBottom(); });
    ManualGas row;
    row.role = std::string(bottom ? ManualGas::roleDeco : ManualGas::roleBottom);
    list.push_back(std::move(row));
    setManual(mode, std::move(list));
}

void DuzeduridViewModel::removeManualRow(ProvMode mode, std::int64_t index) {
    auto list = rows(mode);
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) {
        return;
    }
    list.erase(list.begin() + index);
    setManual(mode, std::move(list));
}

void DuzeduridViewModel::setPpO2Limits(ProvMode mode, std::optional<double> bottom,
                                       std::optional<double> deco) {
    gasEdit(mode, [bottom, deco](TreeAnswers a) {
        // An empty argument means "leave as is", so one limit can be set without the other, but
        // neither can be cleared this way.
        if (bottom) {
            a.ppO2Bottom = bottom;
        }
        if (deco) {
            a.ppO2Deco = deco;
        }
        return a;
    });
}

std::vector<ManualCheck> DuzeduridViewModel::manualChecks(ProvMode mode) const {
    // Reads the manual rows whichever branch is chosen.
    return DuzeduridGasFork::checks(tree(mode), rows(mode), context());
}

// Bailout choices.

void DuzeduridViewModel::setBailoutChoices(std::map<ProvMode, BailoutChoice> choices) {
    // Replaces the map for all modes and announces it even when equal. The two setters below
    // change a copy and come through here, so that listeners are told in each case.
    bailoutChoices_ = std::move(choices);
    announce(DuzeduridField::bailoutChoices);
}

void DuzeduridViewModel::setBailoutWay(ProvMode mode, BailoutWay way) {
    auto choices = bailoutChoices_;
    // Creates the mode's entry if there is none; a delay already chosen stays.
    choices[mode].way = way;
    setBailoutChoices(std::move(choices));
}

void DuzeduridViewModel::setBailoutDelay(ProvMode mode, double delayMin) {
    auto choices = bailoutChoices_;
    choices[mode].delay = delayMin;
    setBailoutChoices(std::move(choices));
}

BailoutWay DuzeduridViewModel::bailoutWay(ProvMode mode, const PlanInput& input) const {
    // An entry that holds only a delay has no way yet, so the plan's settings decide.
    if (const auto found = bailoutChoices_.find(mode);
        found != bailoutChoices_.end() && found->second.way) {
        return *found->second.way;
    }
    const auto& s = input.settings;
    // Without a turn point or minutes, and with a level of -1, exit mode "free" gives automatic
    // and any other mode gives retrace. A level of 0 already counts as set and gives turn, as does
    // a missing exit mode.
    if (!s.bailoutTurnPoint && s.bailoutLevel < 0 && !s.bailoutAfterMinutes && s.bailoutExitMode) {
        return *s.bailoutExitMode == "free" ? BailoutWay::automatic : BailoutWay::retrace;
    }
    return BailoutWay::turn;
}

// Saving.

PlanInput DuzeduridViewModel::savePlan(ProvMode mode, const std::string& name) {
    const auto t = tree(mode);
    PlanInput plan = DuzeduridMapper::input(t, context());
    auto title = trimmedSpace(name);
    // Tested after trimming, so a name of nothing but spaces gets the default as well.
    if (title.empty()) {
        title = "Dive";
    }
    std::optional<Uuid> id;
    // The mode's earlier saved plan passes on its id only if it still exists and `sameDive`
    // accepts the new title; then this save carries the same id. In every other case, an
    // unreadable stored id included, the plan gets a random one.
    if (const auto saved = savedIdFor_.find(mode); saved != savedIdFor_.end()) {
        if (const auto parsed = Uuid::parse(saved->second)) {
            const auto plans = planSnapshot();
            const auto earlier = std::find_if(plans->begin(), plans->end(),
                                              [&](const PlanInput& p) { return p.id == *parsed; });
            if (earlier != plans->end() && PlanCodes::sameDive(earlier->name, title)) {
                id = earlier->id;
            }
        }
    }
    plan.id = id ? *id : Uuid::random();
    plan.name = std::move(title);
    plan.savedAt = hooks_.clock ? hooks_.clock() : Date::now();
    if (hooks_.addPlan) {
        hooks_.addPlan(plan);
    }
    set(DuzeduridStore::recordSaved(file_, plan, mode));
    // A saved plan's version and mode are written at once, not with the next answers: a crash
    // in between would leave the plan without its history.
    flush();
    // The tree is read again because the file was just replaced. Summary and id are marked as a
    // pair, since `savedPlanId` needs both; without a summary the earlier marks stay.
    if (const auto now = tree(mode); now.summary) {
        auto saved = savedFor_;
        saved.insert_or_assign(mode, *now.summary);
        setSavedFor(std::move(saved));
        auto ids = savedIdFor_;
        ids.insert_or_assign(mode, DuzeduridStore::key(plan.id));
        setSavedIdFor(std::move(ids));
    }
    return plan;
}

std::vector<PlanInput>
DuzeduridViewModel::saveVersions(const std::vector<Uuid>& ids,
                                 const std::function<PlanInput(const PlanInput&)>& transform) {
    // Lowercase text makes the match independent of case, and repeated ids collapse to one
    // version. The results follow the order of the saved plans, not of `ids`, and ids without a
    // plan are skipped.
    const std::set<std::string> wanted = [&ids] {
        std::set<std::string> out;
        for (const auto& id : ids) {
            out.insert(id.lowercaseText());
        }
        return out;
    }();
    auto f = DuzeduridStore::reconcile(file_, *planSnapshot());
    std::vector<PlanInput> made;
    // The snapshot is immutable and held for the whole loop, so `old` stays valid while `addPlan`
    // adds plans, and the new versions are not visited themselves.
    const auto plans = planSnapshot();
    for (const auto& old : *plans) {
        if (!wanted.contains(old.id.lowercaseText())) {
            continue;
        }
        const auto now = hooks_.clock ? hooks_.clock() : Date::now();
        // Each round builds on the file left by the one before, so the history of all new versions
        // is in `f` when it is set once after the loop.
        auto [plan, next] = DuzeduridStore::newVersion(f, old, transform(old), now, Uuid::random());
        f = std::move(next);
        if (hooks_.addPlan) {
            hooks_.addPlan(plan);
        }
        made.push_back(std::move(plan));
    }
    set(std::move(f));
    // Plans asked for here no longer wait for the gear change. If a, b and c are pending and a and
    // b are saved, c remains; saving c as well clears the change altogether.
    if (gearPendingRaw_) {
        auto pending = *gearPendingRaw_;
        std::erase_if(pending.planIds, [&wanted](const std::string& id) {
            return wanted.contains(DuzeduridStore::lowered(id));
        });
        setGearPendingRaw(pending.planIds.empty() ? std::nullopt
                                                  : std::optional<GearPending>(std::move(pending)));
    }
    return made;
}

// Gives an id only while the plan on screen is the one saved: any failed check below yields none,
// so callers can take a result as "saved as shown".
std::optional<Uuid> DuzeduridViewModel::savedPlanId(ProvMode mode) const {
    const auto saved = savedIdFor_.find(mode);
    if (saved == savedIdFor_.end()) {
        return std::nullopt;
    }
    const auto id = Uuid::parse(saved->second);
    if (!id) {
        return std::nullopt;
    }
    const auto t = tree(mode);
    if (t.stale || !t.summary) {
        return std::nullopt;
    }
    const auto mark = savedFor_.find(mode);
    // A recalculation that ends in a different summary breaks this match, even though the stored
    // id is still there.
    if (mark == savedFor_.end() || !(mark->second == *t.summary)) {
        return std::nullopt;
    }
    const auto plans = planSnapshot();
    // The marks outlive a plan's deletion, so its existence is checked against the current list.
    if (std::none_of(plans->begin(), plans->end(),
                     [&](const PlanInput& p) { return p.id == *id; })) {
        return std::nullopt;
    }
    return id;
}

std::int64_t DuzeduridViewModel::versionOf(const Uuid& id) const {
    const auto* m = DuzeduridStore::meta(file_, id);
    // A plan the file has no record of counts as its first version.
    return m != nullptr ? m->version : 1;
}

std::vector<PlanMeta> DuzeduridViewModel::versions(const Uuid& id) const {
    return DuzeduridStore::versions(file_, DuzeduridStore::key(id));
}

std::optional<ProvMode> DuzeduridViewModel::planMode(const Uuid& id) const {
    // The recorded mode wins over the one derived from the plan's own content, which serves plans
    // without a record. None when the id is unknown to both.
    if (const auto* m = DuzeduridStore::meta(file_, id)) {
        return m->planMode;
    }
    const auto plans = planSnapshot();
    const auto found =
        std::find_if(plans->begin(), plans->end(), [&](const PlanInput& p) { return p.id == id; });
    if (found != plans->end()) {
        return DuzeduridStore::modeOf(*found);
    }
    return std::nullopt;
}

} // namespace ostrakel
