// A map picture's view: fitted photo, zoom, shift and clicks in image pixels.
#include "trevanor/widgets/photo_canvas.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

/// A press that moves less than this is a click, not a drag (points).
constexpr double dragStart = 10;
// One wheel event or key press multiplies or divides the zoom by this, so a step in and a step out
// cancel unless a limit cut one short. From 1, ten steps in give about 9.31 and the eleventh is
// cut to the limit of 10.
constexpr double zoomStep = 1.25;

} // namespace

PhotoCanvas::PhotoCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("photoCanvas"));
    setMinimumHeight(380);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Key presses reach keyPressEvent only while the canvas has the focus, which this policy lets
    // it take by a click as well as by Tab.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QString::fromStdString(ostrakel::VizuPhotoPlan::Text::text("TITLE")));
    setToolTip(QString::fromStdString(ostrakel::VizuPhotoPlan::Text::text("CANVAS_ZOOM")));
}

void PhotoCanvas::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PhotoCanvas::setDraw(Draw draw) {
    draw_ = std::move(draw);
    update();
}

void PhotoCanvas::setZoom(double zoom) {
    // The wheel and the keys change the zoom through here too, so this clamp alone keeps it from
    // 1, the whole photo, up to maxZoom. The pan stays as it is, so the photo grows about its own
    // centre and not about the pointer.
    zoom_ = std::clamp(zoom, 1.0, maxZoom);
    update();
}

void PhotoCanvas::setPan(QPointF pan) {
    pan_ = pan;
    update();
}

double PhotoCanvas::fit() const {
    if (image_.isNull()) {
        return 1;
    }
    // The smaller ratio lets the whole photo in: a 1600 by 1900 photo in a 640 by 380 box gives
    // 0.4 and 0.2, so 0.2 is used.
    return std::min(width() / static_cast<double>(image_.width()),
                    height() / static_cast<double>(image_.height()));
}

QPointF PhotoCanvas::toBox(ostrakel::VizuPhotoPlan::Px p) const {
    // The photo's centre lands on the box's centre, shifted by the pan. With a 1280 by 760 photo
    // in a 640 by 380 box, zoom 2 and no pan, the scale is 0.5 * 2 = 1 and pixel (0, 0) falls at
    // (-320, -190), outside the box.
    const double f = fit() * zoom_;
    return {width() / 2.0 + (p.x - image_.width() / 2.0) * f + pan_.x(),
            height() / 2.0 + (p.y - image_.height() / 2.0) * f + pan_.y()};
}

ostrakel::VizuPhotoPlan::Px PhotoCanvas::toPixel(QPointF box) const {
    const double f = fit() * zoom_;
    // The inverse of toBox: the pan is in box points, so it comes off before the division by the
    // scale.
    return {(box.x() - width() / 2.0 - pan_.x()) / f + image_.width() / 2.0,
            (box.y() - height() / 2.0 - pan_.y()) / f + image_.height() / 2.0};
}

void PhotoCanvas::dot(QPainter& painter, QPointF p, const QColor& color, double radius) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(p, radius + 2, radius + 2);
    painter.setBrush(color);
    painter.drawEllipse(p, radius, radius);
}

void PhotoCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor band = palette().color(QPalette::WindowText);
    band.setAlphaF(0.12f);
    painter.fillRect(rect(), band);
    if (image_.isNull()) {
        return;
    }
    painter.setClipRect(rect());
    const QPointF topLeft = toBox({0, 0});
    const double f = fit() * zoom_;
    painter.drawImage(QRectF(topLeft, QSizeF(image_.width() * f, image_.height() * f)), image_);
    if (draw_) {
        draw_(painter, [this](ostrakel::VizuPhotoPlan::Px p) { return toBox(p); });
    }
}

void PhotoCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressAt_ = event->position();
    panAtPress_ = pan_;
}

void PhotoCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        return;
    }
    const QPointF moved = event->position() - pressAt_;
    // Once a drag has begun it stays one, even if the pointer comes back to where it was pressed,
    // so the release is not taken for a click.
    if (!dragging_ && std::hypot(moved.x(), moved.y()) >= dragStart) {
        dragging_ = true;
    }
    if (dragging_) {
        // Counted from the pan at the press and not from the last move, so no event adds to an
        // earlier one's shift.
        pan_ = panAtPress_ + moved;
        update();
    }
}

void PhotoCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    if (dragging_ || image_.isNull()) {
        dragging_ = false;
        return;
    }
    const auto p = toPixel(event->position());
    // A click on the band around the photo reports nothing. Both edges count as inside, so a
    // reported coordinate can equal the image's width or height.
    if (p.x >= 0 && p.x <= image_.width() && p.y >= 0 && p.y <= image_.height()) {
        emit tapped(p);
    }
}

void PhotoCanvas::wheelEvent(QWheelEvent* event) {
    // The plain wheel scrolls the page; only Ctrl+wheel zooms.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        // Only the sign of the turn counts, so an event is one step however large its delta.
        setZoom(delta > 0 ? zoom_ * zoomStep : zoom_ / zoomStep);
    }
    event->accept();
}

void PhotoCanvas::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(zoom_ * zoomStep);
        return;
    case Qt::Key_Minus:
        setZoom(zoom_ / zoomStep);
        return;
    case Qt::Key_0:
        pan_ = {0, 0};
        setZoom(1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace trevanor
