// The gas-set page's model: made on first use over its draft file, run on the state's workers.
#include "trevanor/state/store_drafts.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_proposal.hpp"

#include <QDateTime>

namespace trevanor {

using ostrakel::PlanInput;

ostrakel::GasSetDraftRunner StoreDrafts::gasSetRunner() {
    ostrakel::GasSetDraftRunner runner;
    // Each calculation is its own run: a switch, a re-proposal and an acceptance may overlap,
    // and the model drops the results that come from an older draft.
    runner.plan = [this](std::int64_t timeoutNs, std::function<std::optional<PlanInput>()> work,
                         std::function<void(std::optional<PlanInput>)> done) {
        store_.runDetached(
            std::chrono::nanoseconds(timeoutNs),
            [work = std::move(work)](const ostrakel::CancellationToken&) { return work(); },
            [done](std::optional<PlanInput> plan) { done(std::move(plan)); },
            [done] { done(std::nullopt); });
    };
    runner.review = [this](std::int64_t timeoutNs, std::function<ostrakel::GasSetReview()> work,
                           std::function<void(std::optional<ostrakel::GasSetReview>)> done) {
        store_.runDetached(
            std::chrono::nanoseconds(timeoutNs),
            [work = std::move(work)](const ostrakel::CancellationToken&) { return work(); },
            [done](ostrakel::GasSetReview review) { done(std::move(review)); },
            [done] { done(std::nullopt); });
    };
    runner.after = [this](std::int64_t delayNs, std::function<void()> fire) {
        auto* timer = new QTimer(&store_);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &store_, [timer, fire = std::move(fire)] {
            timer->deleteLater();
            fire();
        });
        timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::nanoseconds(delayNs)));
        return std::function<void()>([guard = QPointer<QTimer>(timer)] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        });
    };
    runner.nowMs = [] { return static_cast<std::int64_t>(QDateTime::currentMSecsSinceEpoch()); };
    return runner;
}

ostrakel::GasSetDraftModel& StoreDrafts::gasSet() {
    if (!gasSet_) {
        // Created with the limits of the day: a change of them later proposes the set again.
        gasSet_ = std::make_unique<ostrakel::GasSetDraftModel>(
            gasSetDraft(), [this](const PlanInput& plan) { saveGasSetDraft(plan); },
            store_.proposal().certGasLimits(store_.tech_), gasSetRunner());
        gasSet_->observe([this] { emit store_.gasSetChanged(); });
    }
    return *gasSet_;
}

} // namespace trevanor
