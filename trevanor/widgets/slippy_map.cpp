// A small OpenStreetMap view over the offline tile cache.
#include "trevanor/widgets/slippy_map.hpp"

#include "ostrakel/util/date.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trevanor {

namespace {

namespace Tiles = ostrakel::OSMTiles;

// Tiles asked of the cache at once by one map; the cache itself allows two downloads.
constexpr std::size_t maxRunning = 4;
// Tiles kept for painting before those of other zooms are dropped.
constexpr std::size_t maxImages = 400;
// A press that moves less than this is a click.
constexpr int clickSlopPx = 4;
// Metres per pixel at the equator at zoom 0.
constexpr double equatorMetresPerPixel = 156'543.03392;

// std::fmod keeps the sign of the value, so a negative remainder is moved up one period: -10 with
// a period of 256 becomes 246.
double wrapped(double value, double period) {
    const double r = std::fmod(value, period);
    return r < 0 ? r + period : r;
}

// The integer counterpart for tile columns. In a world 8 tiles wide, column -1 maps to 7 and
// column 8 maps to 0.
std::int64_t wrappedColumn(std::int64_t x, std::int64_t n) {
    const std::int64_t r = x % n;
    return r < 0 ? r + n : r;
}

} // namespace

SlippyMap::SlippyMap(std::shared_ptr<ostrakel::OSMTileCache> cache, QWidget* parent)
    : QWidget(parent), cache_(std::move(cache)) {
    // The overlay exists only when there is a cache, and request() tests it, so a map without a
    // cache queues no tiles.
    if (cache_) {
        overlay_.emplace(cache_);
    }
    setObjectName("slippyMap");
    // With tracking off, move events come only while a button is held, which is when
    // mouseMoveEvent has a drag to follow.
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    attribution_ = new QLabel(this);
    attribution_->setObjectName("mapAttribution");
    attribution_->setTextFormat(Qt::RichText);
    attribution_->setText(
        QString("<a href=\"%1\">%2</a>")
            .arg(QString::fromUtf8(Tiles::copyrightURL.data(),
                                   static_cast<qsizetype>(Tiles::copyrightURL.size())),
                 QString::fromUtf8(Tiles::attribution.data(),
                                   static_cast<qsizetype>(Tiles::attribution.size()))
                     .toHtmlEscaped()));
    attribution_->setOpenExternalLinks(true);
    attribution_->setStyleSheet("QLabel { background: rgba(255, 255, 255, 210); padding: 1px 4px; "
                                "color: #333; }");
    QFont small = attribution_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    attribution_->setFont(small);
    attribution_->adjustSize();
}

SlippyMap::~SlippyMap() {
    if (cache_) {
        cache_->flush();
    }
}

// The world's side in pixels at the current zoom, doubling with each level: at zoom 3 it is 256 *
// 8 = 2048, so the initial centre of (1024, 1024) is its middle.
double SlippyMap::worldSize() const {
    return static_cast<double>(tileSize) * std::ldexp(1.0, zoom_);
}

void SlippyMap::showRegion(Coordinate centre, double spanM) {
    region_ = std::pair{centre, spanM};
    fitRegion();
}

// Tries zooms from the closest outwards and takes the first at which the span fits the shorter
// side of the widget. With 1000 m at the equator and a side of 400 px, zoom 16 would need about
// 419 px, while zoom 15 needs about 209 px and is taken, provided maxZoom reaches that far. If the
// span fits at no zoom, 0 stays chosen.
void SlippyMap::fitRegion() {
    if (!region_) {
        return;
    }
    const auto [centre, span] = *region_;
    // A widget with no size yet counts as one pixel, so the side is never 0.
    const double side = std::max(1, std::min(width(), height()));
    // Web Mercator stretches with latitude, so a pixel covers fewer metres away from the equator.
    // The clamp keeps the cosine above 0 even for a centre at a pole.
    const double cosLat =
        std::cos(std::clamp(centre.latitude, -Tiles::maxLatitude, Tiles::maxLatitude) *
                 std::numbers::pi / 180.0);
    int chosen = 0;
    for (int z = static_cast<int>(Tiles::maxZoom); z >= 0; --z) {
        const double metresPerPixel = equatorMetresPerPixel * cosLat / std::ldexp(1.0, z);
        if (span / metresPerPixel <= side) {
            chosen = z;
            break;
        }
    }
    // setZoom and setCenter both forget the region, as they must when called from outside. It is
    // put back afterwards, or the next resize would no longer fit it.
    const auto keep = region_;
    setZoom(chosen);
    setCenter(centre);
    region_ = keep;
}

// worldPoint answers in tiles at the current zoom, and centre_ holds pixels at that zoom, so the
// zoom has to be set before the centre when both change.
void SlippyMap::setCenter(Coordinate centre) {
    const auto point = Tiles::worldPoint(centre.latitude, centre.longitude, zoom_);
    centre_ = QPointF(point.x * tileSize, point.y * tileSize);
    region_.reset();
    clampCentre();
    update();
}

void SlippyMap::setZoom(int zoom) {
    zoom = std::clamp(zoom, 0, static_cast<int>(Tiles::maxZoom));
    if (zoom == zoom_) {
        return;
    }
    // centre_ is in pixels of the old zoom and is rescaled so that the same place stays in the
    // middle: going from 3 to 5 multiplies it by 4.
    const double factor = std::ldexp(1.0, zoom - zoom_);
    centre_ *= factor;
    zoom_ = zoom;
    region_.reset();
    // Queued keys belong to the old zoom. Failed ones are forgotten, so a tile that failed is
    // asked for again once its zoom is shown again. Loads already running are left to finish and
    // still count against maxRunning.
    queued_.clear();
    failed_.clear();
    clampCentre();
    update();
}

SlippyMap::Coordinate SlippyMap::center() const {
    return Tiles::coordinate({centre_.x() / tileSize, centre_.y() / tileSize}, zoom_);
}

// Keeps the centre valid after each move: x wraps around the world, y stops where the view's edge
// meets the top or bottom of the world.
void SlippyMap::clampCentre() {
    const double world = worldSize();
    const double half = height() / 2.0;
    const double x = wrapped(centre_.x(), world);
    // std::clamp needs its lower bound not above the upper, which holds only while the world is
    // taller than the view. A smaller world is centred instead: at zoom 0 in a view 600 px high, y
    // is 128.
    const double y = world > height() ? std::clamp(centre_.y(), half, world - half) : world / 2;
    centre_ = QPointF(x, y);
}

std::optional<SlippyMap::Coordinate> SlippyMap::coordinateAt(QPointF position) const {
    const double wx = centre_.x() + position.x() - width() / 2.0;
    const double wy = centre_.y() + position.y() - height() / 2.0;
    // Only y is checked, because the map repeats sideways but has nothing above or below it.
    if (wy < 0 || wy > worldSize()) {
        return std::nullopt;
    }
    return Tiles::coordinate({wx / tileSize, wy / tileSize}, zoom_);
}

QPointF SlippyMap::positionOf(Coordinate point) const {
    const auto world = Tiles::worldPoint(point.latitude, point.longitude, zoom_);
    const double size = worldSize();
    // Adding half a world before wrapping and taking it off afterwards gives the shorter way
    // round. At zoom 3, with the centre at x 2000 and the point at x 50, the difference of -1950
    // becomes 98, so the point is drawn 98 px right of the middle and not far off to the left.
    double dx = wrapped(world.x * tileSize - centre_.x() + size / 2, size) - size / 2;
    return {width() / 2.0 + dx, height() / 2.0 + world.y * tileSize - centre_.y()};
}

void SlippyMap::setMarker(std::optional<Coordinate> point) {
    marker_ = point;
    update();
}

// Called for each missing tile on every repaint, so it must ignore keys already queued or running.
// Skipping failed keys also prevents an endless loop: a failure triggers a repaint, which would
// ask for the same tile again.
void SlippyMap::request(const ostrakel::TileKey& key) {
    if (!overlay_ || !tilesShown_ || running_.contains(key) || failed_.contains(key) ||
        std::find(queued_.begin(), queued_.end(), key) != queued_.end()) {
        return;
    }
    queued_.push_back(key);
}

// Moves keys from the queue to running_ until maxRunning are under way. paintEvent calls it after
// collecting the tiles in view, and arrived() calls it whenever a slot becomes free.
void SlippyMap::startLoads() {
    while (running_.size() < maxRunning && !queued_.empty()) {
        const auto key = queued_.front();
        queued_.pop_front();
        running_.insert(key);
        QPointer<SlippyMap> self(this);
        // The overlay answers from its own thread; the image is decoded there and handed to
        // the main thread, where it is dropped when the map is gone by then.
        overlay_->loadTile(ostrakel::TilePath{key.x, key.y, key.z, 1},
                           [self, key](std::optional<std::string> bytes, std::exception_ptr) {
                               QImage image;
                               // Missing bytes and bytes that don't decode as PNG both leave the
                               // image null, which arrived() takes as a failure. The exception
                               // itself is not looked at.
                               if (bytes) {
                                   image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                                      static_cast<int>(bytes->size()), "PNG");
                               }
                               auto* app = QCoreApplication::instance();
                               // Without an application object there is no main thread queue left
                               // to post to, so the answer is dropped.
                               if (app == nullptr) {
                                   return;
                               }
                               // The application is the context object, not the map, because the
                               // map may already be destroyed when this runs. The QPointer is
                               // tested inside the posted call, on the thread that destroys
                               // widgets.
                               QMetaObject::invokeMethod(
                                   app,
                                   [self, key, image] {
                                       if (self) {
                                           self->arrived(key, image);
                                       }
                                   },
                                   Qt::QueuedConnection);
                           });
    }
}

void SlippyMap::arrived(const ostrakel::TileKey& key, const QImage& image) {
    // The key leaves running_ whatever the outcome. Otherwise its slot would stay taken and
    // startLoads() below could not use it.
    running_.erase(key);
    if (image.isNull()) {
        failed_.insert(key);
    } else {
        if (images_.size() >= maxImages) {
            // Tiles of other zooms go first, since the current view can't use them. If the current
            // zoom alone fills the store, everything is dropped, and the repaint asks again for
            // the tiles in view.
            std::erase_if(images_, [this](const auto& entry) { return entry.first.z != zoom_; });
            if (images_.size() >= maxImages) {
                images_.clear();
            }
        }
        images_.insert_or_assign(key, image);
    }
    update();
    // Emitted for a failed tile as well, so it means that a load was answered, not that a new
    // image is there.
    emit tileArrived();
    startLoads();
}

void SlippyMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xe8, 0xe6, 0xe1));
    // The world is n tiles wide and high at this zoom. Rows are limited to 0 to n - 1 below, while
    // columns may run past both ends because the world repeats sideways.
    const std::int64_t n = std::int64_t{1} << zoom_;
    const double left = centre_.x() - width() / 2.0;
    const double top = centre_.y() - height() / 2.0;
    // The view may reach a world's width past either edge, never more.
    const auto column = [n](double pixels) {
        return ostrakel::clampedInt64(std::floor(pixels / tileSize), -n - 1, 2 * n + 1, 0);
    };
    const auto firstX = column(left);
    const auto lastX = column(left + width());
    const auto firstY = std::max<std::int64_t>(0, column(top));
    const auto lastY = std::min<std::int64_t>(n - 1, column(top + height()));
    painter.setPen(QColor(0xd4, 0xd1, 0xca));
    // Only tiles still in view wait for a load: the loop below asks for them again.
    queued_.clear();
    for (std::int64_t ty = firstY; ty <= lastY; ++ty) {
        for (std::int64_t tx = firstX; tx <= lastX; ++tx) {
            // The key uses the wrapped column but the position uses the unwrapped one, so repeated
            // copies of the world share one image. At zoom 3, column -1 shows tile 7 just left of
            // column 0.
            const ostrakel::TileKey key{zoom_, wrappedColumn(tx, n), ty};
            const QPointF at(static_cast<double>(tx * tileSize) - left,
                             static_cast<double>(ty * tileSize) - top);
            const auto found = images_.find(key);
            if (found != images_.end()) {
                painter.drawImage(QRectF(at, QSizeF(tileSize, tileSize)), found->second);
            } else {
                // An empty cell holds the place of a tile that is waiting or has failed.
                painter.drawRect(QRectF(at, QSizeF(tileSize, tileSize)));
                request(key);
            }
        }
    }
    // Loads start only after the whole view has been walked, so the queue holds just what this
    // repaint found missing.
    startLoads();
    // request() queues nothing while tiles are hidden. The fill covers any tiles the loop above
    // drew from memory.
    if (!tilesShown_) {
        // The backdrop: a faint graticule so that panning shows movement without any tile.
        painter.fillRect(rect(), QColor(0xe4, 0xec, 0xf2));
        painter.setPen(QColor(0xcf, 0xdb, 0xe5));
        for (std::int64_t ty = firstY; ty <= lastY; ++ty) {
            for (std::int64_t tx = firstX; tx <= lastX; ++tx) {
                painter.drawRect(QRectF(QPointF(static_cast<double>(tx * tileSize) - left,
                                                static_cast<double>(ty * tileSize) - top),
                                        QSizeF(tileSize, tileSize)));
            }
        }
    }
    if (circle_) {
        const auto& [at, radiusM] = *circle_;
        const QPointF middle = positionOf(at);
        const double latitude = std::clamp(at.latitude, -Tiles::maxLatitude, Tiles::maxLatitude);
        // The radius is converted at the circle's own latitude. At 60 degrees and zoom 10 a pixel
        // is about 76 m, so 1000 m gives a radius of about 13 px. The lower limit on the next step
        // keeps the division away from 0.
        const double metresPerPixel = equatorMetresPerPixel *
                                      std::cos(latitude * std::numbers::pi / 180.0) /
                                      std::ldexp(1.0, zoom_);
        const double r = radiusM / std::max(metresPerPixel, 1e-9);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x1e, 0x64, 0xd2), 1));
        painter.setBrush(QColor(0x1e, 0x64, 0xd2, 20));
        painter.drawEllipse(middle, r, r);
    }
    // Pins go over the circle and under the marker, which therefore stays visible where they
    // overlap.
    paintPins(painter);
    if (marker_) {
        const QPointF tip = positionOf(*marker_);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pin;
        // The tip marks the coordinate and the head sits 22 px above it. The outline runs up the
        // left side, clockwise over the top of the head (the negative sweep) and back down the
        // right side.
        const QPointF head = tip - QPointF(0, 22);
        pin.moveTo(tip);
        pin.cubicTo(tip + QPointF(-4, -8), head + QPointF(-10, 4), head + QPointF(-10, 0));
        pin.arcTo(QRectF(head - QPointF(10, 10), QSizeF(20, 20)), 180, -180);
        pin.cubicTo(head + QPointF(10, 4), tip + QPointF(4, -8), tip);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
        painter.drawPath(pin);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(head, 4, 4);
    }
}

// The returned reference points into pinImages_ and lasts only until a later call clears that
// cache, so draw from it at once and don't keep it.
const QImage& SlippyMap::pinImage(const Pin& pin) const {
    // Packs everything that changes the look into one number: colour in the upper 32 bits, count
    // from bit 2, hollow in bit 1, star in bit 0. A starred pin with count 3 has 13 in the lower
    // half. The cap on the count keeps it out of the colour bits. A new visual property needs its
    // own bits here, or pins that differ in it would share a picture.
    const quint64 key = (quint64{pin.color.rgba()} << 32) ^
                        (static_cast<quint64>(std::min(pin.count, 99999)) << 2) ^
                        (pin.star ? 1u : 0u) ^ (pin.hollow ? 2u : 0u);
    const auto found = pinImages_.find(key);
    if (found != pinImages_.end()) {
        return found->second;
    }
    const qreal ratio = devicePixelRatioF();
    // The pin's centre sits at (12, 20) of a 60 × 32 picture, room for the badge on the right.
    QImage image(QSize(60, 32) * ratio, QImage::Format_ARGB32_Premultiplied);
    // The painter works in logical units from here on: at a ratio of 2 the image has 120 × 64
    // pixels but is still drawn on as 60 × 32.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF at(12, 20);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(pin.hollow ? QBrush(Qt::white) : QBrush(pin.color));
    painter.drawEllipse(at, 8, 8);
    // Hollow takes precedence over star, so a pin with both set shows the ring and no star.
    if (pin.hollow) {
        painter.setPen(QPen(pin.color, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 5, 5);
    } else if (pin.star) {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, alternating between the outer and inner radius and
            // starting straight up, make a five-pointed star.
            const double r = i % 2 == 0 ? 5.5 : 2.4;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF p = at + QPointF(r * std::cos(a), r * std::sin(a));
            if (i == 0) {
                star.moveTo(p);
            } else {
                star.lineTo(p);
            }
        }
        star.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(star);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, 2.5, 2.5);
    }
    if (pin.count > 0) {
        QFont badgeFont = font();
        badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.75);
        badgeFont.setBold(true);
        painter.setFont(badgeFont);
        const QString number = QString::number(pin.count);
        const QRectF box(at + QPointF(4, -18),
                         QSizeF(painter.fontMetrics().horizontalAdvance(number) + 8, 13));
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(pin.hollow ? QColor(0x8e, 0x44, 0xad) : QColor(0xd3, 0x2f, 0x2f));
        painter.drawRoundedRect(box, 6.5, 6.5);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, number);
    }
    // Painting has to end before the image is moved into the cache, because the painter still
    // refers to it.
    painter.end();
    // Bounds the cache. Clearing comes before the insertion, so the picture about to be returned
    // is not lost.
    if (pinImages_.size() > 256) {
        pinImages_.clear();
    }
    return pinImages_.emplace(key, std::move(image)).first->second;
}

void SlippyMap::paintPins(QPainter& painter) const {
    if (pins_.empty()) {
        return;
    }
    // The margin keeps pins whose centre is just outside the view but whose edge still reaches
    // into it.
    const QRectF view = QRectF(rect()).adjusted(-20, -20, 20, 20);
    for (const auto& pin : pins_) {
        const QPointF at = positionOf(pin.at);
        if (view.contains(at)) {
            // The offset is the pin's centre within the picture and must match the point used in
            // pinImage(), or pins would be drawn beside their coordinates.
            painter.drawImage(at - QPointF(12, 20), pinImage(pin));
        }
    }
}

void SlippyMap::setPins(std::vector<Pin> pins) {
    // These pointers refer to elements of pins_, so pins_ must stay untouched until the comparison
    // is done. It is replaced only at the end.
    std::unordered_map<QString, const Pin*> before;
    before.reserve(pins_.size());
    for (const auto& pin : pins_) {
        before.emplace(pin.id, &pin);
    }
    int replaced = 0;
    std::unordered_set<QString> ids;
    ids.reserve(pins.size());
    for (const auto& pin : pins) {
        ids.insert(pin.id);
        const auto found = before.find(pin.id);
        if (found == before.end() || !(*found->second == pin)) {
            ++replaced;
        }
    }
    int removed = 0;
    for (const auto& pin : pins_) {
        removed += ids.contains(pin.id) ? 0 : 1;
    }
    // Both counts are stored before the early return, so they describe this call even when it
    // changes nothing. Going from pins a and b to an unchanged a and a new c gives one replaced
    // and one removed.
    pinsReplaced_ = replaced;
    pinsRemoved_ = removed;
    if (replaced == 0 && pinsRemoved_ == 0) {
        return;
    }
    pins_ = std::move(pins);
    update();
}

std::optional<QString> SlippyMap::pinAt(QPointF position) const {
    // Searched backwards because later pins are drawn on top. The 10 px reach is a little more
    // than the drawn disc of radius 8, and the badge does not count as part of the target.
    for (auto it = pins_.rbegin(); it != pins_.rend(); ++it) {
        const QPointF d = positionOf(it->at) - position;
        if (d.x() * d.x() + d.y() * d.y() <= 10.0 * 10.0) {
            return it->id;
        }
    }
    return std::nullopt;
}

void SlippyMap::setCircle(std::optional<Coordinate> centre, double radiusM) {
    // A missing centre, or a radius that is zero, negative, infinite or not a number, leaves this
    // empty, which removes the circle.
    std::optional<std::pair<Coordinate, double>> next;
    if (centre && radiusM > 0 && std::isfinite(radiusM)) {
        next = std::pair{*centre, radiusM};
    }
    // Two empty circles also count as the same, so repeated calls with unchanged values cause no
    // repaint.
    const bool same = next.has_value() == circle_.has_value() &&
                      (!next || (next->second == circle_->second &&
                                 next->first.latitude == circle_->first.latitude &&
                                 next->first.longitude == circle_->first.longitude));
    if (!same) {
        circle_ = next;
        update();
    }
}

void SlippyMap::setTilesShown(bool shown) {
    if (shown == tilesShown_) {
        return;
    }
    tilesShown_ = shown;
    // Clearing the failures gives those tiles another try when tiles are shown again. Loads
    // already running are not stopped, and their images are still kept.
    queued_.clear();
    failed_.clear();
    attribution_->setVisible(shown);
    update();
}

void SlippyMap::contextMenuEvent(QContextMenuEvent* event) {
    if (const auto point = coordinateAt(event->pos())) {
        emit pointMenuRequested(point->latitude, point->longitude, event->globalPos());
    }
    event->accept();
}

void SlippyMap::setFootRoom(int pixels) {
    // At most half the height can be reserved, measured at the time of this call.
    pixels = std::clamp(pixels, 0, std::max(0, height() / 2));
    if (pixels != footRoom_) {
        footRoom_ = pixels;
        placeAttribution();
    }
}

// Puts the label in the bottom right corner, above the foot room. It has to run again whenever the
// widget's size or the foot room changes.
void SlippyMap::placeAttribution() {
    attribution_->adjustSize();
    attribution_->move(width() - attribution_->width(),
                       height() - footRoom_ - attribution_->height());
    attribution_->raise();
}

void SlippyMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A region still in force is fitted anew to the new size. Otherwise the zoom stays, and only
    // the centre is checked, since its vertical limits depend on the height.
    if (region_) {
        fitRegion();
    } else {
        clampCentre();
    }
    placeAttribution();
}

void SlippyMap::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // pressAt_ doubles as the sign that a left press is under way: the move and release handlers
    // do nothing of their own without it.
    pressAt_ = event->position();
    lastDrag_ = event->position();
    dragged_ = false;
    setCursor(Qt::ClosedHandCursor);
}

void SlippyMap::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_) {
        return;
    }
    // The distance is horizontal plus vertical movement, so 3 px across and 1 px down is still a
    // click, while 3 and 2 starts a drag. Once started, a drag stays one even if the pointer
    // returns to where it began.
    if (!dragged_ && (event->position() - *pressAt_).manhattanLength() > clickSlopPx) {
        dragged_ = true;
    }
    if (dragged_) {
        // The centre moves against the pointer so that the map follows it. lastDrag_ still holds
        // the press position at the first step, so the few pixels moved before the drag began are
        // made up.
        centre_ -= event->position() - lastDrag_;
        lastDrag_ = event->position();
        region_.reset();
        clampCentre();
        update();
    }
}

void SlippyMap::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressAt_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Read before the state is reset below, which would make every release look like a click.
    const bool click = !dragged_;
    pressAt_.reset();
    dragged_ = false;
    setCursor(Qt::OpenHandCursor);
    if (!click) {
        emit moved();
        return;
    }
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (const auto point = coordinateAt(event->position())) {
            emit pointMenuRequested(point->latitude, point->longitude,
                                    event->globalPosition().toPoint());
        }
        return;
    }
    // Pins are tried before the bare map, so a click gives either pinClicked or clicked, not both.
    if (const auto pin = pinAt(event->position())) {
        emit pinClicked(*pin);
        return;
    }
    if (const auto point = coordinateAt(event->position())) {
        emit clicked(point->latitude, point->longitude);
    }
}

void SlippyMap::wheelEvent(QWheelEvent* event) {
    // One usual wheel notch is 120, so 240 gives two zoom levels. A smaller delta divides to 0 and
    // the event is left to the parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    const int target = std::clamp(zoom_ + steps, 0, static_cast<int>(Tiles::maxZoom));
    if (target == zoom_) {
        // Accepted even at the zoom limit, so that a scrolling parent does not start to move when
        // the map can zoom no further.
        event->accept();
        return;
    }
    // The point under the pointer stays under it.
    const QPointF offset = event->position() - QPointF(width() / 2.0, height() / 2.0);
    const QPointF under = centre_ + offset;
    // Taken before setZoom(), which changes zoom_ and would make the factor 1.
    const double factor = std::ldexp(1.0, target - zoom_);
    setZoom(target);
    // Replaces the centre setZoom() worked out, which keeps the middle fixed and not the pointer.
    // With the centre at 1000, the pointer 100 px to the right and a factor of 2, the new centre
    // is 1100 * 2 - 100 = 2100, and the place now at 2200 is again 100 px to the right. Near the
    // top or bottom of the world the clamp below may still shift it.
    centre_ = under * factor - offset;
    clampCentre();
    update();
    event->accept();
    emit moved();
}

} // namespace trevanor
