// The dive sites screen's list rows and their delegate.
#include "trevanor/sites/site_list_model.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

namespace trevanor {

// Keeps the list's rows in one vector and draws them, including a button that is painted instead
// of being a widget. New rows replace the old ones in a model reset, which invalidates indexes, so
// a row has to be found again by its id through rowOf. The delegate reads kind and button text
// through roles for sizes and clicks, while painting takes the whole row straight from the model.
// One function computes the button's rectangle for both drawing and hit testing, so the two cannot
// drift apart.
void SiteListModel::setRows(std::vector<SiteListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Headers are passed over even if their id matches. The first match wins, and -1 means that no row
// has this id.
int SiteListModel::rowOf(const QString& id) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].kind != SiteListRow::Kind::header && rows_[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SiteListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has rows, and a real row reports no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SiteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) {
        return {};
    }
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::ToolTipRole:
        // Regions and addresses come from records and map services: never markup.
        return row.subtitle.isEmpty() ? QVariant()
                                      : QVariant(Qt::convertFromPlainText(row.subtitle));
    case idRole:
        return row.id;
    case kindRole:
        return static_cast<int>(row.kind);
    case buttonRole:
        return row.button;
    default:
        return {};
    }
}

Qt::ItemFlags SiteListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const auto kind = rows_[static_cast<std::size_t>(index.row())].kind;
    // Headers and found centres are not records one can select.
    if (kind == SiteListRow::Kind::header || kind == SiteListRow::Kind::foundCenter) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Sits at the right edge, in coordinates of the row's rectangle. A text 40 pixels wide gives a
// width of 56, so in a row whose right() is 299 the button starts at x = 239.
QRect SiteListDelegate::buttonRect(const QStyleOptionViewItem& option, const QString& text) {
    const int w = option.fontMetrics.horizontalAdvance(text) + 16;
    const int h = option.fontMetrics.height() + 4;
    return {option.rect.right() - w - 4, option.rect.top() + 3, w, h};
}

QSize SiteListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const int line = option.fontMetrics.height();
    const auto kind = static_cast<SiteListRow::Kind>(index.data(SiteListModel::kindRole).toInt());
    // Headers and spots take one line and the other kinds two, with or without a subtitle. A font
    // height of 16 gives 26 and 42 pixels.
    if (kind == SiteListRow::Kind::header || kind == SiteListRow::Kind::spot) {
        return {200, line + 10};
    }
    return {200, 2 * line + 10};
}

void SiteListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The cast requires the view to use SiteListModel directly; with a proxy model in between,
    // index.model() would be a different type.
    const auto* model = static_cast<const SiteListModel*>(index.model());
    const auto& row = model->rows()[static_cast<std::size_t>(index.row())];
    painter->save();
    const QPalette& palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        painter->fillRect(option.rect, palette.highlight());
    } else if (row.kind == SiteListRow::Kind::header) {
        painter->fillRect(option.rect, palette.alternateBase());
    }
    const QColor text = selected ? palette.highlightedText().color() : palette.text().color();
    QColor secondary = text;
    secondary.setAlphaF(0.65f);
    QRect area = option.rect.adjusted(8, 4, -8, -4);
    // The first line is filled from the right: button, trailing text, then dive badge. Each piece
    // moves the edge to the left, and the title gets what remains, so the order of these blocks
    // matters.
    int right = area.right();
    if (!row.button.isEmpty()) {
        const QRect button = buttonRect(option, row.button);
        painter->setPen(palette.mid().color());
        painter->setBrush(palette.button());
        painter->drawRoundedRect(button, 4, 4);
        painter->setPen(palette.buttonText().color());
        painter->drawText(button, Qt::AlignCenter, row.button);
        right = button.left() - 6;
    }
    QFont font = option.font;
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    QRect top(area.left(), area.top(), right - area.left(), line);
    if (!row.trailing.isEmpty()) {
        painter->setPen(secondary);
        const int w = metrics.horizontalAdvance(row.trailing);
        painter->drawText(QRect(right - w, top.top(), w, line), Qt::AlignRight, row.trailing);
        top.setRight(right - w - 6);
    }
    if (row.dives > 0) {
        const QString badge = QString::fromUtf8("⚑ ") + QString::number(row.dives);
        const int w = metrics.horizontalAdvance(badge) + 10;
        const QRect box(top.right() - w, top.top(), w, line);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x00, 0x96, 0x88, 40));
        // A radius of half the height makes the ends fully round.
        painter->drawRoundedRect(box, line / 2.0, line / 2.0);
        painter->setPen(QColor(0x00, 0x79, 0x6b));
        painter->drawText(box, Qt::AlignCenter, badge);
        top.setRight(box.left() - 6);
    }
    // The marks are put in front one after another, so a favourite found row reads "◍ ★ name".
    QString title = row.title;
    if (row.favorite) {
        title = QString::fromUtf8("★ ") + title;
    }
    if (row.kind == SiteListRow::Kind::found || row.kind == SiteListRow::Kind::foundCenter) {
        title = QString::fromUtf8("◍ ") + title;
    }
    if (row.kind == SiteListRow::Kind::spot) {
        title = QString::fromUtf8("⚐ ") + title;
    }
    QFont titleFont = font;
    titleFont.setBold(row.kind == SiteListRow::Kind::own ||
                      row.kind == SiteListRow::Kind::ownCenter ||
                      row.kind == SiteListRow::Kind::header);
    painter->setFont(titleFont);
    painter->setPen(text);
    // Measured with the title font, as bold text is wider than the normal font's metrics would
    // say.
    painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, top.width()));
    if (!row.subtitle.isEmpty() && row.kind != SiteListRow::Kind::header) {
        QFont small = font;
        small.setPointSizeF(font.pointSizeF() * 0.9);
        painter->setFont(small);
        painter->setPen(secondary);
        // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves a one-pixel
        // gap. With the item at y = 0 and a line height of 16, the title covers 4 to 19 and the
        // subtitle 21 to 36.
        const QRect bottom(area.left(), top.bottom() + 2, area.width(), line);
        painter->drawText(
            bottom, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(row.subtitle, Qt::ElideRight, bottom.width()));
    }
    // Undoes the pen, brush and font changes, so they do not leak into the next item the view
    // paints.
    painter->restore();
}

bool SiteListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease && onButton) {
        const QString button = index.data(SiteListModel::buttonRole).toString();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The mouse position and option.rect both use viewport coordinates, so they can be
        // compared directly. Returning true marks the release as handled; a release elsewhere in
        // the row goes on to the base class.
        if (!button.isEmpty() && buttonRect(option, button).contains(mouse->position().toPoint())) {
            onButton(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace trevanor
