// A gate a test holds a stand-in's work on until it lets it go: the waiter sleeps until woken.
#pragma once

#include "tests/support/eventually.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace ostrakel::tests {

/// Closed until `open`; a waiter is woken by `open` or by its stop token, never by a clock
/// (but for `waitBound`, which only a fault reaches, so a test never hangs for good).
class Gate {
public:
    explicit Gate(bool open = false) : open_(open) {}

    void open() {
        {
            const std::scoped_lock lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void close() {
        const std::scoped_lock lock(mutex_);
        open_ = false;
    }
    bool isOpen() const {
        const std::scoped_lock lock(mutex_);
        return open_;
    }

    /// Blocks until the gate opens or `stop` is requested; true when it opened.
    bool wait(const std::stop_token& stop = {}) {
        std::unique_lock lock(mutex_);
        return changed_.wait_until(lock, stop, std::chrono::steady_clock::now() + waitBound,
                                   [this] { return open_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    bool open_;
};

} // namespace ostrakel::tests
