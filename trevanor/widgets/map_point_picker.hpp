// The panel in which the diver clicks a point on the map to give a place's position by hand.
#pragma once

#include "trevanor/widgets/slippy_map.hpp"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace trevanor {

/// Shown in the place of the form of the sheet that asks for the point, never as a window of
/// its own: a window over the sheet would be a second modal over the page.
class MapPointPicker : public QWidget {
    Q_OBJECT
public:
    using Coordinate = SlippyMap::Coordinate;

    /// Opens on a 20 km region around `start`, with no point.
    MapPointPicker(std::shared_ptr<ostrakel::OSMTileCache> cache, Coordinate start,
                   QWidget* parent = nullptr);

    const std::optional<Coordinate>& point() const { return point_; }
    SlippyMap& map() { return *map_; }
    /// Reports the point rounded to six decimals, once; nothing without a point.
    void confirm();
    /// Reports that the diver went back without a point, once.
    void cancel();

    /// Six decimals, halves away from zero: 36.1234565 gives 36.123457.
    static double rounded(double degrees);

signals:
    void picked(double latitude, double longitude);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setPoint(Coordinate point);

    std::optional<Coordinate> point_;
    SlippyMap* map_ = nullptr;
    QLabel* line_ = nullptr;
    QPushButton* confirm_ = nullptr;
    bool answered_ = false;
};

} // namespace trevanor
