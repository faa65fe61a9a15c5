// A layout that places its items left to right and wraps them onto further lines.
#include "trevanor/controls/flow_layout.hpp"

#include <QWidget>

#include <algorithm>
#include <climits>

namespace trevanor {

FlowLayout::FlowLayout(int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

std::vector<FlowLayout::Row> FlowLayout::arrange(const QList<QSize>& sizes, int width,
                                                 int spacing) {
    std::vector<Row> rows(1);
    for (int i = 0; i < sizes.size(); ++i) {
        const QSize size = sizes[i];
        // 64-bit sum: an open width is INT_MAX and must not overflow.
        if (!rows.back().items.empty() &&
            static_cast<long long>(rows.back().width) + spacing + size.width() > width) {
            rows.emplace_back();
        }
        Row& row = rows.back();
        row.width = row.items.empty() ? size.width() : row.width + spacing + size.width();
        row.height = std::max(row.height, size.height());
        row.items.push_back(i);
    }
    return rows;
}

QSize FlowLayout::measure(const std::vector<Row>& rows, int lineSpacing) {
    int width = 0;
    int height = 0;
    for (const Row& row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    height += lineSpacing * static_cast<int>(rows.size() - 1);
    return {width, height};
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

QList<QSize> FlowLayout::itemSizes() const {
    QList<QSize> sizes;
    for (QLayoutItem* item : items_) {
        sizes.append(item->isEmpty() ? QSize(0, 0) : item->sizeHint());
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    return measure(arrange(itemSizes(), inner, spacing_), lineSpacing_).height() + m.top() +
           m.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    return measure(arrange(itemSizes(), INT_MAX, spacing_), lineSpacing_) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest single item; the height follows the width given.
    QSize size(0, 0);
    for (const QSize item : itemSizes()) {
        size = size.expandedTo(item);
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const QList<QSize> sizes = itemSizes();
    int y = inner.top();
    for (const Row& row : arrange(sizes, inner.width(), spacing_)) {
        int x = inner.left();
        for (const int index : row.items) {
            const QSize size = sizes[index];
            items_[index]->setGeometry(
                QRect(QPoint(x, y + (row.height - size.height()) / 2), size));
            x += size.width() + spacing_;
        }
        y += row.height + lineSpacing_;
    }
}

} // namespace trevanor
