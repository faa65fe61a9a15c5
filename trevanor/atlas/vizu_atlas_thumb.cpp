// Small previews of a catalogue scheme and of a shipped plan image.
#include "trevanor/atlas/vizu_atlas_thumb.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace trevanor {

namespace detail {

// Draws a small framed preview whose image comes from a stored loader function. Showing the widget
// queues the load, the load stores the image and asks for a repaint, and painting copes with the
// image being absent. The two thumb classes differ just in the loader they pass and in their
// object name; their loaders own copies of the scheme or file name and of the source, since they
// run long after construction.
VizuAtlasPreview::VizuAtlasPreview(std::function<QImage()> load, QWidget* parent)
    : QWidget(parent), load_(std::move(load)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VizuAtlasPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!image_.isNull()) {
        return;
    }
    // After the show, so a list of previews appears before its images are read.
    QTimer::singleShot(0, this, [this] {
        // The state may have changed since the timer was queued: the preview may be hidden again,
        // or an earlier queued load may have filled the image.
        if (!image_.isNull() || !isVisible()) {
            return;
        }
        // Runs on the interface thread, so a slow loader holds up the window for that time.
        image_ = load_();
        update();
    });
}

void VizuAtlasPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 6, 6);
    // Clips both the tint and the image, so the picture gets the rounded corners as well.
    painter.setClipPath(frame);
    QColor tint = palette().color(QPalette::Text);
    tint.setAlphaF(0.10f);
    painter.fillRect(rect(), tint);
    if (image_.isNull() || image_.width() <= 0 || image_.height() <= 0) {
        return;
    }
    // At the hinted 96 by 72, a 400 by 200 image becomes 96 by 48 and is centred with 12 pixels of
    // tint above and below.
    const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(rect()).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}

} // namespace detail

VizuAtlasThumb::VizuAtlasThumb(ostrakel::VizuAtlasScheme scheme, QWidget* parent)
    : VizuAtlasThumb(std::move(scheme), VizuAtlasImageSource::shipped(), parent) {}

VizuAtlasThumb::VizuAtlasThumb(ostrakel::VizuAtlasScheme scheme, VizuAtlasImageSource source,
                               QWidget* parent)
    : VizuAtlasPreview([scheme = std::move(scheme),
                        source = std::move(source)] { return source.schemeImage(scheme); },
                       parent) {
    setObjectName(QStringLiteral("atlas-thumb"));
}

VizuAtlasPlanThumb::VizuAtlasPlanThumb(std::string file, QWidget* parent)
    : VizuAtlasPlanThumb(std::move(file), VizuAtlasImageSource::shipped(), parent) {}

VizuAtlasPlanThumb::VizuAtlasPlanThumb(std::string file, VizuAtlasImageSource source,
                                       QWidget* parent)
    : VizuAtlasPreview(
          [file = std::move(file), source = std::move(source)] { return source.planImage(file); },
          parent) {
    setObjectName(QStringLiteral("atlas-plan-thumb"));
}

} // namespace trevanor
