// The alerts of the played-back dive at the current time, one red row each.
#pragma once

#include "ostrakel/cave/timeline/vizu_track.hpp"

#include <QWidget>

#include <string>

class QVBoxLayout;

namespace trevanor {

/// Shows nothing (hidden) while the state has no alerts.
class VizuPlaybackAlerts : public QWidget {
    Q_OBJECT
public:
    explicit VizuPlaybackAlerts(QWidget* parent = nullptr);

    void setState(const ostrakel::VizuTrack::State& state, const ostrakel::VizuTrack& track);
    /// The words of one alert: the gas words of a turn or a short way out, else the playback
    /// words followed by " · " and the cylinder's name when the state names it.
    static std::string alertText(const ostrakel::VizuTrack::Alert& alert,
                                 const ostrakel::VizuTrack::State& state);

private:
    QVBoxLayout* rows_;
};

} // namespace trevanor
