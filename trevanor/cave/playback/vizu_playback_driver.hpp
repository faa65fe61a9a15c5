// Plays a computed cave dive in time by moving the board's time cursor, and steps it by minutes.
#pragma once

#include "ostrakel/cave/timeline/vizu_playback.hpp"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QTimer;

namespace trevanor {

class VizuBoardUI;

/// Owned by the screen that hosts the playback; main thread only. While it plays, a 50 ms
/// timer advances the board's time; every start and pause makes a new token, and a tick whose
/// token is no longer current writes nothing.
class VizuPlaybackDriver : public QObject {
    Q_OBJECT
public:
    static constexpr int tickMs = 50;

    explicit VizuPlaybackDriver(QObject* parent = nullptr);

    bool isPlaying() const { return playing_; }
    ostrakel::VizuPlayback::Speed speed() const { return speed_; }
    void setSpeed(ostrakel::VizuPlayback::Speed speed);
    std::uint64_t token() const { return token_; }

    /// Plays the board's time up to `total` minutes; nothing while playing or for a total that
    /// is not a number above 0.
    void play(VizuBoardUI& ui, double total);
    /// Stops playing; harmless when stopped.
    void pause();
    /// Stops playing and moves the time one minute back (`by` below 0) or forward, within
    /// 0 … `total`; only the sign of `by` counts.
    void step(VizuBoardUI& ui, double total, double by);

    /// One step of the loop started with `token`: nothing unless that loop is still current.
    void tick(std::uint64_t token);

signals:
    void playingChanged(bool playing);
    void speedChanged();

private:
    void setPlaying(bool playing);

    bool playing_ = false;
    ostrakel::VizuPlayback::Speed speed_ = ostrakel::VizuPlayback::Speed::x1;
    std::uint64_t token_ = 0;
    QTimer* timer_ = nullptr;
    QPointer<VizuBoardUI> ui_;
    double total_ = 0;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
};

} // namespace trevanor
