// One kind of calculation run off the main thread: debounced, cancellable, newest wins.
#pragma once

#include "ostrakel/text/background_calculation.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace trevanor {

/// Each `start` supersedes the run before it: a run still waiting for its pause never starts, a
/// running one is told to stop (its worker is freed as soon as the calculation polls), and
/// neither hands anything back. The body runs in `pool` through the core's off-main calculation
/// with its time-out; `done` or `failed` is called on the thread of this object, only for the
/// newest run. A cancellation is never reported.
class OffMainRun : public QObject {
    Q_OBJECT
public:
    explicit OffMainRun(QThreadPool& pool, QObject* parent = nullptr);
    ~OffMainRun() override;

    /// `body(const CancellationToken&) -> R` runs on a worker after `delay`; `done(R)` or
    /// `failed(std::exception_ptr)` (the time-out or what the body threw) follows on this
    /// object's thread.
    template <class Body, class Done, class Failed>
    void start(std::chrono::milliseconds delay, std::chrono::nanoseconds timeout, Body body,
               Done done, Failed failed);

    /// Drops the waiting run and stops the running one; nothing of either is delivered.
    void cancel();

    /// Bumped by every `start` and `cancel`; a delivery checks it is still its own.
    std::uint64_t generation() const { return generation_; }
    /// A started run has not delivered yet.
    bool pending() const { return pending_; }

private:
    void launch(std::function<void()> job);

    QThreadPool& pool_;
    QTimer pause_;
    std::function<void()> waiting_;
    std::shared_ptr<ostrakel::CancellationSource> source_;
    std::uint64_t generation_ = 0;
    bool pending_ = false;
};

/// True for the error a superseded run ends with.
bool isCancellation(const std::exception_ptr& error);

template <class Body, class Done, class Failed>
void OffMainRun::start(std::chrono::milliseconds delay, std::chrono::nanoseconds timeout, Body body,
                       Done done, Failed failed) {
    cancel();
    pending_ = true;
    const std::uint64_t generation = generation_;
    auto source = std::make_shared<ostrakel::CancellationSource>();
    source_ = source;
    QPointer<OffMainRun> self(this);
    auto job = [self, generation, source, timeout, body = std::move(body), done = std::move(done),
                failed = std::move(failed)]() mutable {
        using R = std::decay_t<decltype(body(std::declval<const ostrakel::CancellationToken&>()))>;
        auto value = std::make_shared<std::optional<R>>();
        std::exception_ptr error;
        try {
            value->emplace(
                ostrakel::calculateOffMain(timeout.count(), std::move(body), source->token()));
        } catch (...) {
            error = std::current_exception();
        }
        if (source->isCancelled()) {
            return;
        }
        // Widgets own runs too and do not wait for the pool: the owner may go while this
        // thread posts. Posting to the application and reading `self` on the main thread
        // never hands Qt a dead receiver.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, value, error, done = std::move(done),
             failed = std::move(failed)]() mutable {
                if (!self || self->generation_ != generation) {
                    return;
                }
                self->pending_ = false;
                if (*value) {
                    done(std::move(**value));
                } else if (!isCancellation(error)) {
                    failed(error);
                }
            },
            Qt::QueuedConnection);
    };
    if (delay.count() > 0) {
        waiting_ = [this, job = std::move(job)]() mutable { launch(std::move(job)); };
        pause_.start(delay);
    } else {
        launch(std::move(job));
    }
}

} // namespace trevanor
