// The page view of a map sheet whose file is ready: where the file came from, the page row,
// the crop on the shown page, what the sheet is for, and the hand-over of a plan page to the
// photo-to-plan wizard.
#include "trevanor/atlas/vizu_atlas_map_page_view.hpp"

#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

namespace trevanor {

namespace {

namespace Map = ostrakel::VizuAtlasMap;

// Looks the key up in the map texts, passes the arguments on unchanged and converts the UTF-8
// result for Qt. Numbers therefore have to be turned into strings by the caller, as the page row
// does.
template <class... A> QString mapText(std::string_view key, const A&... args) {
    return QString::fromStdString(Map::Text::text(key, args...));
}

// Gives the stable lower-case word for a purpose. It serves twice in the purpose list: as the
// ending of the button's object name and, through upper(), as the ending of its text key, so
// changing a word here changes both.
std::string purposeName(Map::Purpose purpose) {
    switch (purpose) {
    case Map::Purpose::plan:
        return "plan";
    case Map::Purpose::profile:
        return "profile";
    case Map::Purpose::reference:
        return "reference";
    }
    // Reached only by a value outside the three enumerators; it then counts as reference.
    return "reference";
}

// Raises ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale. "plan" becomes "PLAN", which completes the text key PURPOSE_PLAN.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

QLabel* mapCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text keeps Qt from reading markup into a caption that happens to contain angle
    // brackets.
    label->setTextFormat(Qt::PlainText);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

} // namespace

// Turns tightly packed RGB bytes, three per pixel, into an image that owns its pixels. A picture
// with no area or too few bytes gives a null image, which callers have to test for.
QImage vizuPictureImage(const ostrakel::ImageCodec::Picture& picture) {
    const auto w = static_cast<int>(picture.width);
    const auto h = static_cast<int>(picture.height);
    // The factors are widened before multiplying so that a large picture cannot overflow int. A
    // picture of 4 by 2 pixels needs at least 24 bytes.
    if (w <= 0 || h <= 0 ||
        picture.rgb.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
        return {};
    }
    // The stride is given because QImage otherwise expects rows padded to four bytes: a row 5
    // pixels wide has 15 bytes here, where QImage would step 16 and skew the picture.
    QImage image(picture.rgb.data(), w, h, w * 3, QImage::Format_RGB888);
    return image.copy(); // the picture's bytes belong to the model
}

namespace {

QImage toImage(const ostrakel::ImageCodec::Picture& picture) {
    return vizuPictureImage(picture);
}

// An empty ring, or a ring around a dot for the chosen one.
QIcon circleIcon(bool chosen, const QColor& colour) {
    // Both circles are centred on (16, 16). The ring runs from 3 to 29 and its pen adds 1.25
    // outside, so it stays within the 32 pixels; the dot runs from 9 to 23 and leaves a clear gap.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.5));
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    if (chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(9, 9, 14, 14));
    }
    return QIcon(pixmap);
}

// Formats a time in milliseconds since the epoch as a day, with a dash when there is no time or no
// valid date.
QString fetchDate(const std::optional<std::int64_t>& at) {
    if (!at) {
        return QStringLiteral("-");
    }
    // The day is taken in the system's time zone, so the same instant can give different dates: 0
    // is 1 January 1970 in UTC but still 31 December 1969 west of it.
    const QDate date = QDateTime::fromMSecsSinceEpoch(*at, QTimeZone::systemTimeZone()).date();
    if (!date.isValid()) {
        return QStringLiteral("-");
    }
    return DateForms::date(date);
}

} // namespace

// The handler is looked up at each tap, not at construction, so onTap may be set later, as
// rebuild() does, or left empty.
VizuAtlasMapPageCanvas::VizuAtlasMapPageCanvas(QWidget* parent) : PhotoCanvas(parent) {
    setObjectName("atlasMapCanvas");
    setCursor(Qt::CrossCursor);
    connect(this, &PhotoCanvas::tapped, this, [this](ostrakel::VizuPhotoPlan::Px px) {
        if (onTap) {
            onTap(px);
        }
    });
}

// Shows the crop frame once both corners are known; with one or none, the drawing is removed. The
// corners stay in image pixels and pass through the mapping given to each draw.
void VizuAtlasMapPageCanvas::setCorners(std::optional<ostrakel::VizuPhotoPlan::Px> a,
                                        std::optional<ostrakel::VizuPhotoPlan::Px> b) {
    a_ = a;
    b_ = b;
    if (!a_ || !b_) {
        setDraw({});
        return;
    }
    // The corners are captured by value, so later changes to a_ and b_ reach the drawing only
    // through another setCorners() call.
    setDraw([a = *a_, b = *b_](QPainter& painter, const Mapping& map) {
        const QPointF p = map(a);
        const QPointF q = map(b);
        painter.setRenderHint(QPainter::Antialiasing, false); // a crisp frame on the pixels
        painter.setPen(QPen(QColor(255, 149, 0), 3));
        painter.setBrush(Qt::NoBrush);
        // The corners may be tapped in either order. Mapped points (40, 10) and (10, 30) give a
        // frame at (10, 10), 30 wide and 20 high.
        painter.drawRect(QRectF(std::min(p.x(), q.x()), std::min(p.y(), q.y()),
                                std::abs(p.x() - q.x()), std::abs(p.y() - q.y())));
    });
}

// The image's place in widget coordinates, found by mapping its two opposite corners. An empty
// rectangle means there is no image or no room, and the two conversions below rely on that sign.
QRectF VizuAtlasMapPageCanvas::imageRect() const {
    if (image().isNull() || width() <= 0 || height() <= 0) {
        return {};
    }
    return QRectF(toBox({0, 0}), toBox({static_cast<double>(image().width()),
                                        static_cast<double>(image().height())}));
}

// Converts a widget point to an image pixel; a point beside the image gives nothing, not the
// nearest pixel.
std::optional<ostrakel::VizuPhotoPlan::Px> VizuAtlasMapPageCanvas::pixelAt(QPointF point) const {
    const QRectF r = imageRect();
    if (r.isEmpty() || !r.contains(point)) {
        return std::nullopt;
    }
    return toPixel(point);
}

// The reverse of pixelAt(), without a check that the pixel lies inside the image. With no image
// the result is (0, 0), which cannot be told from a real position.
QPointF VizuAtlasMapPageCanvas::pointOf(ostrakel::VizuPhotoPlan::Px px) const {
    if (imageRect().isEmpty()) {
        return {};
    }
    return toBox(px);
}

VizuAtlasMapPageView::VizuAtlasMapPageView(ostrakel::VizuAtlasMapModel& model,
                                           ostrakel::VizuAtlasMap::Sheet sheet, Wizard wizard,
                                           std::function<void()> closeAtlas, QWidget* parent)
    : QWidget(parent), model_(model), mapSheet_(std::move(sheet)), makeWizard_(std::move(wizard)),
      closeAtlas_(std::move(closeAtlas)), column_(new QVBoxLayout(this)),
      run_(std::make_unique<OffMainRun>(pool_)) {
    setObjectName("atlasMapPageView");
    // One thread makes renders run one after another, so this view does not have two of them
    // working on the model's pages at once.
    pool_.setMaxThreadCount(1);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// The order matters: run_ works over pool_, so it is dropped first, and the wait then lets a
// render that has already begun come to its end.
VizuAtlasMapPageView::~VizuAtlasMapPageView() {
    run_.reset();
    pool_.waitForDone(); // a render still holds the model's pages
}

bool VizuAtlasMapPageView::drawing() const {
    return run_->pending();
}

// Asks the model for a draw, runs it off the main thread and hands the outcome back with the same
// draw. When the model grants none, the pending run is cancelled, so an earlier page does not
// arrive after this request.
void VizuAtlasMapPageView::drawPage(std::int64_t page) {
    auto draw = model_.beginDraw(page);
    if (!draw) {
        run_->cancel();
        return;
    }
    run_->start(
        std::chrono::milliseconds(0), std::chrono::seconds(60),
        [draw = *draw](const ostrakel::CancellationToken&) { return draw.run(); },
        [this, draw = *draw](std::optional<ostrakel::ImageCodec::Picture> picture) {
            model_.finishDraw(draw, std::move(picture));
            changed();
        },
        [this, draw = *draw](const std::exception_ptr&) {
            // A failed render is reported too, as a draw without a picture, so the model learns
            // that it has ended and the view is rebuilt either way.
            model_.finishDraw(draw, std::nullopt);
            changed();
        });
}

// Rebuilds at once and does not call onChange, unlike changed(). It must not be called from a
// signal of one of the view's own controls, because rebuild() deletes them.
void VizuAtlasMapPageView::refresh() {
    rebuild();
}

// The converted page, or null when nothing is shown or the picture could not be converted. The
// pointer leads into cache_, so it should not be kept across a rebuild.
const QImage* VizuAtlasMapPageView::shownImage() const {
    const auto& shown = model_.shown();
    if (!shown || cache_.image.isNull()) {
        return nullptr;
    }
    return &cache_.image;
}

// Deletes all controls and creates them again from the model's present state. What has to survive
// lives outside content_: the zoom and pan in view_, the converted page in cache_, the rest in the
// model.
void VizuAtlasMapPageView::rebuild() {
    // Read before content_ goes, since the canvas is its child and dies with it.
    if (canvas_) {
        view_.zoom = canvas_->zoom();
        view_.pan = canvas_->pan();
    }
    delete content_;
    canvas_ = nullptr;
    content_ = new QWidget(this);
    TabChain::placeSoon(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column_->addWidget(content_);

    const auto& ready = model_.ready();
    // The fetch date is shown only for a cached copy that came neither from a file nor from the
    // bundle.
    if (ready && ready->cached && !ready->fromFile && !mapSheet_.bundledFile) {
        auto* cached =
            mapCaption(mapText("CACHED", fetchDate(ready->fetchedAt).toStdString()), content_);
        cached->setObjectName("atlasMapCached");
        cached->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(cached);
    }
    if (ready && ready->sameAsCatalog == false) {
        auto* differs = mapCaption(mapText("DIFFERS"), content_);
        differs->setObjectName("atlasMapDiffers");
        differs->setStyleSheet("color: #d70015;");
        column->addWidget(differs);
    }

    const auto& pages = model_.pages();
    const std::int64_t page = model_.page();
    // Pages count from 1 and a single page gets no row. With three pages, page 1 can only go
    // forward and page 3 only back; these enabled states are what keep drawPage() calls in range,
    // as the two slots do not check.
    if (pages && pages->count() >= 2) {
        auto* row = new QHBoxLayout;
        auto* prev = new QPushButton(mapText("PAGE_PREV"), content_);
        prev->setObjectName("atlasMapPrev");
        prev->setEnabled(page >= 2);
        connect(prev, &QPushButton::clicked, this, &VizuAtlasMapPageView::previousPage);
        auto* label = new QLabel(
            mapText("PAGE", std::to_string(page), std::to_string(pages->count())), content_);
        label->setObjectName("atlasMapPage");
        label->setAlignment(Qt::AlignCenter);
        auto* next = new QPushButton(mapText("PAGE_NEXT"), content_);
        next->setObjectName("atlasMapNext");
        next->setEnabled(page < pages->count());
        connect(next, &QPushButton::clicked, this, &VizuAtlasMapPageView::nextPage);
        row->addStretch(1);
        row->addWidget(prev, 0, Qt::AlignVCenter);
        row->addWidget(label, 0, Qt::AlignVCenter);
        row->addWidget(next, 0, Qt::AlignVCenter);
        row->addStretch(1);
        column->addLayout(row);
    }

    const auto& shown = model_.shown();
    if (!shown) {
        cache_ = {};
    } else if (cache_.pixels != shown->rgb.data() || cache_.generation != model_.generation()) {
        cache_.pixels = shown->rgb.data();
        cache_.generation = model_.generation();
        cache_.image = toImage(*shown);
    }
    if (const QImage* image = shownImage()) {
        column->addWidget(mapCaption(mapText("CROP_HINT"), content_));
        canvas_ = new VizuAtlasMapPageCanvas(content_);
        canvas_->setImage(*image);
        // Zoom and pan return only for the same page of the same generation. Setting a corner on
        // page 2 keeps the view, while moving to page 3 starts a fresh one.
        if (view_.page == page && view_.generation == model_.generation()) {
            canvas_->setZoom(view_.zoom);
            canvas_->setPan(view_.pan);
        } else {
            view_ = View{.page = page, .generation = model_.generation()};
        }
        canvas_->setCorners(model_.cropA, model_.cropB);
        canvas_->onTap = [this](ostrakel::VizuPhotoPlan::Px px) { tapAt(px); };
        column->addWidget(canvas_);
        // Offered from the first corner on, although the frame appears only with the second, so
        // that a misplaced first tap can be undone.
        if (model_.cropA) {
            auto* clear = new QPushButton(mapText("CROP_CLEAR"), content_);
            clear->setObjectName("atlasMapCropClear");
            connect(clear, &QPushButton::clicked, this, &VizuAtlasMapPageView::clearCrop);
            column->addWidget(clear, 0, Qt::AlignLeading);
        }
    }

    auto* heading = new QLabel(mapText("PURPOSE"), content_);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    column->addWidget(heading);
    for (const Map::Purpose purpose : mapSheet_.purposes) {
        const std::string name = purposeName(purpose);
        auto* button = new QPushButton(mapText("PURPOSE_" + upper(name)), content_);
        button->setObjectName(QString::fromStdString("atlasMapPurpose-" + name));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 2px;"));
        button->setProperty("chosen", model_.purpose == purpose);
        button->setIcon(circleIcon(model_.purpose == purpose, palette().color(QPalette::Text)));
        connect(button, &QPushButton::clicked, this, [this, purpose] { choosePurpose(purpose); });
        column->addWidget(button, 0, Qt::AlignLeading);
    }

    if (model_.purpose == Map::Purpose::profile || model_.purpose == Map::Purpose::reference) {
        auto* only = mapCaption(mapText("REFERENCE_ONLY"), content_);
        only->setObjectName("atlasMapReferenceOnly");
        only->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(only);
    } else if (model_.purpose == Map::Purpose::plan) {
        if (mapSheet_.needsPlanConfirm) {
            auto* confirm = new QCheckBox(mapText("CONFIRM_PLAN"), content_);
            confirm->setObjectName("atlasMapConfirm");
            // Set before the signal is connected. Otherwise restoring a ticked box would call
            // changed(), which queues a rebuild, which would tick the box again, without end.
            confirm->setChecked(model_.confirmed);
            connect(confirm, &QCheckBox::toggled, this, [this](bool on) {
                model_.confirmed = on;
                changed();
            });
            column->addWidget(confirm);
        }
        auto* note = mapCaption(mapText("SCALE_NOTE"), content_);
        note->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(note);
        auto* use = new QPushButton(mapText("USE_PAGE", std::to_string(page)), content_);
        use->setObjectName("atlasMapUse");
        use->setDefault(true);
        // Needs a page on show and, where the sheet asks for it, the confirmation. A sheet that
        // needs no confirmation ignores the model's flag.
        use->setEnabled(shown.has_value() && (!mapSheet_.needsPlanConfirm || model_.confirmed));
        connect(use, &QPushButton::clicked, this, &VizuAtlasMapPageView::usePage);
        column->addWidget(use, 0, Qt::AlignLeading);
    }
    column->addStretch(1);
}

// The common end of each user action and each finished draw: the owner hears of it immediately,
// the controls follow when the event loop runs again. A queued rebuild is dropped if the view is
// destroyed first.
void VizuAtlasMapPageView::changed() {
    if (onChange) {
        onChange();
    }
    // Out of the signal that asked for it: the sending control is among those rebuilt.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void VizuAtlasMapPageView::previousPage() {
    drawPage(model_.page() - 1);
}

void VizuAtlasMapPageView::nextPage() {
    drawPage(model_.page() + 1);
}

void VizuAtlasMapPageView::tapAt(ostrakel::VizuPhotoPlan::Px px) {
    model_.tap(px);
    changed();
}

// Both corners go together, so the next tap starts a new crop.
void VizuAtlasMapPageView::clearCrop() {
    model_.cropA.reset();
    model_.cropB.reset();
    changed();
}

void VizuAtlasMapPageView::choosePurpose(Map::Purpose purpose) {
    model_.setPurpose(purpose);
    changed();
}

// Takes the page from the model as a plan and opens the wizard with it. If the model yields no
// selection, nothing happens and the view stays as it is.
void VizuAtlasMapPageView::usePage() {
    if (!makeWizard_) {
        return; // a host without the wizard has nowhere to hand the page
    }
    auto selection = model_.selection(mapSheet_, Map::Purpose::plan);
    if (!selection) {
        return;
    }
    openWizard(VizuPhotoPlanPreset{std::move(selection->image), std::move(selection->source),
                                   mapSheet_.offers});
}

// Shows the wizard in a dialog of its own, replacing one that is still there. It needs makeWizard_
// to be set, which usePage() checks.
void VizuAtlasMapPageView::openWizard(VizuPhotoPlanPreset preset) {
    // The preset is kept in the member and the wizard is made from that, so it lasts beyond this
    // call, until the dialog finishes or is dismissed.
    wizard_ = std::move(preset);
    if (sheet_) {
        sheet_->deleteLater();
    }
    auto* dialog = new QDialog(this);
    dialog->setObjectName("atlasMapWizardSheet");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumSize(640, 640);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The wizard's callback may come when this view is already gone, so it holds a guarded
    // pointer, not this.
    QPointer<VizuAtlasMapPageView> self(this);
    layout->addWidget(makeWizard_(
        *wizard_,
        [self] {
            if (!self) {
                return;
            }
            self->dismissWizard();
            if (self->closeAtlas_) {
                self->closeAtlas_();
            }
        },
        dialog));
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // A replaced dialog may still finish later; the comparison keeps it from clearing the
        // preset of its successor.
        if (sheet_ == dialog) {
            wizard_.reset();
        }
    });
    sheet_ = dialog;
    dialog->open();
}

void VizuAtlasMapPageView::dismissWizard() {
    wizard_.reset();
    if (sheet_) {
        QDialog* dialog = sheet_;
        // Cleared before close(), which makes the dialog emit finished: the handler then finds no
        // match and leaves the state alone. The dialog deletes itself after closing.
        sheet_ = nullptr;
        dialog->close();
    }
}

// Texts are fixed when the controls are created, so a new language takes effect by building them
// again; zoom, pan and crop survive this.
void VizuAtlasMapPageView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}

} // namespace trevanor
