// One good position of the computer for recording an own place: the best reading of up to
// 30 seconds, ended early by one within 20 metres.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace trevanor {

struct LocationReading {
    double latitude = 0;
    double longitude = 0;
    double accuracyM = -1; ///< negative or NaN: the source marks the reading invalid
    std::int64_t timeMs = 0;
};

/// Continuous readings of the computer's position; callbacks on the main thread.
class LocationFeed {
public:
    using Readings = std::function<void(const std::vector<LocationReading>&)>;
    /// `denied` true: the system does not allow location use; false: any other error.
    using Failed = std::function<void(bool denied)>;
    virtual ~LocationFeed() = default;
    /// False when location use is not allowed or there is no source at all.
    virtual bool allowed() const = 0;
    virtual void start(Readings readings, Failed failed) = 0;
    virtual void stop() = 0;
};

/// The desktop's positioning service (Qt Positioning) at its best accuracy.
std::unique_ptr<LocationFeed> desktopLocationFeed();

class PlaceLocationFix : public QObject {
    Q_OBJECT
public:
    enum class State { idle, waiting, done, denied, failed };
    static constexpr int timeoutMs = 30'000;
    static constexpr std::int64_t maxAgeMs = 30'000;
    static constexpr double goodEnoughM = 20;

    explicit PlaceLocationFix(std::unique_ptr<LocationFeed> feed,
                              std::function<std::int64_t()> clock = {}, QObject* parent = nullptr);
    ~PlaceLocationFix() override;

    State state() const { return state_; }
    const std::optional<LocationReading>& best() const { return best_; }
    void start();
    /// Ends a running collection; the state and the best reading stay.
    void stop();
    QTimer& timer() { return timer_; }

signals:
    void stateChanged(trevanor::PlaceLocationFix::State state);

private:
    void readings(const std::vector<LocationReading>& list);
    void finish(State state);

    std::unique_ptr<LocationFeed> feed_;
    std::function<std::int64_t()> clock_;
    State state_ = State::idle;
    std::optional<LocationReading> best_;
    QTimer timer_;
};

} // namespace trevanor
