// A titled card of the cave result column.
#include "trevanor/cave/vizu_card.hpp"

#include "trevanor/controls/text_styles.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

VizuCard::VizuCard(const QString& title, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(6);
    title_ = new QLabel(title, this);
    title_->setObjectName("vizuCard.title");
    title_->setWordWrap(true);
    TextStyles::headline(title_);
    column->addWidget(title_);
    body_ = new QVBoxLayout();
    body_->setSpacing(4);
    column->addLayout(body_);
    column->addStretch(1);
}

} // namespace trevanor
