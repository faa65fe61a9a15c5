// Whether the computer has a usable network path.
#include "ostrakel/sites/network_watch.hpp"

#include <vector>

namespace ostrakel {

bool NetworkWatch::online() const {
    const std::lock_guard hold(mutex_);
    return online_;
}

std::int64_t NetworkWatch::observe(Observer observer) {
    const std::lock_guard hold(mutex_);
    const std::int64_t token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void NetworkWatch::forget(std::int64_t token) {
    const std::lock_guard hold(mutex_);
    observers_.erase(token);
}

void NetworkWatch::pathUpdate(bool satisfied) {
    std::vector<Observer> notify;
    {
        const std::lock_guard hold(mutex_);
        if (online_ == satisfied) {
            return;
        }
        online_ = satisfied;
        for (const auto& [token, observer] : observers_) {
            notify.push_back(observer);
        }
    }
    // Outside the lock, so that an observer may read the flag or stop observing.
    for (const auto& observer : notify) {
        if (observer) {
            observer(satisfied);
        }
    }
}

} // namespace ostrakel
