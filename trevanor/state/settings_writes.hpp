// Settings files written a moment after the last edit of a burst.
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <map>

namespace trevanor {

/// A field typed digit by digit publishes every digit at once but writes its file once, when
/// the typing pauses. What is pending is written by `flush` (the state calls it on every
/// immediate save, on quitting and at its end), so the last edit is never lost.
class SettingsWrites {
public:
    SettingsWrites();
    SettingsWrites(const SettingsWrites&) = delete;
    SettingsWrites& operator=(const SettingsWrites&) = delete;
    ~SettingsWrites();

    void setDelay(std::chrono::milliseconds delay);
    /// Makes `write` the pending write of `file` (replacing an older one) and restarts the wait.
    void later(const char* file, std::function<void()> write);
    /// Runs the pending writes now.
    void flush();
    /// Forgets the pending writes: the files on disk win (a folder copied in over them).
    void drop();
    bool pending() const { return !pending_.empty(); }

private:
    QTimer timer_;
    std::map<const char*, std::function<void()>> pending_;
};

} // namespace trevanor
