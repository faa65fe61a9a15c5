// Cancellation tokens that long calculations poll so that they can stop early.
#include "ostrakel/util/cancellation.hpp"

namespace ostrakel {

namespace {
// Per thread, so a run's token never leaks to another thread's work.
thread_local CancellationToken currentToken;
} // namespace

const CancellationToken& CancellationToken::current() noexcept {
    return currentToken;
}

CancellationToken::Scope::Scope(CancellationToken token) noexcept
    : previous_(std::exchange(currentToken, std::move(token))) {}

CancellationToken::Scope::~Scope() {
    currentToken = std::move(previous_);
}

} // namespace ostrakel
