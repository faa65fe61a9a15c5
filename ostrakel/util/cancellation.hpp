// Cancellation tokens that long calculations poll so that they can stop early.
#pragma once

#include "ostrakel/util/error.hpp"

#include <stop_token>
#include <utility>

namespace ostrakel {

/// The run was cancelled by its caller (for instance a newer recalculation replaced it).
/// Screens end such a run silently; it is not a failure to show.
class CancellationError : public Error {
public:
    CancellationError() : Error("the calculation was cancelled") {}
};

/// A copyable handle saying whether a run has been asked to stop. Polling is one atomic load,
/// cheap enough for a planner's inner loop; copying costs an atomic increment, so copy it once
/// at the start of a run and poll the copy. A default-constructed token is never cancelled.
class CancellationToken {
public:
    CancellationToken() noexcept = default;
    explicit CancellationToken(std::stop_token token) noexcept : token_(std::move(token)) {}

    bool isCancelled() const noexcept { return token_.stop_requested(); }
    /// False for a token that can never be cancelled (default tokens).
    bool canBeCancelled() const noexcept { return token_.stop_possible(); }
    /// Throws `CancellationError` once the token is cancelled.
    void throwIfCancelled() const {
        if (isCancelled()) {
            throw CancellationError();
        }
    }

    /// For registering a `std::stop_callback` (waking a waiter when the run is cancelled).
    const std::stop_token& stopToken() const noexcept { return token_; }

    /// The token of the run the calling thread is executing: inside a body run by
    /// `calculateOffMain` it is that run's token; elsewhere a token that is never cancelled
    /// (unless a `Scope` installed another). Lets code several calls deep, such as the planner,
    /// poll the run without the token being threaded through every signature. The reference
    /// is valid until the thread's current scope changes; copy it to keep it.
    static const CancellationToken& current() noexcept;

    class Scope;

private:
    std::stop_token token_;
};

/// Makes a token the calling thread's `current()` until the scope ends, then restores the
/// previous one. Scopes nest; a scope must end on the thread that opened it.
class CancellationToken::Scope {
public:
    explicit Scope(CancellationToken token) noexcept;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CancellationToken previous_;
};

/// The owner side: hands out tokens and cancels them all at once.
class CancellationSource {
public:
    CancellationSource() = default;

    CancellationToken token() const noexcept { return CancellationToken(source_.get_token()); }
    /// Asks every holder of a token to stop; true for the call that made the change.
    bool cancel() noexcept { return source_.request_stop(); }
    bool isCancelled() const noexcept { return source_.stop_requested(); }

private:
    std::stop_source source_;
};

} // namespace ostrakel
