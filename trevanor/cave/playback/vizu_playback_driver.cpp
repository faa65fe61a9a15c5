// Plays a computed cave dive in time by moving the board's time cursor, and steps it by minutes.
#include "trevanor/cave/playback/vizu_playback_driver.hpp"

#include "trevanor/state/vizu_board_ui.hpp"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace VP = ostrakel::VizuPlayback;

VizuPlaybackDriver::VizuPlaybackDriver(QObject* parent) : QObject(parent) {
    // The timer is the driver's child: releasing the driver ends the loop with it.
    timer_ = new QTimer(this);
    timer_->setInterval(tickMs);
    timer_->setTimerType(Qt::PreciseTimer);
    clock_.start();
}

void VizuPlaybackDriver::setSpeed(VP::Speed speed) {
    if (speed_ == speed) {
        return;
    }
    speed_ = speed;
    emit speedChanged();
}

void VizuPlaybackDriver::setPlaying(bool playing) {
    if (playing_ == playing) {
        return;
    }
    playing_ = playing;
    emit playingChanged(playing);
}

void VizuPlaybackDriver::play(VizuBoardUI& ui, double total) {
    if (playing_ || !(total > 0)) {
        return;
    }
    setPlaying(true);
    const std::uint64_t mine = ++token_;
    timer_->stop();
    timer_->disconnect();
    ui_ = &ui;
    total_ = total;
    lastNs_ = clock_.nsecsElapsed();
    connect(timer_, &QTimer::timeout, this, [this, mine] { tick(mine); });
    timer_->start();
}

void VizuPlaybackDriver::pause() {
    ++token_;
    setPlaying(false);
    timer_->stop();
    timer_->disconnect();
}

void VizuPlaybackDriver::step(VizuBoardUI& ui, double total, double by) {
    pause();
    // An undefined time steps from the start, as playback restarts there.
    const double t = std::isfinite(ui.fields().t) ? ui.fields().t : 0.0;
    const double forward = VP::discreteStep(t, total, 1).timeMin;
    const double limit = std::isfinite(total) ? std::max(0.0, total) : 0.0;
    const double next = by < 0 ? std::clamp(t - 1, 0.0, limit) : forward;
    ui.change([&](VizuBoardUI::Fields& f) { f.t = next; });
}

void VizuPlaybackDriver::tick(std::uint64_t token) {
    if (token != token_ || !playing_) {
        return;
    }
    if (!ui_) {
        pause();
        return;
    }
    const qint64 now = clock_.nsecsElapsed();
    const double wallSec = std::max<qint64>(0, now - lastNs_) / 1e9;
    lastNs_ = now;
    const VP::Frame frame = VP::advance(ui_->fields().t, total_, wallSec, speed_);
    ui_->change([&](VizuBoardUI::Fields& f) { f.t = frame.timeMin; });
    if (frame.atEnd) {
        pause();
    }
}

} // namespace trevanor
