// Cards in as many equal columns of a minimum width as the available width holds.
#include "trevanor/cave/vizu_card_grid.hpp"

#include <QGridLayout>

#include <algorithm>

namespace trevanor {

namespace {
constexpr int gridGap = 10;
} // namespace

VizuCardGrid::VizuCardGrid(int minColumn, QWidget* parent)
    : QWidget(parent), minColumn_(std::max(1, minColumn)), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(gridGap);
}

void VizuCardGrid::add(QWidget* card) {
    // Columns share the width evenly; a card's wide table scrolls inside it.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cards_.push_back(card);
    place();
}

void VizuCardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void VizuCardGrid::place() {
    const int columns = std::max(1, (width() + gridGap) / (minColumn_ + gridGap));
    if (columns == columns_ && placed_ == cards_.size()) {
        return;
    }
    columns_ = columns;
    placed_ = cards_.size();
    for (auto* card : cards_) {
        grid_->removeWidget(card);
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        grid_->addWidget(cards_[i], int(i) / columns, int(i) % columns, Qt::AlignTop);
    }
    for (int c = 0; c < grid_->columnCount(); ++c) {
        grid_->setColumnStretch(c, c < columns ? 1 : 0);
    }
}

} // namespace trevanor
