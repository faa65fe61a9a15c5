// Runs independent pieces of one calculation on a few threads.
#include "ostrakel/util/parallel_for.hpp"

#include "ostrakel/util/cancellation.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ostrakel {

namespace {

/// Helpers of the pool beside the caller; more buys little for the short lists planned here.
constexpr std::size_t maxHelpers = 7;

/// One call's pieces. Shared with the helpers, so one that picks the batch up late (after the
/// caller has returned) still finds it alive, sees nothing left and never touches `body`.
struct Batch {
    Batch(std::size_t count_, const std::function<void(std::size_t)>& body_,
          CancellationToken token_)
        : count(count_), body(&body_), token(std::move(token_)) {}

    const std::size_t count;
    const std::function<void(std::size_t)>* body;
    const CancellationToken token;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};

    std::mutex lock;
    std::condition_variable allDone;
    std::size_t done = 0; ///< pieces finished (or skipped after a failure)
    std::exception_ptr firstError;

    /// Claims and runs pieces until none is left.
    void work() {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            std::exception_ptr error;
            if (!failed.load()) {
                try {
                    (*body)(i);
                } catch (...) {
                    error = std::current_exception();
                    failed.store(true);
                }
            }
            const std::lock_guard guard(lock);
            if (error && !firstError) {
                firstError = error;
            }
            if (++done == count) {
                allDone.notify_all();
            }
        }
    }

    void wait() {
        std::unique_lock guard(lock);
        allDone.wait(guard, [&] { return done == count; });
    }
};

/// Idle threads waiting for batches; joined when the process ends.
class Pool {
public:
    Pool() {
        const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
        const std::size_t helpers = std::min(cores - 1, maxHelpers);
        threads_.reserve(helpers);
        for (std::size_t t = 0; t < helpers; ++t) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break; // no more threads to be had: the ones started share the work
            }
        }
    }

    ~Pool() {
        {
            const std::lock_guard guard(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// None in a child forked from the process that started them: the threads stayed behind,
    /// and waking their condition variable there can block for ever.
    std::size_t helpers() const { return ::getpid() == owner_ ? threads_.size() : 0; }
    pid_t owner() const { return owner_; }

    /// Asks `helpers` idle threads to join the batch.
    void offer(const std::shared_ptr<Batch>& batch, std::size_t helpers) {
        {
            const std::lock_guard guard(lock_);
            for (std::size_t h = 0; h < helpers; ++h) {
                queue_.push_back(batch);
            }
        }
        for (std::size_t h = 0; h < helpers; ++h) {
            wake_.notify_one();
        }
    }

private:
    void serve() {
        for (;;) {
            std::shared_ptr<Batch> batch;
            {
                std::unique_lock guard(lock_);
                wake_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) {
                    return;
                }
                batch = std::move(queue_.front());
                queue_.pop_front();
            }
            const CancellationToken::Scope scope(batch->token);
            batch->work();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Batch>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    const pid_t owner_ = ::getpid();
};

Pool& pool() {
    static Pool shared;
    if (shared.owner() == ::getpid()) {
        return shared;
    }
    // A forked child (a measuring child, say) gets helpers of its own, kept to its end.
    static std::atomic<Pool*> forked{nullptr};
    Pool* own = forked.load();
    if (own == nullptr || own->owner() != ::getpid()) {
        own = new Pool; // never ended: the child leaves with its process
        forked.store(own);
    }
    return *own;
}

} // namespace

void parallelFor(std::size_t count, std::size_t maxThreads,
                 const std::function<void(std::size_t)>& body) {
    const std::size_t wanted = std::min(count, maxThreads);
    if (wanted <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            body(i);
        }
        return;
    }
    Pool& helpers = pool();
    const std::size_t helping = std::min(wanted - 1, helpers.helpers());
    auto batch = std::make_shared<Batch>(count, body, CancellationToken::current());
    if (helping > 0) {
        helpers.offer(batch, helping);
    }
    batch->work();
    batch->wait();
    if (batch->firstError) {
        std::rethrow_exception(batch->firstError);
    }
}

} // namespace ostrakel
