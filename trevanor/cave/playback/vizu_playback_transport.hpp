// The control strip of the dive playback: play or step, reset, speeds, depth note, alerts.
#pragma once

#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace trevanor {

class VizuBoardUI;
class VizuPlaybackAlerts;
class VizuPlaybackDriver;

/// Holds no playback state: the time is the board's, the playing the driver's. It pauses the
/// driver when the window stops being active, when reduced motion is turned on and when it is
/// hidden; a new plan or total also puts the time back at 0.
class VizuPlaybackTransport : public QWidget {
    Q_OBJECT
public:
    VizuPlaybackTransport(VizuBoardUI& ui, VizuPlaybackDriver& driver, QWidget* parent = nullptr);

    /// The dive to play. The first call shows it; later calls with another plan or total
    /// pause and reset the time.
    void setDive(const ostrakel::VizuTrack& track, double total, const ostrakel::PlanInput& input);
    /// With reduced motion the play button gives way to one-minute steps.
    void setReduceMotion(bool on);
    bool reduceMotion() const { return reduceMotion_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshAlerts();
    QToolButton* button(const QString& name);

    VizuBoardUI& ui_;
    VizuPlaybackDriver& driver_;
    std::optional<ostrakel::VizuTrack> track_;
    double total_ = 0;
    std::optional<ostrakel::PlanInput> input_;
    bool reduceMotion_ = false;

    QToolButton* toggle_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* reset_;
    QWidget* speeds_;
    QLabel* depthNote_;
    VizuPlaybackAlerts* alerts_;
};

} // namespace trevanor
