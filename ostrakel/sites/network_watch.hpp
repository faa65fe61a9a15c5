// Whether the computer has a usable network path, as the platform reports it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace ostrakel {

/// Online until the platform says otherwise. A platform backend feeds `pathUpdate`; observers
/// hear only real changes, on the thread that delivered the update (the backend delivers on
/// the main thread).
class NetworkWatch {
public:
    using Observer = std::function<void(bool online)>;

    NetworkWatch() = default;
    virtual ~NetworkWatch() = default;
    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;

    bool online() const;
    /// Returns a token for `forget`.
    std::int64_t observe(Observer observer);
    void forget(std::int64_t token);

    /// One path report: `satisfied` when a usable path exists. An unchanged flag notifies no one.
    void pathUpdate(bool satisfied);

private:
    mutable std::mutex mutex_;
    bool online_ = true;
    std::int64_t nextToken_ = 1;
    std::map<std::int64_t, Observer> observers_;
};

} // namespace ostrakel
