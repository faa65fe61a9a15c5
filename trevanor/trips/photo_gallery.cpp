// The photos of one owner as a grid of thumbnails, with adding and the viewer.
#include "trevanor/trips/photo_gallery.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/photo_thumb.hpp"
#include "trevanor/trips/photo_viewer.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;

namespace {

// Keeps a grid of thumbnails in step with the trip book and brings in new photos. The file dialog
// and a drop both end in add(), which hands the files to TripUI and counts the run in running_
// until the callback comes back. That callback, like TripUI's changed signal by way of soon_,
// leads to refresh(), which reads the records again, matches them to the existing thumbs by id and
// swaps the grid for the empty box when there are none. A click on a thumb opens the viewer with
// the record the thumb holds at that moment.
constexpr int cellSide = 84;
constexpr int cellGap = 6;

/// Columns at least 84 wide sharing the width, 6 apart; every cell 84 high.
class ThumbGridLayout : public QLayout {
public:
    // The size arithmetic below never reads the margins, so they have to stay zero.
    explicit ThumbGridLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    // The layout owns its items but not the widgets in them. The items must go here, because the
    // base destructor can no longer reach this class's takeAt().
    ~ThumbGridLayout() override {
        while (QLayoutItem* item = takeAt(0)) {
            delete item;
        }
    }

    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    // Ownership of the item passes to the caller, who must delete it. Out of range gives nullptr,
    // which is what ends the destructor's loop.
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) {
            return nullptr;
        }
        QLayoutItem* item = items_[static_cast<std::size_t>(index)];
        items_.erase(items_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int columns = columnsFor(width);
        // Rounds up to whole rows: 5 photos in 4 columns give (5 + 3) / 4 = 2 rows, so 2 * 84 + 6
        // = 174 high. No photos give 0 rows, and the return below avoids a negative gap.
        const int rows = (count() + columns - 1) / columns;
        return rows == 0 ? 0 : rows * cellSide + (rows - 1) * cellGap;
    }
    QSize sizeHint() const override {
        // Before the first layout pass there is no width yet, so four columns are assumed: 4 * 84
        // + 3 * 6 = 354.
        const int width = geometry().width() > 0 ? geometry().width() : cellSide * 4 + cellGap * 3;
        return {width, heightForWidth(width)};
    }
    // One cell wide, so that a narrow window can shrink the grid to a single column.
    QSize minimumSize() const override { return {cellSide, count() == 0 ? 0 : cellSide}; }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const int columns = columnsFor(rect.width());
        // The columns share the width left after the gaps: 400 wide gives 4 columns of (400 - 18)
        // / 4 = 95, and the 2 pixels lost to rounding stay free at the right. Below 84 the single
        // cell keeps its size and overhangs.
        const int cell = std::max(cellSide, (rect.width() - cellGap * (columns - 1)) / columns);
        for (int i = 0; i < count(); ++i) {
            const int row = i / columns;
            const int column = i % columns;
            items_[static_cast<std::size_t>(i)]->setGeometry(
                QRect(rect.x() + column * (cell + cellGap), rect.y() + row * (cellSide + cellGap),
                      cell, cellSide));
        }
    }

private:
    // n columns have only n - 1 gaps, so one gap is added to the width before dividing: 354 gives
    // 360 / 90 = 4, while 353 gives 3. The floor of 1 also protects the callers, which divide by
    // the result.
    static int columnsFor(int width) {
        return std::max(1, (width + cellGap) / (cellSide + cellGap));
    }

    std::vector<QLayoutItem*> items_;
};

/// The box an owner without photos shows; its dashed border is the drop highlight.
class EmptyDropBox : public QLabel {
public:
    explicit EmptyDropBox(QWidget* parent) : QLabel(parent) {
        setObjectName("photo-empty");
        setAlignment(Qt::AlignCenter);
        setMinimumHeight(44);
        setWordWrap(true);
        setContentsMargins(8, 6, 8, 6);
        TextStyles::caption(this);
        setForegroundRole(QPalette::PlaceholderText);
    }
    void setTargeted(bool targeted) {
        targeted_ = targeted;
        update();
    }
    bool targeted() const { return targeted_; }
    QColor borderColour() const {
        if (targeted_) {
            return palette().color(QPalette::Highlight);
        }
        QColor colour = palette().color(QPalette::PlaceholderText);
        colour.setAlphaF(0.4f);
        return colour;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(borderColour(), 1);
        pen.setDashPattern({4, 4});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The half pixel inset puts the centre of the 1 wide pen on pixel centres, so the border
        // is neither blurred nor cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    bool targeted_ = false;
};

/// The photo glyph with a plus, for the add button.
QIcon addIcon(const QColor& colour) {
    QPixmap pixmap(36, 36);
    // 36 pixels at ratio 2 make a canvas of 18 by 18 units; the coordinates below are in those
    // units.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintPhotoGlyph(painter, QRectF(0, 1, 15, 15), colour);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(15, 10), QPointF(15, 17));
    painter.drawLine(QPointF(11.5, 13.5), QPointF(18.5, 13.5));
    // Painting has to end before the pixmap is handed on to the icon.
    painter.end();
    return QIcon(pixmap);
}

// Keeps the order of the drag and skips web links and other URLs that are not files. An empty
// result means there is nothing to add, and dragEnterEvent() refuses the drag on it.
std::vector<std::filesystem::path> localFiles(const QMimeData* mime) {
    std::vector<std::filesystem::path> out;
    if (mime == nullptr || !mime->hasUrls()) {
        return out;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            out.emplace_back(url.toLocalFile().toStdString());
        }
    }
    return out;
}

} // namespace

PhotoGallery::PhotoGallery(TripUI& ui, ostrakel::PhotoOwnerKind kind, std::string ownerId,
                           std::optional<std::string> tripId, QWidget* parent)
    : QWidget(parent), ui_(ui), kind_(kind), ownerId_(std::move(ownerId)),
      tripId_(std::move(tripId)) {
    setObjectName("photo-gallery");
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    grid_ = new QWidget(this);
    grid_->setObjectName("photo-grid");
    new ThumbGridLayout(grid_);
    column->addWidget(grid_);
    // setDropTargeted() casts empty_ back to EmptyDropBox without a check, so empty_ must always
    // hold this type.
    auto* box = new EmptyDropBox(this);
    box->setText(q(text(TripText::photoEmpty)) + QStringLiteral(" · ") +
                 q(text(TripText::photoDrop)));
    empty_ = box;
    column->addWidget(empty_);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    add_ = new QPushButton(q(text(TripText::photoAdd)), this);
    add_->setIcon(addIcon(palette().color(QPalette::ButtonText)));
    add_->setObjectName("photo-add");
    // Inside a dialog the button would otherwise become a candidate for the Enter key.
    add_->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, &PhotoGallery::pick);
    row->addWidget(add_);
    spinner_ = new QProgressBar(this);
    spinner_->setObjectName("photo-spinner");
    // An equal minimum and maximum make the bar run as a busy indicator without a percentage.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(48, 8);
    row->addWidget(spinner_);
    saving_ = new QLabel(q(text(TripText::photoSaving)), this);
    saving_->setObjectName("photo-saving");
    TextStyles::caption(saving_);
    saving_->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(saving_);
    row->addStretch(1);
    column->addLayout(row);

    const auto toggle = [this, column](ostrakel::TextId id, const char* name) {
        auto* check = new QCheckBox(q(text(id)), this);
        check->setObjectName(QString::fromLatin1(name));
        column->addWidget(check);
        return check;
    };
    keepOriginal_ = toggle(TripText::photoKeepOriginal, "photo-keep-original");
    keepLocation_ = toggle(TripText::photoKeepLocation, "photo-keep-location");

    auto* policy = new QLabel(q(text(TripText::photoPolicy, ostrakel::PhotoPolicy::maxSide)), this);
    policy->setObjectName("photo-policy");
    policy->setWordWrap(true);
    QFont small = policy->font();
    small.setPointSizeF(small.pointSizeF() * 0.78);
    policy->setFont(small);
    policy->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(policy);

    connect(&ui_, &TripUI::changed, this, &PhotoGallery::refreshSoon);
    showBusy();
    refresh();
}

void PhotoGallery::refreshSoon() {
    soon_.request();
}

void PhotoGallery::refresh() {
    const auto records = ui_.book().photos(kind_, ownerId_);
    std::map<std::string, PhotoThumb*> kept;
    std::vector<PhotoThumb*> order;
    auto* layout = grid_->layout();
    // Only the layout items are deleted; the thumbs stay children of grid_ and are put back below
    // in the new order.
    while (layout->count() > 0) {
        delete layout->takeAt(0);
    }
    TabChain::placeSoon(layout);
    for (const auto& record : records) {
        PhotoThumb* thumb = nullptr;
        // A thumb found is moved out of thumbs_, so what remains there after the loop belongs to
        // photos that are gone. With a, b and c shown and records c, a and d, the thumbs c and a
        // are reused, d is created and b is left over.
        if (const auto found = thumbs_.find(record.id); found != thumbs_.end()) {
            thumb = found->second;
            thumbs_.erase(found);
            thumb->setRecord(record);
        } else {
            thumb = new PhotoThumb(ui_, record, grid_);
            connect(thumb, &PhotoThumb::clicked, this, [this, thumb] { view(thumb->record()); });
        }
        layout->addWidget(thumb);
        // A child created after its parent became visible starts hidden.
        thumb->show();
        kept[record.id] = thumb;
        order.push_back(thumb);
    }
    for (auto& [id, gone] : thumbs_) {
        // Deletion waits for the event loop, so a thumb whose own signal led here is not destroyed
        // while still in use.
        gone->deleteLater();
    }
    thumbs_ = std::move(kept);
    // thumbs_ is sorted by id for the lookup; order_ keeps the order of the records, which is the
    // order on screen.
    order_ = std::move(order);
    grid_->setVisible(!order_.empty());
    empty_->setVisible(order_.empty());
    layout->invalidate();
    updateGeometry();
}

void PhotoGallery::add(std::vector<std::filesystem::path> files) {
    // A counter rather than a flag, since runs can overlap: three dropped files raise it to 3, and
    // the spinner stays until the last of them has reported back.
    ++running_;
    showBusy();
    // The gallery may be closed before the run ends; the callback then finds a null pointer and
    // does nothing.
    QPointer<PhotoGallery> self(this);
    ui_.addPhotos(std::move(files), kind_, ownerId_, tripId_, keepOriginal_->isChecked(),
                  keepLocation_->isChecked(), [self] {
                      if (self) {
                          --self->running_;
                          self->showBusy();
                          self->refresh();
                      }
                  });
}

void PhotoGallery::pick() {
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, q(text(TripText::photoAdd)), QString(),
        QStringLiteral("JPEG, PNG, HEIC (*.jpg *.jpeg *.jpe *.png *.heic *.heif *.JPG *.JPEG "
                       "*.PNG *.HEIC);;* (*)"));
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const QString& name : chosen) {
        files.emplace_back(name.toStdString());
    }
    add(std::move(files));
}

void PhotoGallery::view(const ostrakel::PhotoRecord& record) {
    // At most one viewer per gallery. The closed one deletes itself, and the QPointer turns null
    // if nothing replaces it.
    if (viewer_) {
        viewer_->close();
    }
    auto* sheet = new PhotoViewer(ui_, record, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    viewer_ = sheet;
    sheet->open();
}

void PhotoGallery::showBusy() {
    // Only the button is blocked during a run; drops are still taken and start further runs.
    add_->setEnabled(running_ == 0);
    spinner_->setVisible(running_ > 0);
    saving_->setVisible(running_ > 0);
}

void PhotoGallery::setDropTargeted(bool targeted) {
    dropTargeted_ = targeted;
    static_cast<EmptyDropBox*>(empty_)->setTargeted(targeted);
}

void PhotoGallery::dragEnterEvent(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).empty()) {
        // A refused enter also keeps the move and drop events away, which is why those handlers
        // accept without looking at the files again.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

void PhotoGallery::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void PhotoGallery::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void PhotoGallery::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    drop(event->mimeData());
}

void PhotoGallery::drop(const QMimeData* mime) {
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    setDropTargeted(false);
    for (auto& file : localFiles(mime)) {
        add({std::move(file)});
    }
}

} // namespace trevanor
