// The guided planner model's computations: the plan of a mode on and off the main thread with
// its one computing slot, recalculation, the refresh of the summaries, the run cache, and the
// full-form, advice and undo changes that end in a computation.
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_full_form.hpp"

#include <array>

namespace ostrakel {

namespace {

// A summary alone is not enough: it must not be marked stale, and the plan node must be among the
// filled ones. The compute paths use this to skip a planner run, so a tree that passes is taken as
// finished.
bool computed(const ModeTree& t) {
    return t.summary && !t.stale && t.filled.contains(ProvNode::plan);
}

// Makes a tree that passes computed(). The undo snapshot goes too, so shownTree() then shows the
// stored answers and not those from before an edit.
ModeTree withSummary(ModeTree t, PlanSummary summary) {
    t.summary = std::move(summary);
    t.filled.insert(ProvNode::plan);
    t.current = ProvNode::plan;
    t.stale.reset();
    t.staleByUnits = false;
    t.undo.reset();
    return t;
}

/// The order in which the summaries are refreshed.
constexpr std::array refreshOrder{ProvMode::vizu, ProvMode::ccrTech, ProvMode::ocTech,
                                  ProvMode::rec};

} // namespace

void DuzeduridViewModel::setComputing(std::optional<ProvMode> value) {
    computing_ = value;
    announce(DuzeduridField::computing);
}

// Takes the single slot shared by all modes, or returns null when any mode is computing. The
// holder is known by the identity of its ticket and not by its mode, so two runs of the same mode
// are told apart.
std::shared_ptr<DuzeduridViewModel::Ticket> DuzeduridViewModel::claim(ProvMode mode) {
    if (computing_) {
        return nullptr;
    }
    auto ticket = std::make_shared<Ticket>();
    // Stored before setComputing() announces, so a listener finds the slot and its ticket in
    // agreement.
    computingTicket_ = ticket;
    setComputing(mode);
    // The timer holds only weak references, so it keeps neither the model nor a finished ticket
    // alive. The ticket comparison inside stops the timer of an earlier run from freeing the slot
    // of a later one.
    std::weak_ptr<DuzeduridViewModel> weak = weak_from_this();
    std::weak_ptr<Ticket> held = ticket;
    executor_->mainAfter(runTimeout, [weak, held] {
        const auto self = weak.lock();
        const auto t = held.lock();
        if (self && t && self->computingTicket_ == t) {
            // The planner run cannot be interrupted; its late result is dropped.
            t->stop = true;
            self->release(t);
        }
    });
    return ticket;
}

// Only the current holder can free the slot. A caller whose ticket has timed out gets false and
// changes nothing, even if another run has taken the slot since.
bool DuzeduridViewModel::release(const std::shared_ptr<Ticket>& ticket) {
    if (computingTicket_ != ticket) {
        return false;
    }
    computingTicket_.reset();
    setComputing(std::nullopt);
    return true;
}

// When the slot is taken nothing is changed and done is not called. With fast, the tree is first
// moved forward through its nodes, and that move is stored before any run starts.
void DuzeduridViewModel::computePlanAsync(ProvMode mode, bool fast, bool autoGas,
                                          std::function<void()> done) {
    auto ticket = claim(mode);
    if (!ticket) {
        return;
    }
    if (fast) {
        auto t = tree(mode);
        t = autoGas ? Duzedurid::fastToPlanAuto(t) : Duzedurid::fastToPlan(t);
        update(mode, [&t](const ModeTree&) { return t; });
        // The fast move can stop at an earlier node. The tree stays there, no planner run is made,
        // and the slot is given back at once.
        if (t.current != ProvNode::plan) {
            release(ticket);
            if (done) {
                done();
            }
            return;
        }
    }
    computeAttempt(mode, 0, std::move(ticket), std::move(done));
}

// Runs the planner on a copy of the tree and stores the summary only if the tree is still the same
// afterwards. Otherwise it runs again on the new tree, attempts 0 to 4, so at most five runs. If
// the tree has changed during the fifth as well, its result is dropped, and the slot is still
// freed and done called. The ticket is held across all attempts, so the one timeout set in claim()
// covers them together.
void DuzeduridViewModel::computeAttempt(ProvMode mode, int attempt, std::shared_ptr<Ticket> ticket,
                                        std::function<void()> done) {
    const auto t = tree(mode);
    // Checked on each attempt, since the change that forced a retry may itself have brought a
    // finished plan.
    if (computed(t)) {
        release(ticket);
        if (done) {
            done();
        }
        return;
    }
    // The tree and the context are copied here, before the work is handed over, so the run reads
    // no model state. The stop flag is looked at only before the planner starts.
    offMain<std::optional<PlanSummary>>(
        [t, c = context(), ticket]() -> std::optional<PlanSummary> {
            if (ticket->stop) {
                return std::nullopt;
            }
            return DuzeduridMapper::run(t, c).summary;
        },
        [mode, attempt, t, ticket, done = std::move(done)](DuzeduridViewModel& self,
                                                           std::optional<PlanSummary> s) mutable {
            if (self.computingTicket_ != ticket || !s) {
                return; // timed out: the slot is already free
            }
            if (self.tree(mode) == t) {
                self.update(mode, [&s](ModeTree tree) { return withSummary(std::move(tree), *s); });
            } else if (attempt < 4) {
                self.computeAttempt(mode, attempt + 1, ticket, std::move(done));
                return;
            }
            // Freed before done is called, so done may start another computation.
            self.release(ticket);
            if (done) {
                done();
            }
        });
}

// Computes within the call and does not take the slot. If this changes the tree while an
// asynchronous run of the mode is under way, that run sees the difference and does not store its
// old result.
void DuzeduridViewModel::computePlan(ProvMode mode, bool fast, bool autoGas) {
    const auto c = context();
    update(mode, [&](ModeTree t) {
        if (fast) {
            t = autoGas ? Duzedurid::fastToPlanAuto(t) : Duzedurid::fastToPlan(t);
            if (t.current != ProvNode::plan) {
                return t;
            }
        }
        if (computed(t)) {
            return t;
        }
        auto summary = DuzeduridMapper::run(t, c).summary;
        return withSummary(std::move(t), std::move(summary));
    });
}

// Leaves the model unchanged and takes no slot. The summary belongs to the tree as it was at the
// call, and later edits are not checked for.
void DuzeduridViewModel::previewAsync(ProvMode mode, std::function<void(PlanSummary)> done) {
    offMain<PlanSummary>(
        [t = tree(mode), c = context()] { return DuzeduridMapper::run(t, c).summary; },
        [done = std::move(done)](DuzeduridViewModel&, PlanSummary s) {
            if (done) {
                done(std::move(s));
            }
        });
}

PlanDiff DuzeduridViewModel::recalc(ProvMode mode) {
    const auto t0 = tree(mode);
    auto r = DuzeduridEdit::recalc(t0, DuzeduridMapper::provider(context()));
    update(mode, [&r](const ModeTree&) { return r.tree; });
    setLastDiff(r.diff);
    return r.diff;
}

// Unlike computePlanAsync(), this does not retry: if the tree changed during the run, the result
// is dropped. An empty diff tells done that nothing was applied, whether because the slot was
// taken, the run timed out or the tree was edited.
void DuzeduridViewModel::recalcAsync(ProvMode mode,
                                     std::function<void(std::optional<PlanDiff>)> done) {
    auto ticket = claim(mode);
    if (!ticket) {
        if (done) {
            done(std::nullopt);
        }
        return;
    }
    const auto t0 = tree(mode);
    offMain<std::optional<RecalcResult>>(
        [t0, c = context(), ticket]() -> std::optional<RecalcResult> {
            if (ticket->stop) {
                return std::nullopt;
            }
            return DuzeduridEdit::recalc(t0, DuzeduridMapper::provider(c));
        },
        [mode, t0, ticket, done = std::move(done)](DuzeduridViewModel& self,
                                                   std::optional<RecalcResult> r) {
            std::optional<PlanDiff> diff;
            if (self.computingTicket_ == ticket && r && self.tree(mode) == t0) {
                self.update(mode, [&r](const ModeTree&) { return r->tree; });
                self.setLastDiff(r->diff);
                diff = r->diff;
            }
            // Does nothing after a timeout, because the ticket no longer matches.
            self.release(ticket);
            if (done) {
                done(std::move(diff));
            }
        });
}

// Works out existing summaries again in the current context, within the call. Modes with no stored
// tree, no summary or a stale plan are passed over, so no plan appears that was not there and
// stale marks stay.
void DuzeduridViewModel::refreshPlans() {
    const auto c = context();
    for (const ProvMode mode : refreshOrder) {
        if (!file_.state.modes.contains(mode)) {
            continue;
        }
        const auto t = tree(mode);
        if (!t.summary || t.stale) {
            continue;
        }
        replaceSummary(mode, *t.summary, DuzeduridMapper::run(t, c).summary);
    }
    setLastDiff(std::nullopt);
}

void DuzeduridViewModel::replaceSummary(ProvMode mode, const PlanSummary& was, PlanSummary now) {
    // The saved and dived marks name the plan by its summary: they follow it, or the plan
    // worked out again in other units would lose its link to the saved plan.
    const auto carried = [&](std::map<ProvMode, PlanSummary> marks) {
        if (const auto m = marks.find(mode); m != marks.end() && m->second == was) {
            m->second = now;
        }
        return marks;
    };
    setSavedFor(carried(savedFor_));
    setDivedFor(carried(divedFor_));
    // Must come last: it moves from now, which both marks above still had to copy.
    update(mode, [&now](ModeTree tree) {
        tree.summary = std::move(now);
        return tree;
    });
}

void DuzeduridViewModel::refreshPlansAsync(std::function<void()> done) {
    setLastDiff(std::nullopt);
    auto modes = std::make_shared<std::vector<ProvMode>>();
    for (const ProvMode mode : refreshOrder) {
        if (file_.state.modes.contains(mode)) {
            modes->push_back(mode);
        }
    }
    refreshStep(std::move(modes), 0, std::move(done));
}

// Handles one mode at a time, each run starting after the one before has returned. Modes with
// nothing to refresh are skipped in the loop, and done is called once the index passes the end of
// the list.
void DuzeduridViewModel::refreshStep(std::shared_ptr<std::vector<ProvMode>> modes,
                                     std::size_t index, std::function<void()> done) {
    for (; index < modes->size(); ++index) {
        const ProvMode mode = (*modes)[index];
        const auto t = tree(mode);
        if (!t.summary || t.stale) {
            continue;
        }
        offMain<PlanSummary>([t, c = context()] { return DuzeduridMapper::run(t, c).summary; },
                             [modes, index, mode, t, done = std::move(done)](
                                 DuzeduridViewModel& self, PlanSummary s) mutable {
                                 // A mode edited during its run keeps what it has, and the chain
                                 // still goes on to the next.
                                 if (self.tree(mode) == t) {
                                     self.replaceSummary(mode, *t.summary, std::move(s));
                                 }
                                 self.refreshStep(std::move(modes), index + 1, std::move(done));
                             });
        return;
    }
    if (done) {
        done();
    }
}

// While an edit can still be undone, the plan shown is the one from before it: answers and filled
// nodes come from the snapshot, and the summary too if the snapshot has one. The stored tree is
// not touched.
ModeTree DuzeduridViewModel::shownTree(ProvMode mode) const {
    auto t = tree(mode);
    if (!t.undo) {
        return t;
    }
    const auto snapshot = *t.undo;
    t.answers = snapshot.answers;
    t.filled = snapshot.filled;
    t.filled.insert(ProvNode::plan);
    if (snapshot.summary) {
        t.summary = snapshot.summary;
    }
    t.stale.reset();
    t.staleByUnits = false;
    t.undo.reset();
    return t;
}

// A cached run is valid only for the same answers, summary and bailout choice; a change in any of
// them makes the lookup miss.
DuzeduridViewModel::RunKey DuzeduridViewModel::runKey(const ModeTree& t) const {
    const auto choice = bailoutChoices_.find(t.mode);
    return RunKey{DuzeduridEdit::sig(t.answers), t.summary,
                  choice != bailoutChoices_.end() ? std::optional(choice->second) : std::nullopt};
}

std::optional<DuzeduridRun> DuzeduridViewModel::cachedRun(ProvMode mode) const {
    const auto t = shownTree(mode);
    if (!t.summary) {
        return std::nullopt;
    }
    const auto found = runs_.find(mode);
    if (found == runs_.end() || !(found->second.first == runKey(t))) {
        return std::nullopt;
    }
    return found->second.second;
}

// May call done before returning, when the run is cached or there is no summary to run for. It is
// called without a check, so it must hold a function.
void DuzeduridViewModel::runAsync(ProvMode mode,
                                  std::function<void(std::optional<DuzeduridRun>)> done) {
    if (auto run = cachedRun(mode)) {
        done(std::move(run));
        return;
    }
    const auto t = shownTree(mode);
    if (!t.summary) {
        done(std::nullopt);
        return;
    }
    offMain<DuzeduridRun>(
        [t, c = context()] { return DuzeduridMapper::run(t, c); },
        [mode, key = runKey(t), done = std::move(done)](DuzeduridViewModel& self,
                                                        DuzeduridRun run) {
            // The answers, summary or bailout choice changed during the run, so it is neither
            // cached nor handed on.
            if (!(self.runKey(self.shownTree(mode)) == key)) {
                done(std::nullopt);
                return;
            }
            self.runs_.insert_or_assign(mode, std::pair{key, run});
            // A summary kept from another session may have been made in other units or with
            // other defaults, which move the stops: the run just made for the stored answers is
            // the plan shown.
            const auto stored = self.tree(mode);
            // With an undo snapshot present the run was made for the snapshot's answers, so its
            // summary must not replace that of the stored tree.
            if (!stored.demo && !stored.undo && computed(stored) &&
                !(*stored.summary == run.summary) && self.file_.state.modes.contains(mode)) {
                auto adopted = stored;
                adopted.summary = run.summary;
                // Kept under its new key first, so that the change announced finds its run.
                self.runs_.insert_or_assign(mode, std::pair{self.runKey(adopted), run});
                self.replaceSummary(mode, *stored.summary, run.summary);
            }
            self.announce(DuzeduridField::runs);
            done(std::move(run));
        });
}

// Full-form edits, advice and undo.

namespace {

// A tree already stale keeps the marks it has; otherwise the whole plan is marked.
ModeTree afterFullForm(const ModeTree& t) {
    return t.stale ? t : DuzeduridEdit::markAllStale(t, std::nullopt);
}

} // namespace

void DuzeduridViewModel::closeFullForm(ProvMode mode, const PlanInput& opened,
                                       const PlanInput& edited) {
    if (opened == edited) {
        return;
    }
    update(mode, [&](const ModeTree& t) {
        const auto back = DuzeduridFullForm::back(t, opened, edited);
        return afterFullForm(
            DuzeduridEdit::editAll(t, [&back](const TreeAnswers&) { return back; }));
    });
}

// Only depth and time can change here, and an absent value keeps the stored one: depth 40 with no
// time sets the depth to 40 and leaves the time alone.
void DuzeduridViewModel::closeFullForm(ProvMode mode, bool edited, std::optional<double> depth,
                                       std::optional<double> time) {
    if (!edited) {
        return;
    }
    update(mode, [&](const ModeTree& t) {
        return afterFullForm(DuzeduridEdit::editAll(t, [&](TreeAnswers a) {
            a.depth = depth.value_or(a.depth);
            a.time = time.value_or(a.time);
            return a;
        }));
    });
}

// Ends with a plan worked out within the call. If the suggestion left the tree not stale,
// computePlan() runs the planner only where no finished plan exists.
void DuzeduridViewModel::applyAdvice(ProvMode mode, const DuzeduridAdvice::Suggestion& s) {
    update(mode, [&s](const ModeTree& t) { return DuzeduridAdvice::apply(t, s); });
    if (!tree(mode).stale) {
        computePlan(mode, false, false);
    } else {
        recalc(mode);
        // Accepts the recalculated plan at once and clears the diff that recalc() has just set, so
        // it must follow it.
        keep(mode);
    }
}

void DuzeduridViewModel::keepAdvice(ProvMode mode, const DuzeduridAdvice::Suggestion& s) {
    update(mode, [&s](const ModeTree& t) { return DuzeduridAdvice::keep(t, s); });
}

void DuzeduridViewModel::revert(ProvMode mode) {
    update(mode, [](const ModeTree& t) { return DuzeduridEdit::revert(t); });
    setLastDiff(std::nullopt);
}

void DuzeduridViewModel::keep(ProvMode mode) {
    update(mode, [](const ModeTree& t) { return DuzeduridEdit::keep(t); });
    setLastDiff(std::nullopt);
}

void DuzeduridViewModel::undoEdit(ProvMode mode) {
    update(mode, [](const ModeTree& t) { return DuzeduridEdit::undoEdit(t); });
}

} // namespace ostrakel
