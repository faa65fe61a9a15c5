// The sheet in which the diver clicks a point on the map to give a place's position by hand.
#pragma once

#include "trevanor/widgets/slippy_map.hpp"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace trevanor {

class MapPointPicker : public QDialog {
    Q_OBJECT
public:
    using Coordinate = SlippyMap::Coordinate;
    using OnPick = std::function<void(double latitude, double longitude)>;

    /// Opens on a 20 km region around `start`, with no point.
    MapPointPicker(std::shared_ptr<ostrakel::OSMTileCache> cache, Coordinate start, OnPick onPick,
                   QWidget* parent = nullptr);

    const std::optional<Coordinate>& point() const { return point_; }
    SlippyMap& map() { return *map_; }
    /// Reports the point rounded to six decimals, then closes; nothing without a point.
    void confirm();

    /// Six decimals, halves away from zero: 36.1234565 gives 36.123457.
    static double rounded(double degrees);

private:
    void setPoint(Coordinate point);

    OnPick onPick_;
    std::optional<Coordinate> point_;
    SlippyMap* map_ = nullptr;
    QLabel* line_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

} // namespace trevanor
