// Settings files written a moment after the last edit of a burst.
#include "trevanor/state/settings_writes.hpp"

#include <utility>

namespace trevanor {

SettingsWrites::SettingsWrites() {
    timer_.setSingleShot(true);
    timer_.setInterval(std::chrono::milliseconds(300));
    QObject::connect(&timer_, &QTimer::timeout, [this] { flush(); });
}

SettingsWrites::~SettingsWrites() {
    timer_.stop();
}

void SettingsWrites::setDelay(std::chrono::milliseconds delay) {
    timer_.setInterval(delay);
}

void SettingsWrites::later(const char* file, std::function<void()> write) {
    pending_.insert_or_assign(file, std::move(write));
    timer_.start();
}

void SettingsWrites::flush() {
    timer_.stop();
    // A write may ask for another (a failure said through the state): take the list first.
    auto writes = std::exchange(pending_, {});
    for (auto& [file, write] : writes) {
        write();
    }
}

void SettingsWrites::drop() {
    timer_.stop();
    pending_.clear();
}

} // namespace trevanor
