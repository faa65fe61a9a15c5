// A small OpenStreetMap view: Web Mercator tiles from the offline tile cache, loaded off the
// main thread; drag to pan, wheel to zoom, a click names a point, one marker, pins, a circle.
#pragma once

#include "ostrakel/sites/cached_tile_overlay.hpp"
#include "ostrakel/sites/osm_tile_cache.hpp"
#include "ostrakel/sites/osm_tiles.hpp"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

    /// Pixels at the map's foot that something of the window lies over (the notice bar): the
    /// map's own controls there move up above it; 0 gives them the whole height back.
    void setFootRoom(int pixels);
    int footRoom() const { return footRoom_; }

    void setMarker(std::optional<Coordinate> point);
    const std::optional<Coordinate>& marker() const { return marker_; }

    /// A marked record: drawn as a round pin in its colour, a star for favourites, the count
    /// of logged dives as a badge when above 0.
    struct Pin {
        QString id;
        Coordinate at{};
        QColor color;
        QString title;
        bool star = false;
        bool hollow = false; ///< a record not yet in the diver's lists
        int count = 0;
        bool operator==(const Pin&) const = default;
    };
    /// Replaces the pins, in drawing order (later ones on top). Pins are compared by id: only
    /// new or changed ones count as replaced, so a redraw that changes nothing replaces none.
    void setPins(std::vector<Pin> pins);
    const std::vector<Pin>& pins() const { return pins_; }
    /// New or changed pins of the last `setPins`, and pins removed by it.
    int pinsReplaced() const { return pinsReplaced_; }
    int pinsRemoved() const { return pinsRemoved_; }
    /// The top pin under a position of the widget.
    std::optional<QString> pinAt(QPointF position) const;

    /// A circle of `radiusM` metres around the point; none for no point or a radius of 0.
    void setCircle(std::optional<Coordinate> centre, double radiusM);
    /// Without tiles the map draws its backdrop (grid and pins) and asks the cache for nothing.
    void setTilesShown(bool shown);
    bool tilesShown() const { return tilesShown_; }

    /// Tiles asked of the cache and not yet answered, and tiles held for painting.
    int pendingTiles() const { return static_cast<int>(running_.size() + queued_.size()); }
    int loadedTiles() const { return static_cast<int>(images_.size()); }

signals:
    /// A click (a press and release without a drag) on the map, as a point.
    void clicked(double latitude, double longitude);
    void tileArrived();
    /// A click on a pin (instead of `clicked`).
    void pinClicked(const QString& id);
    /// The view came to rest after the user moved it (a drag ended, a wheel step).
    void moved();
    /// A context menu or a Ctrl-click asked for at that point.
    void pointMenuRequested(double latitude, double longitude, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fitRegion();
    void clampCentre();
    void request(const ostrakel::TileKey& key);
    void startLoads();
    void arrived(const ostrakel::TileKey& key, const QImage& image);
    double worldSize() const;
    void placeAttribution();
    void paintPins(QPainter& painter) const;
    /// One pin drawn once per look (colour, star, hollow, count) and reused: a repaint of
    /// thousands of pins copies pictures instead of drawing shapes and text.
    const QImage& pinImage(const Pin& pin) const;

    std::shared_ptr<ostrakel::OSMTileCache> cache_;
    std::optional<ostrakel::CachedOSMTileOverlay> overlay_;
    bool tilesShown_ = true;
    std::vector<Pin> pins_;
    int pinsReplaced_ = 0;
    int pinsRemoved_ = 0;
    std::optional<std::pair<Coordinate, double>> circle_;
    mutable std::unordered_map<quint64, QImage> pinImages_;
    int zoom_ = 3;
    /// The centre in world pixels at `zoom_`.
    QPointF centre_{1024, 1024};
    std::optional<std::pair<Coordinate, double>> region_;
    std::optional<Coordinate> marker_;
    QLabel* attribution_ = nullptr;
    int footRoom_ = 0;

    std::unordered_map<ostrakel::TileKey, QImage, ostrakel::TileKeyHash> images_;
    std::unordered_set<ostrakel::TileKey, ostrakel::TileKeyHash> running_;
    std::unordered_set<ostrakel::TileKey, ostrakel::TileKeyHash> failed_;
    std::deque<ostrakel::TileKey> queued_;

    std::optional<QPointF> pressAt_;
    QPointF lastDrag_;
    bool dragged_ = false;
};

} // namespace trevanor
