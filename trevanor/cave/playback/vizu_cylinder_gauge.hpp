// One cylinder at the playback time: a vertical gauge, its pressure now and start, its status.
#pragma once

#include "ostrakel/cave/timeline/vizu_track.hpp"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace trevanor {

/// The gauge's picture: tube, fill and the back reserve mark.
class VizuGaugeTube : public QWidget {
    Q_OBJECT
public:
    explicit VizuGaugeTube(QWidget* parent = nullptr);
    void set(double fraction, std::optional<double> reserveFraction, bool bad);
    QSize sizeHint() const override { return {28, 70}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_ = 0;
    std::optional<double> reserve_;
    bool bad_ = false;
};

class VizuCylinderGauge : public QWidget {
    Q_OBJECT
public:
    VizuCylinderGauge(const ostrakel::VizuTrack& track, const ostrakel::VizuPlan& vizu,
                      const ostrakel::VizuTrack::CylinderState& c, QWidget* parent = nullptr);

    /// Pressure now over start pressure within 0 … 1; 0 without a start pressure.
    double fillFraction() const { return fraction_; }
    /// Empty or short, or back gas below the track's back reserve.
    bool bad() const { return bad_; }
    /// Where the back reserve mark sits, as a fraction of the tube (0 … 1); only for back gas
    /// with a reserve and a start pressure.
    std::optional<double> reserveFraction() const { return reserve_; }
    /// The entrance words: with the stage's external cache depth when it has one.
    const std::string& entryWords() const { return entryWords_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* small(const QString& text, const QString& name, const QColor& colour);

    double fraction_ = 0;
    bool bad_ = false;
    std::optional<double> reserve_;
    std::string entryWords_;
};

} // namespace trevanor
