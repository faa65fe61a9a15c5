// Slate cards: a plan's slate in the largest of three sizes that fits, and a cave slate.
#include "trevanor/planner/slate_cards.hpp"

#include "trevanor/controls/rebuild.hpp"

#include "ostrakel/docs/slate_blocks.hpp"
#include "ostrakel/text/figure_spaces.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

constexpr int padding = 14;
const QColor cream = QColor::fromRgbF(1.0F, 0.98F, 0.85F);

QFont slateFont(double points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    font.setWeight(QFont::DemiBold);
    return font;
}

QString bound(const QString& text) {
    return QString::fromStdString(ostrakel::FigureSpaces::bound(text.toStdString()));
}

QStringList toLines(const std::vector<std::string>& lines) {
    QStringList out;
    for (const auto& line : lines) {
        out << QString::fromStdString(line);
    }
    return out;
}

double idealWidth(const std::vector<ostrakel::SlateText::Block>& blocks, double points) {
    const QFontMetricsF metrics(slateFont(points));
    double widest = 0;
    for (const auto& block : blocks) {
        for (const auto& line : block.lines) {
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
        }
    }
    return widest + 2 * padding;
}

double headWidth(const QString& text, qsizetype length, const QFontMetricsF& metrics) {
    QString head = text.left(length);
    while (head.endsWith(QLatin1Char(' '))) {
        head.chop(1);
    }
    return metrics.horizontalAdvance(head);
}

// A table line too wide for the card breaks where a column starts and
// sets the rest under that column (word by word when one cell alone is too wide), so no cell
// runs off the card's edge.
QStringList fitted(const QString& line, const QFontMetricsF& metrics, double room) {
    QStringList out;
    QString rest = line;
    qsizetype indent = 0;
    while (metrics.horizontalAdvance(rest) > room) {
        qsizetype column = -1;
        qsizetype word = -1;
        qsizetype letter = -1;
        for (qsizetype i = indent + 1; i < rest.size(); ++i) {
            if (headWidth(rest, i, metrics) > room) {
                break;
            }
            if (rest[i].isLowSurrogate()) {
                continue;
            }
            letter = i;
            if (rest[i] != QLatin1Char(' ') && rest[i - 1] == QLatin1Char(' ')) {
                word = i;
                if (i >= 2 && rest[i - 2] == QLatin1Char(' ')) {
                    column = i;
                }
            }
        }
        const qsizetype cut = column > indent ? column : word > indent ? word : letter;
        if (cut <= indent) {
            break; // not one letter fits beside the indent: draw what is left as it stands
        }
        QString head = rest.left(cut);
        while (head.endsWith(QLatin1Char(' '))) {
            head.chop(1);
        }
        out << head;
        // A cut at a column keeps the rest under it while that leaves room for its words.
        if (cut == column &&
            metrics.horizontalAdvance(QString(cut, QLatin1Char(' '))) <= room / 2) {
            indent = cut;
        }
        qsizetype from = cut;
        while (from < rest.size() && rest[from] == QLatin1Char(' ')) {
            ++from;
        }
        rest = QString(indent, QLatin1Char(' ')) + rest.mid(from);
    }
    out << rest;
    return out;
}

/// A table's own sideways scroll. It asks for no width: the card's width is what the sheet
/// offers, and a hint as wide as the table would make the sheet scroll as a whole instead.
class TableStrip : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return {0, height()}; }
    QSize minimumSizeHint() const override { return {0, height()}; }
};

void paintSlate(QWidget* widget) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget->rect()), 10, 10);
    painter.fillPath(shape, cream);
}

QLabel* blockView(const ostrakel::SlateText::Block& block, double points, bool fold, double width,
                  QWidget* parent) {
    const QStringList lines = toLines(block.lines);
    // A table keeps the type of the rest of the slate: a diver reads every line at one size,
    // so a table too wide for the card is folded at its columns, never set smaller.
    QStringList drawn = lines;
    if (block.table && fold) {
        const double ideal = idealWidth({block}, points) - 2 * padding;
        const double room = width - 2 * padding;
        if (room > 0 && ideal > room) {
            const QFontMetricsF metrics(slateFont(points));
            drawn.clear();
            for (const QString& line : lines) {
                drawn << fitted(line, metrics, room);
            }
        }
    }
    // A sentence wraps at its blanks, never between a figure and its unit.
    auto* label = block.table ? new SlateTableLabel(drawn, parent)
                              : new QLabel(bound(lines.join(QLatin1Char('\n'))), parent);
    label->setTextFormat(Qt::PlainText);
    // The card chooses its size from the width offered; its lines never demand a width.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    if (!block.table) {
        label->setWordWrap(true);
    }
    label->setFont(slateFont(points));
    slateLines(label, lines, points);
    return label;
}

} // namespace

SlateTableLabel::SlateTableLabel(const QStringList& lines, QWidget* parent)
    : QLabel(lines.join(QLatin1Char('\n')), parent), lines_(lines) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize SlateTableLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& line : lines_) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const QMargins margins = contentsMargins();
    return {static_cast<int>(std::ceil(widest)) + margins.left() + margins.right(),
            static_cast<int>(std::ceil(metrics.lineSpacing() * lines_.size())) + margins.top() +
                margins.bottom()};
}

QSize SlateTableLabel::minimumSizeHint() const {
    return sizeHint();
}

void SlateTableLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    double baseline = area.top() + metrics.ascent();
    drawn_ = 0;
    for (const QString& line : lines_) {
        // One line of text at a fixed baseline: no layout, so no line grows.
        painter.drawText(QPointF(area.left(), baseline), line);
        if (baseline + metrics.descent() <= height() + 0.5) {
            ++drawn_;
        }
        baseline += metrics.lineSpacing();
    }
}

QString slateLinesId(double points) {
    std::string number = ostrakel::shortestText(points);
    if (number.find('.') == std::string::npos && number.find('e') == std::string::npos) {
        number += ".0";
    }
    return QStringLiteral("slate.fixedFontMinimum.") + QString::fromStdString(number);
}

void slateLines(QWidget* view, const QStringList& lines, double fontMinimumPt) {
    QStringList spoken;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        spoken << QString::fromStdString(ostrakel::SlateText::spoken(line.toStdString()));
    }
    view->setObjectName(slateLinesId(fontMinimumPt));
    view->setAccessibleName(spoken.join(QLatin1Char('\n')));
    view->setProperty("slateLines", spoken);
}

SlateCard::SlateCard(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layOut(width());
}

void SlateCard::layOut(int width) {
    const auto blocks = ostrakel::SlateText::blocks(text_.toStdString());
    double size = 13;
    bool shrink = true;
    for (const double candidate : {17.0, 15.0, 13.0}) {
        if (idealWidth(blocks, candidate) <= width) {
            size = candidate;
            shrink = false;
            break;
        }
    }
    if (content_ && size == size_ && shrink == shrink_ && !shrink) {
        return;
    }
    size_ = size;
    shrink_ = shrink;
    QVBoxLayout* column = Rebuild::freshContent(this, column_, content_);
    column->setSpacing(0);
    for (const auto& block : blocks) {
        column->addWidget(blockView(block, size, shrink, width, content_));
    }
    // Shown now, so the card's height follows its new rows in this layout pass.
    content_->show();
}

void SlateCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the width chooses the rows; the height is theirs. Rebuilt for a new height too,
    // the rows would ask for another height and the card would resize itself without end.
    if (event->size().width() != event->oldSize().width()) {
        layOut(event->size().width());
    }
}

void SlateCard::paintEvent(QPaintEvent*) {
    paintSlate(this);
}

VizuSlateCard::VizuSlateCard(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(padding, padding, padding, padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layOut(width());
}

void VizuSlateCard::layOut(int width) {
    QVBoxLayout* column = Rebuild::freshContent(this, column_, content_);
    column->setSpacing(2);
    for (const auto& block : ostrakel::SlateText::blocks(text_.toStdString())) {
        QLabel* view = blockView(block, 13, false, width, content_);
        if (!block.table) {
            column->addWidget(view);
            continue;
        }
        // A table keeps each row on one line, its columns as wide as their cells: copied or
        // read, a row folded under itself reads as two. Too wide for the card, it scrolls
        // sideways on its own while the sentences around it keep the card's width.
        auto* strip = new TableStrip(content_);
        strip->setObjectName(QStringLiteral("slate.tableStrip"));
        strip->setFrameShape(QFrame::NoFrame);
        strip->setWidgetResizable(false);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip->setAutoFillBackground(false);
        strip->viewport()->setAutoFillBackground(false);
        view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        view->resize(view->sizeHint());
        strip->setWidget(view);
        // The bar's room is kept whether it shows or not: a height that followed the width
        // would change the card's height with each width the sheet tries, and the sheet's own
        // scroll bar would come and go without end.
        strip->setFixedHeight(view->height() + strip->horizontalScrollBar()->sizeHint().height());
        strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(strip);
    }
    content_->show();
}

void VizuSlateCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        layOut(event->size().width());
    }
}

void VizuSlateCard::paintEvent(QPaintEvent*) {
    paintSlate(this);
}

} // namespace trevanor
