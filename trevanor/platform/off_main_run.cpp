// One kind of calculation run off the main thread: debounced, cancellable, newest wins.
#include "trevanor/platform/off_main_run.hpp"

namespace trevanor {

// Keeps at most one delayed job behind a single-shot timer and passes jobs to the pool. Cancelling
// bumps the generation, so a delivery already queued for an earlier run no longer matches and is
// dropped.
OffMainRun::OffMainRun(QThreadPool& pool, QObject* parent) : QObject(parent), pool_(pool) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, [this] {
        auto job = std::move(waiting_);
        // Emptied before the call, so the slot holds nothing of the job once it is launched.
        waiting_ = nullptr;
        if (job) {
            job();
        }
    });
}

OffMainRun::~OffMainRun() {
    cancel();
}

void OffMainRun::cancel() {
    ++generation_;
    pending_ = false;
    pause_.stop();
    waiting_ = nullptr;
    if (source_) {
        source_->cancel();
        source_.reset();
    }
}

void OffMainRun::launch(std::function<void()> job) {
    pool_.start(std::move(job));
}

bool isCancellation(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const ostrakel::CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace trevanor
