// A small OpenStreetMap view: Web Mercator tiles from the offline tile cache, loaded off the
// main thread; drag to pan, wheel to zoom, a click names a point, one marker.
#pragma once

#include "ostrakel/sites/osm_tile_cache.hpp"
#include "ostrakel/sites/osm_tiles.hpp"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class QLabel;

namespace trevanor {

class SlippyMap : public QWidget {
    Q_OBJECT
public:
    using Coordinate = ostrakel::OSMTiles::Coordinate;
    static constexpr int tileSize = 256;

    /// Without a cache the map draws its empty grid only.
    explicit SlippyMap(std::shared_ptr<ostrakel::OSMTileCache> cache, QWidget* parent = nullptr);
    /// Writes the cache's index; loads still running finish on their own and are dropped.
    ~SlippyMap() override;

    /// Centres on the point at the zoom whose view shows `spanM` metres both ways; the zoom is
    /// chosen again when the view changes size, until the user pans or zooms.
    void showRegion(Coordinate centre, double spanM);
    void setCenter(Coordinate centre);
    void setZoom(int zoom);
    Coordinate center() const;
    int zoom() const { return zoom_; }

    /// The point under a position of the widget; nothing above or below the world.
    std::optional<Coordinate> coordinateAt(QPointF position) const;
    /// Where a point lies in the widget, the copy of the world nearest the centre.
    QPointF positionOf(Coordinate point) const;

    void setMarker(std::optional<Coordinate> point);
    const std::optional<Coordinate>& marker() const { return marker_; }

    /// Tiles asked of the cache and not yet answered, and tiles held for painting.
    int pendingTiles() const { return static_cast<int>(running_.size() + queued_.size()); }
    int loadedTiles() const { return static_cast<int>(images_.size()); }

signals:
    /// A click (a press and release without a drag) on the map, as a point.
    void clicked(double latitude, double longitude);
    void tileArrived();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitRegion();
    void clampCentre();
    void request(const ostrakel::TileKey& key);
    void startLoads();
    void arrived(const ostrakel::TileKey& key, const QImage& image);
    double worldSize() const;
    void placeAttribution();

    std::shared_ptr<ostrakel::OSMTileCache> cache_;
    int zoom_ = 3;
    /// The centre in world pixels at `zoom_`.
    QPointF centre_{1024, 1024};
    std::optional<std::pair<Coordinate, double>> region_;
    std::optional<Coordinate> marker_;
    QLabel* attribution_ = nullptr;

    std::unordered_map<ostrakel::TileKey, QImage, ostrakel::TileKeyHash> images_;
    std::unordered_set<ostrakel::TileKey, ostrakel::TileKeyHash> running_;
    std::unordered_set<ostrakel::TileKey, ostrakel::TileKeyHash> failed_;
    std::deque<ostrakel::TileKey> queued_;

    std::optional<QPointF> pressAt_;
    QPointF lastDrag_;
    bool dragged_ = false;
};

} // namespace trevanor
