// The plan's slate as a card.
#include "trevanor/planner/results/slate_view.hpp"

#include "trevanor/output/pdf_export.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/plan_print.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/slate_cards.hpp"
#include "trevanor/platform/save_place.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/docs/slate_blocks.hpp"
#include "ostrakel/text/figure_spaces.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;

namespace SlateLayout {

// Shows a plan's slate text as a card, and copies, saves or prints it. setSlate stores the text
// and counts its columns, then layoutCard fits a font size to the viewport and puts a new card
// from slateCard into the scroll area; a change of width runs layoutCard again. The PNG picture
// uses slateCard too, at a fixed size, while copying, printing and the PDF start from the text.
// The fails flag goes into each of these outputs, and copying and both saves refuse while built_
// is false.
double fontSize(double width, int cols) {
    return std::min(std::max((width - sideAllowance) / (std::max(cols, 1) * charWidth), 9.0), 20.0);
}

// The largest of three: a floor of 360, the columns at this size, and the room left in the given
// width. Without a width the last term starts from 0, and the floor still holds.
double contentWidth(double size, int cols, std::optional<double> width) {
    return std::max({360.0, cols * size * charWidth, width.value_or(0) - sideAllowance});
}

// Tests the columns at 9, the smallest size fontSize gives, so below this width even the smallest
// type needs scrolling.
bool fitsWidth(double width, int cols) {
    return width >= cols * 9 * charWidth + sideAllowance;
}

} // namespace SlateLayout

namespace {

// The layout's sizes are screen units (device-independent pixels), like its widths; Qt's
// points are larger by the screen's dots per inch over 72, which would push lines off the card.
double qtPoints(double size) {
    // At 96 dots per inch a size of 20 becomes 15 points. The same 96 is assumed when there is no
    // screen, and a density of 0 leaves the size unchanged instead of dividing by it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? size * 72.0 / dpi : size;
}

QFont slateViewFont(double size) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(qtPoints(size));
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

SlateView::SlateView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), area_(new QScrollArea(this)) {
    setObjectName("slateView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addWidget(caption(ResultWidgets::text(TextId{821}), this));
    area_->setObjectName("slateView.scroll");
    area_->setMinimumHeight(220);
    area_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    area_->setFrameShape(QFrame::NoFrame);
    column->addWidget(area_, 1);
    auto* row = footRow(column, this);
    buttons_ = row;
    // Each button starts as a child of the view and moves to the foot bar when it is added to the
    // row, which is where offerOnlyBuilt looks for it.
    const auto button = [&](const QString& title, const char* name, auto action) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
    };
    button(ResultWidgets::text(TextId{237}), "slateView.copy", [this] { copy(); });
    button(ResultWidgets::text(TextId{823}), "slateView.savePng", [this] {
        // The name is read at the click, so the proposal follows the latest slate; a cancelled
        // dialog returns an empty path and nothing is saved.
        const QString proposed = qs(PlanFileName::proposed(name_, "png"));
        const QString path = QFileDialog::getSaveFileName(
            this, QString(), SavePlace::proposed(proposed), "PNG (*.png)");
        if (!path.isEmpty()) {
            savePng(path.toStdString());
        }
    });
    button(ResultWidgets::text(TextId{845}) + "…", "slateView.savePdf", [this] {
        const QString proposed = qs(PlanFileName::proposed(name_, "pdf"));
        const QString path = QFileDialog::getSaveFileName(
            this, QString(), SavePlace::proposed(proposed), "PDF (*.pdf)");
        if (!path.isEmpty()) {
            savePdf(path.toStdString());
        }
    });
    button(ResultWidgets::text(TextId{10600}), "slate.print",
           [this] { PlanPrint::printTextOrAlert(name_, text_, fails_, this); });
    row->addStretch(1);
}

void SlateView::setSlate(const std::string& text, const std::string& name, bool fails) {
    // An unchanged slate keeps its card. The widget test lets a call through while no card exists,
    // even if the values match those already held.
    if (text == text_ && name == name_ && fails == fails_ && area_->widget()) {
        return;
    }
    text_ = text;
    name_ = name;
    fails_ = fails;
    // Must come before layoutCard, which fits the type to this count.
    columns_ = static_cast<int>(ostrakel::SlateText::tableColumns(text_));
    layoutCard();
}

std::string SlateView::documentTitle() const {
    return PlanPrint::documentTitle(name_);
}

// The card is returned without a parent, so the caller must take it over: layoutCard gives it to
// the scroll area, and image holds it in a unique_ptr.
QWidget* SlateView::slateCard(double size, std::optional<double> width) const {
    const double k = SlateLayout::contentWidth(size, columns_, width);
    auto* card = new QWidget();
    card->setObjectName("slateView.card");
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(1.0f, 0.98f, 0.85f));
    palette.setColor(QPalette::WindowText, Qt::black);
    card->setPalette(palette);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    // The card is always as large as its rows ask: sized once before it is polished, it kept
    // the smaller size and its last rows fell off the foot.
    column->setSizeConstraint(QLayout::SetFixedSize);
    if (fails_) {
        auto* mark = label(qs(ostrakel::PrintFailMark::text()), card, true);
        QFont font = card->font();
        // Follows the slate's size but stops at 16: a slate at 20 has its mark at 16, one at 9 has
        // it at 9.
        font.setPointSizeF(qtPoints(std::min(size, 16.0)));
        font.setBold(true);
        mark->setFont(font);
        colour(mark, Colours::red);
        mark->setFixedWidth(static_cast<int>(std::ceil(k)));
        mark->setContentsMargins(0, 0, 0, 12);
        mark->setObjectName("slateView.failMark");
        column->addWidget(mark);
    }
    const int contentWidth = static_cast<int>(std::ceil(k));
    for (const auto& block : ostrakel::SlateText::blocks(text_)) {
        QStringList lines;
        for (const auto& line : block.lines) {
            lines << qs(line);
        }
        // A sentence wraps at its blanks, never between a figure and its unit.
        QLabel* body = block.table ? new SlateTableLabel(lines, card)
                                   : new QLabel(qs(ostrakel::FigureSpaces::bound(
                                                    lines.join(QLatin1Char('\n')).toStdString())),
                                                card);
        body->setTextFormat(Qt::PlainText);
        body->setFont(slateViewFont(size));
        colour(body, Qt::black);
        // Table rows keep their columns only if they do not wrap, so they stay at their own size;
        // sentences wrap within the content width.
        if (block.table) {
            body->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        } else {
            body->setTextInteractionFlags(Qt::TextSelectableByMouse);
            body->setWordWrap(true);
            body->setFixedWidth(contentWidth);
        }
        slateLines(body, lines, size);
        column->addWidget(body, 0, Qt::AlignLeft);
    }
    // The 40 is the margin of 20 on each side: content of 360 makes the card at least 400 wide.
    card->setMinimumWidth(contentWidth + 40);
    card->adjustSize();
    return card;
}

void SlateView::layoutCard() {
    const double width = area_->viewport()->width();
    shownSize_ = SlateLayout::fontSize(width, columns_);
    area_->setHorizontalScrollBarPolicy(
        SlateLayout::fitsWidth(width, columns_) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The scroll area takes over the new card and deletes the one before it.
    area_->setWidget(slateCard(shownSize_, width));
}

void SlateView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Type size and wrapping depend on the width alone, so a change of height keeps the card.
    if (event->size().width() != event->oldSize().width()) {
        layoutCard();
    }
}

QImage SlateView::image() const {
    // Drawn from a card of its own at size 20, so the picture does not depend on the window's
    // width. This card is never shown, so it is polished and sized here before its size is read.
    std::unique_ptr<QWidget> card(slateCard(20, std::nullopt));
    card->ensurePolished();
    card->adjustSize();
    const QSize size = card->size();
    if (size.isEmpty()) {
        return {};
    }
    // Twice the pixels at a ratio of 2: a card of 400 by 300 gives 800 by 600 pixels, while
    // painting still uses the card's units.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    card->render(&painter);
    painter.end();
    return image;
}

std::string SlateView::copiedText() const {
    return ostrakel::PrintFailMark::shareText(text_, fails_);
}

void SlateView::setBuilt(bool built) {
    // Kept besides the state of the buttons, since copy, savePng and savePdf test it themselves.
    built_ = built;
    offerOnlyBuilt(buttons_, built);
}

void SlateView::copy() {
    if (!built_) {
        store_.say(notBuiltText);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(qs(copiedText()));
    }
    store_.say(TextId{826});
}

bool SlateView::savePng(const std::filesystem::path& path) {
    if (!built_) {
        store_.say(notBuiltText);
        return false;
    }
    const QImage picture = image();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding goes to memory first, so a null picture or a failed encoding ends here, before the
    // target path is touched.
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        store_.say(TextId{10634});
        return false;
    }
    try {
        ostrakel::AtomicFile::write(path,
                                    std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception& e) {
        store_.say(writeFailure(path, e.what()));
        return false;
    }
    store_.say(TextId{828}, path.filename().string());
    return true;
}

bool SlateView::savePdf(const std::filesystem::path& path) {
    if (!built_) {
        store_.say(notBuiltText);
        return false;
    }
    try {
        PDFExport::write(documentTitle(), text_, path, fails_);
    } catch (const std::exception& e) {
        store_.say(TextId{846}, std::string(e.what()));
        return false;
    }
    store_.sayOfPlan(TextId{865}, path.filename().string());
    return true;
}

} // namespace trevanor
