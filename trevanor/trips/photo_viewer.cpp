// The sheet that shows one private photo large, with its caption, details and delete.
#include "trevanor/trips/photo_viewer.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/photo_picture.hpp"
#include "trevanor/trips/photo_thumb.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTextBlock>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;

namespace {

/// The picture scaled to fit its box, centred.
class FitPicture : public QWidget {
public:
    // Builds the dialog that shows one photo large, from a few local widgets such as this one,
    // which draws the picture. The PhotoViewer constructor lays out the rows from its copy of the
    // record and starts the decode when the file is here. buildPicture() stacks the picture, a
    // busy bar and a not-downloaded note, and the loaded signal brings the picture to the front. A
    // typed caption reaches the book through submitCaption(), called by Return in the field or by
    // closeStoring(), while deletePhoto() closes without storing it.
    explicit FitPicture(QWidget* parent) : QWidget(parent) {
        setObjectName("photo-picture");
        setMinimumHeight(200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Nothing is drawn until setImage() has supplied a picture.
        if (image_.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole picture stays visible: 2560 × 1920 in a 600 × 300 box becomes 400 × 300, with
        // 100 free on each side. The widget's size needs this->, as the local variable has the
        // same name.
        const QSizeF size = QSizeF(image_.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size),
            image_);
    }

private:
    QImage image_;
};

/// A caption that grows from one to four lines; Return stores it, Shift+Return breaks the line.
class CaptionEdit : public QPlainTextEdit {
public:
    explicit CaptionEdit(std::function<void()> submit, QWidget* parent)
        : QPlainTextEdit(parent), submit_(std::move(submit)) {
        setObjectName("photo-caption");
        // Tab moves on to the next control and is not typed into the caption.
        setTabChangesFocus(true);
        // Typing can add or remove lines, so each text change measures the height again.
        connect(this, &QPlainTextEdit::textChanged, this, &CaptionEdit::fit);
        fit();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Key_Enter is the keypad's key. Returning without the base class keeps the line break out
        // of the text, and the event stays accepted, so it does not travel on to the dialog and
        // close it.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & Qt::ShiftModifier)) {
            submit_();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QPlainTextEdit::resizeEvent(event);
        // A new width can wrap the text differently and so change the number of lines.
        fit();
    }

private:
    // Sets the height from the lines as wrapped on screen, not from the line breaks typed, so one
    // long paragraph can fill several lines.
    void fit() {
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            // A block that is not laid out yet reports no lines and is counted as one.
            lines += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
        }
        lines = std::clamp(lines, 1, 4);
        // With a line spacing of 16, a document margin of 4 and a frame of 1, three lines need 48
        // + 8 + 2 + 2 = 60. Beyond four lines the height stays and the text scrolls.
        const int height = fontMetrics().lineSpacing() * lines +
                           static_cast<int>(document()->documentMargin() * 2) + frameWidth() * 2 +
                           2;
        // setFixedHeight() causes a resize, which calls fit() again; the comparison ends that
        // circle once the height is right.
        if (height != this->height()) {
            setFixedHeight(height);
        }
    }

    std::function<void()> submit_;
};

QLabel* detail(const QString& words, const char* name, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setObjectName(QString::fromLatin1(name));
    TextStyles::caption(label);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

/// A painted glyph beside a text, in the secondary colour.
class GlyphLabel : public QWidget {
public:
    using Paint = void (*)(QPainter&, const QRectF&, const QColor&);
    GlyphLabel(Paint paint, const QString& words, int glyph, bool caption, QWidget* parent)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* icon = new QLabel(this);
        // The pixmap has twice the pixels in each direction but is drawn in logical units, which
        // keeps it sharp on dense screens. A glyph of 12 is painted in a 12 × 12 box onto 24 × 24
        // pixels.
        QPixmap pixmap(glyph * 2, glyph * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRectF(0, 0, glyph, glyph), palette().color(QPalette::PlaceholderText));
        // Painting has to end before the pixmap is handed to the label.
        painter.end();
        icon->setPixmap(pixmap);
        row->addWidget(icon);
        auto* label = new QLabel(words, this);
        label->setWordWrap(true);
        if (caption) {
            TextStyles::caption(label);
        }
        label->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(label, 1);
    }
};

} // namespace

PhotoViewer::PhotoViewer(TripUI& ui, ostrakel::PhotoRecord record, QWidget* parent)
    : QDialog(parent), ui_(ui), record_(std::move(record)),
      picture_(new PhotoPicture(ui.pool(), this)) {
    setObjectName("photo-viewer");
    setWindowTitle(q(text(TripText::photos)));
    setMinimumSize(560, 480);
    resize(640, 560);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);

    // Must come before the loaded handler can run, because that handler uses the pictureBox_ made
    // here. The stretch of 1 gives the picture the spare height.
    column->addWidget(buildPicture(), 1);

    caption_ = new CaptionEdit([this] { submitCaption(); }, this);
    caption_->setPlaceholderText(q(text(TripText::photoCaption)));
    caption_->setAccessibleName(q(text(TripText::photoCaption)));
    caption_->setPlainText(q(record_.caption));
    column->addWidget(caption_);

    detailRow_ = new QWidget(this);
    detailRow_->setObjectName("photo-details");
    auto* details = new QHBoxLayout(detailRow_);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(8);
    // The capture time is optional, and without it the row simply starts with the size. It counts
    // milliseconds since the epoch.
    if (record_.takenAt) {
        const QDateTime taken = QDateTime::fromMSecsSinceEpoch(*record_.takenAt);
        const QString when = DateForms::dateTime(taken);
        details->addWidget(
            detail(q(text(TripText::photoTaken, when.toStdString())), "photo-taken", detailRow_));
    }
    // SI units count in thousands: 4032 by 3024 pixels and 2,500,000 bytes read "4032×3024 · 2.5
    // MB" in an English locale.
    details->addWidget(
        detail(QString::number(record_.width) + QStringLiteral("×") +
                   QString::number(record_.height) + QStringLiteral(" · ") +
                   QLocale().formattedDataSize(record_.bytes, 1, QLocale::DataSizeSIFormat),
               "photo-size", detailRow_));
    if (record_.original) {
        details->addWidget(
            detail(q(text(TripText::photoKeepOriginal)), "photo-original", detailRow_));
    }
    // Both coordinates are needed. The test is for presence, not value, so a latitude of 0 still
    // counts.
    if (record_.latitude && record_.longitude) {
        details->addWidget(detail(q(ostrakel::Geo::format(*record_.latitude, *record_.longitude)),
                                  "photo-place", detailRow_));
    }
    details->addStretch(1);
    column->addWidget(detailRow_);

    // The same condition as the thumbnail's badge, decided once on opening. Otherwise onlyHere_
    // stays null, which is what onlyHereShown() reports.
    if (!ui_.book().syncs(record_) && ui_.signedIn()) {
        onlyHere_ =
            new GlyphLabel(paintPhoneGlyph, q(text(TripText::photoOnlyHere)), 12, true, this);
        onlyHere_->setObjectName("photo-only-here");
        column->addWidget(onlyHere_);
    }

    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(q(text(TripText::photoDelete)), this);
    remove->setObjectName("photo-delete");
    // Keeps the delete button from becoming the dialog's default when it takes the focus.
    remove->setAutoDefault(false);
    remove->setStyleSheet(QStringLiteral("color: #d03030;"));
    connect(remove, &QPushButton::clicked, this, &PhotoViewer::askDelete);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* close = new QPushButton(q(text(ostrakel::TextId{1078})), this);
    close->setObjectName("photo-close");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &PhotoViewer::closeStoring);
    buttons->addWidget(close);
    column->addLayout(buttons);

    connect(picture_, &PhotoPicture::loaded, this, [this](const QImage& image) {
        image_ = image;
        if (!image_.isNull()) {
            // Both casts rest on buildPicture(): pictureBox_ is a FitPicture and its parent's
            // layout is a QStackedLayout. Wrapping the picture in another widget would break them.
            static_cast<FitPicture*>(pictureBox_)->setImage(image_);
            static_cast<QStackedLayout*>(pictureBox_->parentWidget()->layout())
                ->setCurrentWidget(pictureBox_);
        }
    });
    const auto path = ui_.book().url(record_);
    if (ui_.book().hasFile(record_) && path) {
        // Started last, after the handler is connected, with the longer side limited to 2560
        // pixels.
        picture_->load(*path, maxPixel);
    }
}

// Creates the three pages, of which the stack shows one at a time, and returns their holder for
// the caller to place.
QWidget* PhotoViewer::buildPicture() {
    auto* holder = new QWidget(this);
    auto* stack = new QStackedLayout(holder);
    pictureBox_ = new FitPicture(holder);
    auto* waiting = new QWidget(holder);
    waiting->setMinimumHeight(200);
    auto* waitingColumn = new QVBoxLayout(waiting);
    auto* bar = new QProgressBar(waiting);
    // An empty range turns the bar into a busy indicator, as the decode reports no progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    waitingColumn->addStretch(1);
    waitingColumn->addWidget(bar, 0, Qt::AlignCenter);
    waitingColumn->addStretch(1);
    progress_ = waiting;
    progress_->setObjectName("photo-loading");
    auto* missing = new QWidget(holder);
    missing->setMinimumHeight(200);
    auto* missingColumn = new QVBoxLayout(missing);
    missingColumn->addStretch(1);
    missingColumn->addWidget(new GlyphLabel(paintNotDownloadedGlyph,
                                            q(text(TripText::photoNotDownloaded)), 18, false,
                                            missing),
                             0, Qt::AlignCenter);
    missingColumn->addStretch(1);
    missing_ = missing;
    missing_->setObjectName("photo-not-downloaded");
    stack->addWidget(pictureBox_);
    stack->addWidget(progress_);
    stack->addWidget(missing_);
    // The first page depends on whether the file is here now. The picture page is not chosen until
    // an image has arrived.
    stack->setCurrentWidget(ui_.book().hasFile(record_) ? progress_ : missing_);
    return holder;
}

QString PhotoViewer::caption() const {
    return caption_->toPlainText();
}

void PhotoViewer::setCaption(const QString& caption) {
    // Changes only the field; the book learns of it at the next submitCaption().
    caption_->setPlainText(caption);
}

void PhotoViewer::submitCaption() {
    const std::string typed = caption().toStdString();
    // An untouched caption causes no write to the book. A cleared field differs from a caption
    // that had text and is stored as empty.
    if (typed != record_.caption) {
        ui_.book().setCaption(record_, typed);
    }
}

void PhotoViewer::closeStoring() {
    // The caption is stored before accept() closes the sheet.
    submitCaption();
    accept();
}

void PhotoViewer::askDelete() {
    // One question at a time. confirm_ is a QPointer, so it turns null by itself when the closed
    // box is deleted, and the question can be asked again.
    if (confirm_) {
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName("photo-delete-confirm");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(q(text(TripText::photoDeleteConfirm)));
    box->setText(q(text(TripText::photoDeleteConfirm)));
    auto* remove = box->addButton(q(text(TripText::photoDelete)), QMessageBox::DestructiveRole);
    remove->setObjectName("photo-delete-yes");
    auto* cancel = box->addButton(q(text(ostrakel::TextId{579})), QMessageBox::RejectRole);
    cancel->setObjectName("photo-delete-no");
    // Return on the open question cancels instead of deleting.
    box->setDefaultButton(cancel);
    connect(remove, &QPushButton::clicked, this, &PhotoViewer::deletePhoto);
    confirm_ = box;
    // open() returns at once, so the answer arrives through the button's clicked signal and not as
    // a result here.
    box->open();
}

void PhotoViewer::deletePhoto() {
    ui_.book().deletePhoto(record_);
    // The photo can also be deleted without a question having been asked, in which case there is
    // no box to close.
    if (confirm_) {
        confirm_->close();
    }
    // Plain accept() and not closeStoring(), so no caption is written for the photo just deleted.
    accept();
}

QStringList PhotoViewer::details() const {
    QStringList out;
    // Children are found in the order they were created, so the constructor has to create the
    // labels in the order they are shown. Each label must also stay a direct child of the row.
    for (auto* label : detailRow_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        out << label->text();
    }
    return out;
}

bool PhotoViewer::onlyHereShown() const {
    return onlyHere_ != nullptr;
}

void PhotoViewer::keyPressEvent(QKeyEvent* event) {
    // Return is the close button's, which stores the caption; Escape closes without storing.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !caption_->hasFocus()) {
        closeStoring();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace trevanor
