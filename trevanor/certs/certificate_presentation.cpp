// The card presentation and its scan view.
#include "trevanor/certs/certificate_presentation.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/status_badge.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_scans.hpp"

#include "ostrakel/cert/cert_form.hpp"
#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/photos/exif_reader.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <chrono>

namespace trevanor {

namespace {

/// Display renders stop here: a large page at "its own size" would take hundreds of MB.
constexpr std::int64_t displaySide = 4096;

QImage imageOf(const ostrakel::ImageCodec::Picture& picture) {
    QImage image(static_cast<int>(picture.width), static_cast<int>(picture.height),
                 QImage::Format_RGB888);
    // Copied row by row because QImage pads each scan line to a multiple of four bytes while the
    // picture's rows are packed. At a width of 5 a row holds 15 bytes but the scan line takes 16,
    // so one copy of the whole block would shift each row further than the last.
    for (std::int64_t y = 0; y < picture.height; ++y) {
        std::memcpy(image.scanLine(static_cast<int>(y)), picture.rgb.data() + y * picture.width * 3,
                    static_cast<std::size_t>(picture.width * 3));
    }
    return image;
}

} // namespace

ScanView::ScanView(const std::filesystem::path& file, ostrakel::CertificateFileType type,
                   std::chrono::nanoseconds limit, QWidget* parent)
    : QWidget(parent), run_(workPool(), this) {
    setObjectName(QStringLiteral("cert.scanView"));
    setMinimumSize(640, 420);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("cert.scanView.busy"));
    // An empty range turns the bar into a moving busy indicator, since load reports no progress.
    bar->setRange(0, 0);
    bar->setMaximumWidth(160);
    layout->addWidget(bar, 0, Qt::AlignCenter);
    busy_ = bar;
    // The work captures copies of the file and type and not the widget, so reading and decoding on
    // the pool touch no member. Only the result callback uses the view.
    run_.start(
        std::chrono::milliseconds(0), limit,
        [file, type](const ostrakel::CancellationToken& token) { return load(file, type, token); },
        [this](QImage image) {
            // load reports failure as a null image; it is not stored, so paintEvent goes on
            // drawing nothing.
            if (!image.isNull()) {
                image_ = std::move(image);
                busy_->hide();
                update();
            }
        },
        [](const std::exception_ptr&) {});
}

ScanView::~ScanView() {
    // The result callback holds this and writes image_ and busy_, so the run is cancelled before
    // those members go.
    run_.cancel();
}

// Runs on the worker pool and so builds a QImage, not a QPixmap, and touches no widget. A file
// that cannot be read or decoded gives a null image.
QImage ScanView::load(const std::filesystem::path& file, ostrakel::CertificateFileType type,
                      const ostrakel::CancellationToken& token) {
    std::optional<std::string> bytes;
    try {
        bytes = ostrakel::AtomicFile::read(
            file, static_cast<std::uintmax_t>(ostrakel::CertificateFiles::maxBytes));
    } catch (const std::exception&) {
        return {};
    }
    if (!bytes) {
        return {};
    }
    // A PDF whose first page does not render falls through to the image decoder, so picture bytes
    // recorded as a PDF can still be shown.
    if (type == ostrakel::CertificateFileType::pdf) {
        if (const auto page = ostrakel::DocumentText::renderFirstPage(*bytes, displaySide, token)) {
            return imageOf(*page);
        }
    }
    try {
        const auto header = ostrakel::ImageCodec::readHeader(*bytes);
        auto picture = ostrakel::ImageCodec::decode(*bytes, displaySide, token);
        // The decoded pixels carry no orientation, so the turn is taken from the EXIF data in the
        // original bytes and applied after decoding. A file without EXIF or without that field
        // stays as decoded.
        if (!header.exif.empty()) {
            if (const auto turn = ostrakel::readExifFields(header.exif).orientation) {
                picture = ostrakel::ImageCodec::upright(std::move(picture), *turn);
            }
        }
        return imageOf(picture);
    } catch (const ostrakel::ImageError&) {
        return {};
    }
}

void ScanView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the whole scan into the view and centres it. A 3000 x 2000 scan in a 640 x 420 view
    // becomes 630 x 420, drawn 5 pixels from the left. Small scans are enlarged the same way.
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2,
                       fitted.width(), fitted.height());
    painter.drawImage(target, image_);
}

// Reads the card and the store once, while building: the labels and the badge are not refreshed if
// either changes while the dialog is open.
CertificatePresentation::CertificatePresentation(Store& store, ostrakel::DiverCertification card,
                                                 QWidget* parent)
    : QDialog(parent) {
    using Catalog::text;
    setObjectName(QStringLiteral("cert.presentation"));
    // Leaves room for the scan view's minimum: 640 plus the two margins of 16 makes 672.
    setMinimumWidth(700);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);

    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    auto* title = new QLabel(q(card.title()), this);
    title->setObjectName(QStringLiteral("cert.presentation.title"));
    // Card text is shown as typed: with automatic detection, a title that looks like markup would
    // be rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    title->setFont(big);
    names->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    if (!card.number.empty()) {
        auto* number = new QLabel(QStringLiteral("\u2116 ") + q(card.number), this);
        number->setObjectName(QStringLiteral("cert.presentation.number"));
        number->setTextFormat(Qt::PlainText);
        QFont digits = number->font();
        digits.setPointSizeF(digits.pointSizeF() * 1.25);
        digits.setStyleHint(QFont::Monospace);
        number->setFont(digits);
        line->addWidget(number);
    }
    if (!store.profile().name.empty()) {
        auto* diver = new QLabel(q(store.profile().name), this);
        diver->setObjectName(QStringLiteral("cert.presentation.diver"));
        diver->setTextFormat(Qt::PlainText);
        line->addWidget(diver);
    }
    // The switch only picks the wording for a card without an expiry; a card with a date shows
    // that date either way.
    const bool switchOn = ostrakel::Fix181Gate::certOn(store.defaults());
    QString validity;
    if (card.expirationDate) {
        validity =
            q(ostrakel::I18n::text(622, CertDates::shortText(*card.expirationDate).toStdString()));
    } else {
        validity = switchOn ? q(ostrakel::CertForm::noExpiry()) : text(600);
    }
    auto* valid = new QLabel(validity, this);
    valid->setObjectName(QStringLiteral("cert.presentation.validity"));
    TextStyles::note(valid);
    // Comes after the note style so that the validity stays on one line beside the number and
    // name, whatever the style sets.
    valid->setWordWrap(false);
    line->addWidget(valid);
    line->addStretch(1);
    names->addLayout(line);
    header->addLayout(names, 1);
    header->addWidget(new StatusBadge(card.status(ostrakel::Date::now()), false, this), 0,
                      Qt::AlignTop);
    outer->addLayout(header);

    if (const auto file = store.scans().certFiles().url(card)) {
        // The type only decides whether load tries the PDF renderer first, so a card without a
        // stored type goes straight to the image decoder. The stretch of 1, used for the missing
        // scan's text too, gives this row the spare height and keeps the footer at the bottom.
        outer->addWidget(new ScanView(*file,
                                      card.fileType.value_or(ostrakel::CertificateFileType::jpg),
                                      store.timing().scanLoadTimeout, this),
                         1);
    } else {
        // A missing scan is no success: the words alone, without a tick.
        auto* none = new QLabel(text(609), this);
        none->setObjectName(QStringLiteral("cert.presentation.noScan"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumSize(640, 300);
        TextStyles::note(none);
        outer->addWidget(none, 1);
    }

    auto* footer = new QHBoxLayout;
    auto* note = new QLabel(text(765), this);
    TextStyles::note(note);
    footer->addWidget(note, 1);
    auto* close = new QPushButton(text(420), this);
    close->setObjectName(QStringLiteral("cert.presentation.close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(close);
    outer->addLayout(footer);
    resize(760, 620);
}

} // namespace trevanor
