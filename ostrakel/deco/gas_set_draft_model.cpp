// The stand-alone draft plan of the gas-set page: the only writer of the draft, saving each
// change, re-proposing a proposed set after edits, switching configuration, re-proposing and
// accepting.
#include "ostrakel/deco/gas_set_draft_model.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <memory>
#include <utility>

namespace ostrakel {

namespace {

// Holds one draft and funnels changes through set(), except for the automatic re-proposal, which
// writes its result directly. Slow work gets copies of the draft and limits through the runner,
// and each result is compared with the current draft before it is stored. Two shared pieces guard
// late callbacks: self_, which tells whether the model still exists, and taskGeneration_, which
// tells whether an automatic task is still the current one. Stored changes are saved first and
// then published to the observers.
constexpr int switchedToSnapshotText = 2508;
constexpr int acceptedText = 2463;
constexpr int notReviewedText = 192;

} // namespace

// Only takes over its arguments: nothing is saved, published or scheduled until the first
// operation. The save function and the runner's plan, review and after are called without a check
// and must be set; only nowMs may be empty.
GasSetDraftModel::GasSetDraftModel(PlanInput draft, std::function<void(const PlanInput&)> save,
                                   std::optional<CertCapabilities> caps, GasSetDraftRunner runner)
    : draft_(std::move(draft)), save_(std::move(save)), caps_(std::move(caps)),
      runner_(std::move(runner)), self_(std::make_shared<GasSetDraftModel*>(this)) {}

GasSetDraftModel::~GasSetDraftModel() {
    // Stops a waiting timer before self_ is cleared. Callbacks hold self_ weakly and test both the
    // lock and the pointer inside it.
    cancelTask();
    *self_ = nullptr;
}

// Publishes even when the notice is unchanged; an empty value clears it.
void GasSetDraftModel::setNotice(std::optional<std::string> notice) {
    notice_ = std::move(notice);
    publish();
}

void GasSetDraftModel::publish() {
    for (const auto& observer : observers_) {
        observer();
    }
}

void GasSetDraftModel::cancelTask() {
    if (stopTask_) {
        // The member is emptied before the stop action runs, so the action cannot be called twice.
        std::exchange(stopTask_, {})();
    }
    taskRunning_ = false;
    // A calculation already running cannot be stopped. Raising the generation makes its callback
    // find a mismatch and drop the result.
    ++taskGeneration_;
}

PlanInput GasSetDraftModel::withLoopLevels(PlanInput plan) {
    if (plan.settings.mode != BreathingMode::ccr) {
        return plan;
    }
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        const GasRole role = plan.cylinders[i].role;
        // The first match wins: with bailout, diluent and bottom cylinders in that order, every
        // level gets index 1. Without a match the levels keep their indices.
        if (role == GasRole::bottom || role == GasRole::diluent) {
            for (auto& level : plan.levels) {
                level.cylinderIndex = static_cast<std::int64_t>(i);
            }
            break;
        }
    }
    return plan;
}

void GasSetDraftModel::set(PlanInput input, bool userEdit) {
    // Levels are corrected before the comparison, so an input that differs only in a level index
    // this step puts back counts as no change and is not saved.
    PlanInput n = withLoopLevels(std::move(input));
    if (n == draft_) {
        return;
    }
    // Compares with the old draft, so it must run before draft_ is overwritten.
    if (userEdit && GasProposal::isProposed(n) && GasProposal::cylindersEdited(draft_, n)) {
        n = GasProposal::markEdited(n);
    }
    draft_ = n;
    save_(draft_);
    publish();
    // A task for the previous draft is not cancelled here. Its result is dropped later because
    // draft_ no longer equals the plan it started from.
    if (!GasProposal::isProposed(n)) {
        return;
    }
    scheduleReproposal(n);
}

void GasSetDraftModel::setCaps(std::optional<CertCapabilities> caps) {
    if (caps == caps_) {
        return;
    }
    caps_ = std::move(caps);
    // A set proposed under the old limits may hold a gas or a depth the diver may no longer
    // plan, or leave out one now allowed.
    if (GasProposal::isProposed(draft_)) {
        scheduleReproposal(draft_);
    }
}

void GasSetDraftModel::scheduleReproposal(const PlanInput& n) {
    // Each call restarts the pause, so edits 100 ms apart with a 150 ms delay lead to one
    // calculation after the last. The generation must be read after this call, which raises it.
    cancelTask();
    const std::uint64_t generation = taskGeneration_;
    std::weak_ptr<GasSetDraftModel*> weak = self_;
    stopTask_ = runner_.after(reproposeDelayNs, [weak, generation, n] {
        auto self = weak.lock();
        if (!self || !*self || (*self)->taskGeneration_ != generation) {
            return;
        }
        GasSetDraftModel& model = **self;
        // The timer has fired and there is nothing left to stop; taskRunning_ takes over so that
        // reproposing() stays true during the calculation.
        model.stopTask_ = {};
        model.taskRunning_ = true;
        const auto caps = model.caps_;
        model.runner_.plan(
            timeoutNs, [n, caps] { return GasProposal::autoProposal(n, caps); },
            [weak, generation, n](std::optional<PlanInput> proposal) {
                auto owner = weak.lock();
                if (!owner || !*owner || (*owner)->taskGeneration_ != generation) {
                    return;
                }
                GasSetDraftModel& current = **owner;
                // Cleared before the result is examined, so a failed or outdated proposal also
                // ends the running state.
                current.taskRunning_ = false;
                // Written as it is: no level fix, no new task, no notice.
                if (proposal && current.draft_ == n) {
                    // Going through set() would schedule another proposal for a draft that is
                    // still proposed.
                    current.draft_ = std::move(*proposal);
                    current.save_(current.draft_);
                    current.publish();
                }
            });
    });
}

void GasSetDraftModel::mode(EquipmentConfiguration configuration) {
    const PlanInput base = draft_;
    if (configuration == base.equipmentConfiguration()) {
        return;
    }
    // Read from the old draft now, because the result that replaces it may hold other snapshots.
    const bool snapshot =
        base.equipmentSnapshots && base.equipmentSnapshots->count(toString(configuration)) > 0;
    const auto caps = caps_;
    std::weak_ptr<GasSetDraftModel*> weak = self_;
    runner_.plan(
        timeoutNs,
        [base, configuration, caps]() -> std::optional<PlanInput> {
            return GasProposal::switchConfig(base, configuration, caps);
        },
        [weak, base, configuration, snapshot](std::optional<PlanInput> result) {
            auto self = weak.lock();
            if (!self || !*self || !result || !((*self)->draft_ == base)) {
                return;
            }
            GasSetDraftModel& model = **self;
            // Passing false keeps the switch from being marked as the diver's own edit.
            model.set(std::move(*result), false);
            if (snapshot) {
                model.setNotice(I18n::text(switchedToSnapshotText, label(configuration)));
            }
        });
}

void GasSetDraftModel::repropose() {
    // The unmarked draft is kept for the later comparison, since the model goes on holding it
    // until the result arrives.
    const PlanInput start = draft_;
    const PlanInput marked = GasProposal::markProposed(start);
    const auto caps = caps_;
    std::weak_ptr<GasSetDraftModel*> weak = self_;
    runner_.plan(
        timeoutNs, [marked, caps] { return GasProposal::proposeFor(marked, caps); },
        [weak, start, marked](std::optional<PlanInput> proposal) {
            auto self = weak.lock();
            if (!self || !*self || !((*self)->draft_ == start)) {
                return;
            }
            // A failed proposal still marks the draft proposed and clears its acceptance.
            (*self)->set(proposal ? std::move(*proposal) : marked, false);
        });
}

void GasSetDraftModel::accept(const std::optional<PlanInput>& alternative) {
    // With an alternative, the plan reviewed differs from the draft. The start value is therefore
    // kept apart to detect edits made during the review.
    const PlanInput start = draft_;
    const PlanInput base = alternative.value_or(draft_);
    const auto caps = caps_;
    std::weak_ptr<GasSetDraftModel*> weak = self_;
    runner_.review(
        timeoutNs, [base, caps] { return GasSetReview::of(base, caps); },
        [weak, start, base](std::optional<GasSetReview> review) {
            auto self = weak.lock();
            if (!self || !*self) {
                return;
            }
            GasSetDraftModel& model = **self;
            if (!review) {
                model.setNotice(I18n::text(notReviewedText));
                return;
            }
            const std::int64_t now = model.runner_.nowMs ? model.runner_.nowMs() : 0;
            auto accepted = GasSetReview::accept(base, *review, now);
            if (!accepted) {
                // A refusal shows the review's own reason if it has one, else the general text.
                // The draft stays untouched.
                model.setNotice(review->acceptBlocked.value_or(I18n::text(notReviewedText)));
                return;
            }
            if (model.draft_ == start) {
                model.set(std::move(*accepted), false);
                model.setNotice(I18n::text(acceptedText));
            }
        });
}

} // namespace ostrakel
