// The sidebar's list with the selected record's detail under it.
#include "trevanor/sites/list_detail_layout.hpp"

#include <QScrollArea>
#include <QWidgetItem>

#include <algorithm>

namespace trevanor {

// Stacks a list above a scrolling detail pane, serving the list's minimum height first and capping
// the pane at what is left. The constructor adds the list before the detail, and setGeometry
// relies on that order. Each layout pass measures the detail's content, caps that height and
// places both widgets from the result.
ListDetailLayout::ListDetailLayout(QWidget* list, QScrollArea* detail, int listMinimum, int spacing,
                                   QWidget* parent)
    : QLayout(parent), detail_(detail), listMinimum_(listMinimum), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
    addWidget(list);
    addWidget(detail);
}

ListDetailLayout::~ListDetailLayout() {
    // takeAt returns null once the items run out, which ends the loop. Deleting an item frees the
    // layout's wrapper, not the widget it holds.
    while (auto* item = takeAt(0)) {
        delete item;
    }
}

void ListDetailLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* ListDetailLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* ListDetailLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int ListDetailLayout::count() const {
    return static_cast<int>(items_.size());
}

int ListDetailLayout::detailContentHeight() const {
    // isHidden is true only after an explicit hide, so a detail in a window not yet shown still
    // counts.
    if (!detail_ || detail_->isHidden() || !detail_->widget()) {
        return 0;
    }
    const QWidget* content = detail_->widget();
    const int width = detail_->viewport()->width();
    const int forWidth = content->hasHeightForWidth() && width > 0 ? content->heightForWidth(width)
                                                                   : content->sizeHint().height();
    const int frame = 2 * detail_->frameWidth();
    return std::max(forWidth, content->minimumSizeHint().height()) + frame;
}

int ListDetailLayout::detailHeight(int height, int content, int listMinimum, int spacing) {
    if (content <= 0) {
        return 0;
    }
    // With height 600, content 500, minimum 200 and spacing 8 the detail gets 392 and scrolls;
    // with height 150 the difference is negative and becomes 0.
    return std::max(0, std::min(content, height - listMinimum - spacing));
}

QSize ListDetailLayout::sizeHint() const {
    const int content = detailContentHeight();
    const QSize list = items_.isEmpty() ? QSize() : items_.first()->sizeHint();
    return {list.width(), listMinimum_ + (content > 0 ? gap_ + content : 0)};
}

QSize ListDetailLayout::minimumSize() const {
    return {0, listMinimum_};
}

void ListDetailLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (items_.size() < 2) {
        return;
    }
    const int detail = detailHeight(rect.height(), detailContentHeight(), listMinimum_, gap_);
    const int list = detail > 0 ? rect.height() - detail - gap_ : rect.height();
    items_[0]->setGeometry(QRect(rect.x(), rect.y(), rect.width(), list));
    if (detail > 0) {
        // QRect::bottom() is y + height - 1, so the 1 is added back to end the detail flush with
        // the column.
        items_[1]->setGeometry(QRect(rect.x(), rect.bottom() + 1 - detail, rect.width(), detail));
    }
}

} // namespace trevanor
