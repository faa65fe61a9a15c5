// The atlas image viewer.
#include "trevanor/atlas/vizu_atlas_zoomer.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/util/numeric.hpp"

#include <QGestureEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace trevanor {

namespace {

// Lets one image be enlarged and moved by touch, mouse, wheel or buttons. The viewer widget turns
// input events into calls on the zoomer, and pinch and drag hand a new transform to setZoom, which
// clamps it, stores it, refreshes the controls and asks for a repaint. Two transforms are kept:
// zoom_ is the one painted, and base_ is the one a running gesture is measured from. Gesture steps
// change zoom_ alone, so a run of pinch or drag calls has to be closed by endPinch or endDrag,
// which commits the result to base_.
constexpr double zoomInFactor = 1.5;
// As the reciprocal of the zoom-in step, one press out undoes one press in while no limit cuts in:
// 1 to 1.5 and back to 1.
constexpr double zoomOutFactor = 0.6666666666666666; // the double nearest 2/3
constexpr double doubleClickFactor = 2.5;
constexpr int dragThreshold = 10;
// One wheel notch zooms like a small pinch.
constexpr double wheelNotchFactor = 1.25;

// Rounds to whole pixels and bounds the result to 0 through 1048576, so an extreme ratio cannot
// ask for an absurd height.
int zoomPixels(double value) {
    return ostrakel::clampedInt(std::round(value), 0, 1 << 20, 0);
}

} // namespace

/// The image area: draws the transformed image and turns pointer input into gestures.
class VizuAtlasViewer : public QWidget {
public:
    explicit VizuAtlasViewer(VizuAtlasZoomer& zoomer, QWidget* parent)
        : QWidget(parent), zoomer_(zoomer) {
        setObjectName(QStringLiteral("atlas-viewer"));
        setAttribute(Qt::WA_AcceptTouchEvents);
        // Without this grab Qt delivers no QEvent::Gesture for pinches, and the first branch of
        // event() would not run.
        grabGesture(Qt::PinchGesture);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setClipRect(rect());
        QColor tint = palette().color(QPalette::Text);
        tint.setAlphaF(0.08f);
        painter.fillRect(rect(), tint);
        const QImage& image = zoomer_.image();
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
            return;
        }
        // The image is fitted by its own ratio, then scaled about the viewer's centre and shifted
        // by x and y in viewer pixels. A 1200 by 800 image in a 600 by 400 viewer at scale 2 and x
        // = 30 is drawn 1200 by 800 with its top left at (-270, -200).
        const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const auto z = zoomer_.zoom();
        const QSizeF shown = fitted * z.scale;
        const QPointF centre = QRectF(rect()).center() + QPointF(z.x, z.y);
        const QRectF target(centre - QPointF(shown.width() / 2, shown.height() / 2), shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        zoomer_.viewResized(QSizeF(size()));
    }

    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        zoomer_.viewResized(QSizeF(size()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            pressAt_ = event->position();
            pressed_ = true;
            dragging_ = false;
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!pressed_) {
            return;
        }
        const QPointF moved = event->position() - pressAt_;
        // The threshold counts only until the drag starts: a move of (6, 8) is 10 pixels and
        // starts it, (5, 8) does not. After that the pointer may come back close to the press
        // point and still move the image.
        if (!dragging_ && std::hypot(moved.x(), moved.y()) < dragThreshold) {
            return;
        }
        dragging_ = true;
        // The whole distance since the press is passed, not the last step, because drag() adds it
        // to the committed base_.
        zoomer_.drag(moved);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        if (dragging_) {
            zoomer_.endDrag();
        }
        pressed_ = false;
        dragging_ = false;
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // Clearing the press keeps movement before the second release from being taken as a
            // drag from the earlier press point.
            pressed_ = false;
            dragging_ = false;
            zoomer_.doubleClick();
        }
    }

    void wheelEvent(QWheelEvent* event) override {
        const int notches = event->angleDelta().y();
        if (notches == 0) {
            event->ignore();
            return;
        }
        // Qt reports 120 units for a usual wheel notch, so 120 gives a factor of 1.25 and -120
        // gives 0.8. Each event is a complete pinch and is committed at once, so the next one
        // multiplies the new scale.
        zoomer_.pinch(std::pow(wheelNotchFactor, notches / 120.0));
        zoomer_.endPinch();
        event->accept();
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::Gesture) {
            auto* gestures = static_cast<QGestureEvent*>(event);
            if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
                // The total factor since the gesture began is what pinch() expects, as it
                // multiplies the unchanged base_.
                zoomer_.pinch(pinch->totalScaleFactor());
                if (pinch->state() == Qt::GestureFinished ||
                    pinch->state() == Qt::GestureCanceled) {
                    zoomer_.endPinch();
                }
                gestures->accept(pinch);
                return true;
            }
        }
        if (event->type() == QEvent::NativeGesture) {
            auto* native = static_cast<QNativeGestureEvent*>(event);
            switch (native->gestureType()) {
            case Qt::BeginNativeGesture:
                // The running product must restart at 1, or the previous gesture's zoom would be
                // applied again. Two later steps of 0.1 make it 1.1 and then 1.21.
                magnification_ = 1;
                return true;
            case Qt::ZoomNativeGesture:
                // Touchpads report each step's change; the pinch wants the product so far.
                magnification_ *= 1 + native->value();
                zoomer_.pinch(magnification_);
                return true;
            case Qt::EndNativeGesture:
                zoomer_.endPinch();
                magnification_ = 1;
                return true;
            case Qt::SmartZoomNativeGesture:
                zoomer_.doubleClick();
                return true;
            case Qt::PanNativeGesture:
            case Qt::RotateNativeGesture:
            case Qt::SwipeNativeGesture:
                break;
            }
        }
        return QWidget::event(event);
    }

private:
    VizuAtlasZoomer& zoomer_;
    QPointF pressAt_;
    bool pressed_ = false;
    bool dragging_ = false;
    double magnification_ = 1;
};

namespace {

/// Gives the viewer the full width and the height of the aspect ratio; when the column has
/// less room the viewer shrinks, keeping the ratio, at the leading edge.
class ViewerArea : public QWidget {
public:
    ViewerArea(double aspect, QWidget* viewer, QWidget* parent)
        : QWidget(parent), aspect_(aspect), viewer_(viewer) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Reparenting gives this area ownership of the viewer, which no layout manages;
        // resizeEvent places it by hand.
        viewer_->setParent(this);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return zoomPixels(width / aspect_); }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    QSize minimumSizeHint() const override { return {48, 36}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // At ratio 1.5 an area of 600 by 300 gives the viewer 450 by 300, leaving the rest empty
        // on the right. The floor of 1 below keeps the viewer from collapsing to zero size.
        const QSizeF fitted = QSizeF(aspect_, 1).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        viewer_->setGeometry(0, 0, std::max(1, zoomPixels(fitted.width())),
                             std::max(1, zoomPixels(fitted.height())));
    }

private:
    double aspect_;
    QWidget* viewer_;
};

} // namespace

VizuAtlasZoomer::VizuAtlasZoomer(ostrakel::VizuAtlasText tx, int width, int height, QString label,
                                 QWidget* parent)
    : QWidget(parent), tx_(std::move(tx)),
      aspect_(static_cast<double>(std::max(width, 1)) / (height < 2 ? 1.0 : height)) {
    setObjectName(QStringLiteral("atlas-zoomer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    viewer_ = new VizuAtlasViewer(*this, nullptr);
    viewer_->setAccessibleName(label);
    column->addWidget(new ViewerArea(aspect_, viewer_, this));

    caption_ = new AtlasCaption(q(tx_("LOAD_FAILED", "asset-not-allowed")), viewer_);
    caption_->setObjectName(QStringLiteral("atlas-viewer-failed"));
    caption_->setAlignment(Qt::AlignCenter);
    // The caption lies over the viewer, so mouse input has to pass through it to reach the gesture
    // handlers.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inset = new QVBoxLayout(viewer_);
    inset->setContentsMargins(16, 16, 16, 16);
    inset->addWidget(caption_); // full width, so it wraps only when the viewer is narrow

    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    const auto button = [this, row](const char* name, const char* icon, const QString& symbol,
                                    const std::string& help) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
        // A theme without this icon would leave a blank button, so the plain symbol stands in.
        if (themed.isNull()) {
            b->setText(symbol);
        } else {
            b->setIcon(themed);
        }
        b->setToolTip(q(help));
        b->setAccessibleName(q(help));
        row->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    zoomOut_ = button("atlas-zoom-out", "zoom-out", QStringLiteral("\u2212"), tx_("ZOOM_OUT"));
    connect(zoomOut_, &QPushButton::clicked, this, [this] { zoomBy(zoomOutFactor); });
    zoomIn_ = button("atlas-zoom-in", "zoom-in", QStringLiteral("+"), tx_("ZOOM_IN"));
    connect(zoomIn_, &QPushButton::clicked, this, [this] { zoomBy(zoomInFactor); });
    auto* fitButton = new QPushButton(q(tx_("ZOOM_FIT")), this);
    fitButton->setObjectName(QStringLiteral("atlas-zoom-fit"));
    connect(fitButton, &QPushButton::clicked, this, &VizuAtlasZoomer::fit);
    row->addWidget(fitButton, 0, Qt::AlignVCenter);
    level_ = new QLabel(this);
    level_->setObjectName(QStringLiteral("atlas-zoom-level"));
    QFont small = level_->font();
    small.setPointSizeF(small.pointSizeF() * 0.88);
    level_->setFont(small);
    level_->setForegroundRole(QPalette::PlaceholderText);
    // The widest level keeps the row from shifting as the digits change.
    level_->setMinimumWidth(level_->fontMetrics().horizontalAdvance(QStringLiteral("600%")));
    row->addWidget(level_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);

    // Both calls use the buttons, level label and caption, so they come after those are built.
    syncControls();
    syncCaption();
}

void VizuAtlasZoomer::setImage(QImage image) {
    image_ = std::move(image);
    syncCaption();
    viewer_->update();
}

void VizuAtlasZoomer::setMissing(bool missing) {
    missing_ = missing;
    syncCaption();
}

// The 1 % threshold applies only before the pinch begins; once begun, it can return smoothly
// through 1. The scale is computed from base_ each time: from 2, magnifications of 1.5 and then
// 1.6 give 3 and 3.2, not 4.8, before clamping.
void VizuAtlasZoomer::pinch(double magnification) {
    if (!pinching_ && std::isfinite(magnification) && std::abs(magnification - 1) < 0.01) {
        return;
    }
    pinching_ = true;
    setZoom(ostrakel::VizuAtlasZoom{base_.scale * magnification, base_.x, base_.y}, false);
}

void VizuAtlasZoomer::endPinch() {
    pinching_ = false;
    setZoom(zoom_, true);
}

void VizuAtlasZoomer::drag(QPointF translation) {
    // The committed scale is tested, so an image at fit stays centred.
    if (base_.scale <= 1) {
        return;
    }
    setZoom(
        ostrakel::VizuAtlasZoom{base_.scale, base_.x + translation.x(), base_.y + translation.y()},
        false);
}

void VizuAtlasZoomer::endDrag() {
    setZoom(zoom_, true);
}

// Anything enlarged goes back to fit; from fit the scale becomes 2.5, subject to the clamp.
void VizuAtlasZoomer::doubleClick() {
    if (zoom_.scale > 1) {
        fit();
        return;
    }
    setZoom(ostrakel::VizuAtlasZoom{zoom_.scale * doubleClickFactor, zoom_.x, zoom_.y}, true);
}

void VizuAtlasZoomer::zoomBy(double factor) {
    setZoom(ostrakel::VizuAtlasZoom{factor * zoom_.scale, zoom_.x, zoom_.y}, true);
}

// Sets both transforms directly, so a later gesture starts from fit as well.
void VizuAtlasZoomer::fit() {
    zoom_ = base_ = ostrakel::VizuAtlasZoom::fit();
    syncControls();
    viewer_->update();
    emit zoomChanged();
}

// Offsets allowed at the old size may be too large for the new one, so the current transform is
// clamped again and committed.
void VizuAtlasZoomer::viewResized(QSizeF size) {
    viewSize_ = size;
    setZoom(zoom_, true);
}

// The shared path for transforms other than fit(). Without commit, base_ keeps the gesture's
// starting point. The signal is emitted on each call, even when clamping leaves the value as it
// was.
void VizuAtlasZoomer::setZoom(ostrakel::VizuAtlasZoom zoom, bool commit) {
    zoom_ = zoom.clamped(viewSize_.width(), viewSize_.height());
    if (commit) {
        base_ = zoom_;
    }
    syncControls();
    viewer_->update();
    emit zoomChanged();
}

void VizuAtlasZoomer::syncControls() {
    zoomOut_->setEnabled(zoom_.scale > 1);
    zoomIn_->setEnabled(zoom_.scale < ostrakel::VizuAtlas::maxZoom);
    const double percent = ostrakel::roundHalfAway(zoom_.scale * 100);
    level_->setText(QString::number(ostrakel::clampedInt(percent, 0, 1000, 100)) +
                    QStringLiteral("%"));
}

void VizuAtlasZoomer::syncCaption() {
    // An image that is present wins over the missing flag, so the two setters may be called in
    // either order.
    caption_->setVisible(image_.isNull() && missing_);
}

} // namespace trevanor
