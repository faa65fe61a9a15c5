// One retrace of a photo plan at a time, off the main thread, with its progress.
#include "trevanor/state/photo_retrace_run.hpp"

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/photo_plan_retrace.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include <chrono>

namespace trevanor {

using ostrakel::VizuPhotoPlan::Retrace;
using ostrakel::VizuPhotoPlan::RetraceProblem;

// Runs a retrace on a worker and shows its progress on this object's thread. The worker writes two
// atomic counters, which a timer reads every 100 ms, emitting `changed` only when they moved.
// `from_` holds the starting plan and doubles as the running flag, so every ending goes through
// `stop`.
PhotoRetraceRun::PhotoRetraceRun(QThreadPool& pool, QObject* parent)
    : QObject(parent), run_(new OffMainRun(pool, this)) {
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &PhotoRetraceRun::poll);
}

PhotoRetraceRun::~PhotoRetraceRun() {
    // As a child, `run_` is deleted only after this class's members are gone, so the run is
    // cancelled while they still exist.
    run_->cancel();
}

void PhotoRetraceRun::start(ostrakel::PlanInput input, std::shared_ptr<VizuBackdropStore> backdrops,
                            Finished finished) {
    // Each run gets its own counters, so a superseded worker cannot disturb the new run's figures.
    auto progress = std::make_shared<Progress>();
    progress_ = progress;
    from_ = input;
    shown_ = {0, 0};
    poll_.start();
    // The user waits for one action: no time-out; cancelling is the way out.
    run_->start(
        std::chrono::milliseconds(0), std::chrono::nanoseconds::max(),
        [input = std::move(input), backdrops = std::move(backdrops), progress,
         hook = legHook_](const ostrakel::CancellationToken&) {
            return PhotoPlanRetrace::run(input, *backdrops, [&progress, &hook](int done, int legs) {
                // `legs` is stored before `started`, and `poll` reads them in the opposite order,
                // so a started leg never shows with a total not yet set.
                progress->legs.store(legs);
                progress->started.store(done + 1);
                if (hook) {
                    hook();
                }
            });
        },
        [this, finished](Retrace outcome) {
            // Taken out first because `stop` clears `from_`; `finished` comes last, so it finds
            // the object idle and may start another run.
            const ostrakel::PlanInput from = std::move(*from_);
            stop();
            if (finished) {
                finished(from, outcome);
            }
        },
        [this, finished](const std::exception_ptr&) {
            const ostrakel::PlanInput from = std::move(*from_);
            stop();
            if (finished) {
                finished(from, Retrace::refused(RetraceProblem::NO_LINE));
            }
        });
    emit changed();
}

void PhotoRetraceRun::cancel() {
    if (!from_) {
        return;
    }
    run_->cancel();
    stop();
}

void PhotoRetraceRun::stop() {
    poll_.stop();
    progress_.reset();
    from_.reset();
    shown_ = {0, 0};
    emit changed();
}

void PhotoRetraceRun::poll() {
    if (!progress_) {
        return;
    }
    const std::pair<int, int> now{progress_->started.load(), progress_->legs.load()};
    if (now != shown_) {
        shown_ = now;
        emit changed();
    }
}

} // namespace trevanor
