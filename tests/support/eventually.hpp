// Waiting in a core test for what another thread does, with one bound for every such wait.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace ostrakel::tests {

/// Far beyond what success takes on a loaded machine: only a fault reaches it.
inline constexpr std::chrono::seconds waitBound{90};

/// Waits until `ready` holds or `waitBound` passes; what `ready` says at the end.
inline bool eventually(const std::function<bool()>& ready) {
    const auto until = std::chrono::steady_clock::now() + waitBound;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) {
            return ready();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace ostrakel::tests
