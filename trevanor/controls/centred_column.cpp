// A scrolling page whose content keeps a readable width, centred in wide windows.
#include "trevanor/controls/centred_column.hpp"

#include <QHBoxLayout>

namespace trevanor {

QScrollArea* centredScroll(QWidget* content, int maxWidth, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    content->setParent(holder);
    content->setMaximumWidth(maxWidth);
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    scroll->setWidget(holder);
    return scroll;
}

} // namespace trevanor
