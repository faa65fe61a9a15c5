// One thumbnail of a private photo.
#include "trevanor/trips/photo_thumb.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/photo_picture.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace trevanor {

using Rebuild::q;

namespace {

// Draws one photo cell and the small glyphs used with it. Construction only reads the book's view
// of the photo through describe(); the first paintEvent() calls load(), which hands the file to
// the PhotoPicture. Its loaded signal later stores the image and asks for another paint. key()
// joins the photo's id with whether its file is here, and setRecord() compares it before and after
// a change to decide whether a drawn cell must load again.
constexpr qreal cornerRadius = 6;

QColor thumbSecondary(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

} // namespace

// All measures are fractions of the box's shorter side, so the glyph scales without distortion. In
// a 28 × 28 box the frame is 28 wide and 21.28 high with a stroke of 2; below a side of 16.8 the
// stroke stays at 1.2.
void paintPhotoGlyph(QPainter& painter, const QRectF& box, const QColor& colour) {
    const qreal side = std::min(box.width(), box.height());
    const QRectF frame(box.center().x() - side * 0.5, box.center().y() - side * 0.38, side,
                       side * 0.76);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, std::max<qreal>(1.2, side / 14)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, side / 10, side / 10);
    QPainterPath hills;
    hills.moveTo(frame.left() + side * 0.1, frame.bottom() - side * 0.1);
    hills.lineTo(frame.left() + side * 0.38, frame.top() + side * 0.34);
    hills.lineTo(frame.left() + side * 0.58, frame.bottom() - side * 0.26);
    hills.lineTo(frame.left() + side * 0.72, frame.top() + side * 0.44);
    hills.lineTo(frame.right() - side * 0.1, frame.bottom() - side * 0.1);
    painter.drawPath(hills);
    // The brush is set only now, so the frame and the hills stay outlines and just the small disc
    // is filled.
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(frame.right() - side * 0.24, frame.top() + side * 0.2), side / 14,
                        side / 14);
    painter.restore();
}

void paintNotDownloadedGlyph(QPainter& painter, const QRectF& box, const QColor& colour) {
    const qreal side = std::min(box.width(), box.height());
    const QPointF c = box.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(colour, std::max<qreal>(1.2, side / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath cloud;
    cloud.addEllipse(QPointF(c.x() - side * 0.2, c.y() - side * 0.02), side * 0.2, side * 0.17);
    cloud.addEllipse(QPointF(c.x() + side * 0.05, c.y() - side * 0.14), side * 0.24, side * 0.22);
    cloud.addEllipse(QPointF(c.x() + side * 0.28, c.y() + side * 0.02), side * 0.16, side * 0.14);
    painter.drawPath(cloud.simplified());
    // The arrow starts just under the box's centre and ends at 0.44 of the side below it, within
    // the half side available. For a side of 28 that is from 0.56 to 12.32 below the centre.
    const qreal top = c.y() + side * 0.02;
    const qreal bottom = c.y() + side * 0.44;
    // Three separate strokes meet at the arrow's tip, where the pen's round caps close the joint.
    painter.drawLine(QPointF(c.x(), top), QPointF(c.x(), bottom));
    painter.drawLine(QPointF(c.x() - side * 0.11, bottom - side * 0.11), QPointF(c.x(), bottom));
    painter.drawLine(QPointF(c.x() + side * 0.11, bottom - side * 0.11), QPointF(c.x(), bottom));
    painter.restore();
}

void paintPhoneGlyph(QPainter& painter, const QRectF& box, const QColor& colour) {
    // The height is limited by the width as well, which keeps the body, 0.6 of the height wide,
    // inside narrow boxes. An 8 × 12 box allows min(12, 13.6) = 12, so the body is 7.2 × 12.
    const qreal h = std::min(box.height(), box.width() * 1.7);
    const QRectF body(box.center().x() - h * 0.3, box.center().y() - h * 0.5, h * 0.6, h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, std::max<qreal>(1.0, h / 12)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, h * 0.12, h * 0.12);
    painter.drawLine(QPointF(body.center().x() - h * 0.08, body.bottom() - h * 0.12),
                     QPointF(body.center().x() + h * 0.08, body.bottom() - h * 0.12));
    painter.restore();
}

// The PhotoPicture is a child of the cell and goes away with it. No decode starts here.
PhotoThumb::PhotoThumb(TripUI& ui, ostrakel::PhotoRecord record, QWidget* parent)
    : QAbstractButton(parent), ui_(ui), record_(std::move(record)),
      picture_(new PhotoPicture(ui.pool(), this)) {
    setObjectName("photo-thumb");
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(84, 84);
    // The layout may widen a cell, but its height stays at the 84 of sizeHint().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A null image is stored too, which brings back the placeholder after a failed decode.
    connect(picture_, &PhotoPicture::loaded, this, [this](const QImage& image) {
        image_ = image;
        update();
    });
    describe();
}

void PhotoThumb::setRecord(ostrakel::PhotoRecord record) {
    // The old key must be taken first, because both the new record and describe() change what
    // key() returns.
    const std::string before = key();
    record_ = std::move(record);
    describe();
    // A cell that was never drawn skips the load, since its first paint does it. A new caption
    // leaves the key alone and costs no decode.
    if (shown_ && key() != before) {
        load();
    }
    update();
}

bool PhotoThumb::loading() const {
    return picture_->loading();
}

std::string PhotoThumb::key() const {
    // A photo with id "ab" gives "ab1" with its file and "ab0" without it.
    return record_.id + (fileHere_ ? "1" : "0");
}

// Derives fileHere_, badge_ and the texts from record_, so it must run after each change of
// record_ and before key() is used.
void PhotoThumb::describe() {
    fileHere_ = ui_.book().hasFile(record_);
    // The badge needs a signed-in account; signed out, a photo that does not sync carries no mark.
    badge_ = !ui_.book().syncs(record_) && ui_.signedIn();
    setAccessibleName(record_.caption.empty() ? q(ostrakel::I18n::text(ostrakel::TripText::photos))
                                              : q(record_.caption));
    setToolTip(badge_ ? q(ostrakel::I18n::text(ostrakel::TripText::photoOnlyHere)) : QString());
}

void PhotoThumb::load() {
    // Recorded before the file is checked, so a missing file counts as handled and later paints do
    // not ask for it again.
    loadedKey_ = key();
    const auto path = ui_.book().url(record_);
    if (!fileHere_ || !path) {
        image_ = QImage();
        return;
    }
    picture_->load(*path, maxPixel);
}

QSize PhotoThumb::sizeHint() const {
    return {84, 84};
}

void PhotoThumb::paintEvent(QPaintEvent*) {
    // Decoding starts when the cell is first drawn, so only cells in view cost a decode.
    if (!shown_) {
        shown_ = true;
        load();
    } else if (loadedKey_ != key()) {
        load();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF cell = rect();
    QPainterPath clip;
    clip.addRoundedRect(cell, cornerRadius, cornerRadius);
    // The clip rounds the corners of the picture, the placeholder fill and the badge alike.
    painter.setClipPath(clip);
    const QColor dim = thumbSecondary(palette());
    if (!image_.isNull()) {
        // Filled and cropped to the cell, centred.
        const QSizeF scaled =
            QSizeF(image_.size()).scaled(cell.size(), Qt::KeepAspectRatioByExpanding);
        // A 300 × 200 image in an 84 × 84 cell is scaled to 126 × 84, and the clip cuts 21 from
        // the left and from the right.
        const QRectF target(cell.center().x() - scaled.width() / 2,
                            cell.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        painter.drawImage(target, image_);
    } else {
        QColor fill = dim;
        fill.setAlphaF(0.18f);
        painter.fillRect(cell, fill);
        const QRectF glyph(cell.center().x() - 14, cell.center().y() - 14, 28, 28);
        // With the file here but no image, the decode is still running or has failed; both show
        // the photo glyph.
        if (fileHere_) {
            paintPhotoGlyph(painter, glyph, dim);
        } else {
            paintNotDownloadedGlyph(painter, glyph, dim);
        }
    }
    if (badge_) {
        const qreal d = 18;
        // The badge's circle is 18 across and sits 3 from the right and lower edges. The insets
        // below leave an 8 × 12 box for the phone.
        const QRectF circle(cell.right() - 3 - d, cell.bottom() - 3 - d, d, d);
        painter.setPen(Qt::NoPen);
        QColor material = palette().color(QPalette::Window);
        material.setAlphaF(0.8f);
        painter.setBrush(material);
        painter.drawEllipse(circle);
        paintPhoneGlyph(painter, circle.adjusted(5, 3, -5, -3),
                        palette().color(QPalette::WindowText));
    }
    if (hasFocus()) {
        // The clip is lifted so that it cannot trim the focus ring. The ring is 2 wide and inset
        // by 1, so its outer edge lies on the cell's edge.
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    }
}

} // namespace trevanor
