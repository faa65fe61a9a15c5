// A row that holds a widget narrower than its column at its own width.
#include "trevanor/controls/bounded_row.hpp"

#include <QHBoxLayout>
#include <QWidget>

namespace trevanor {

QHBoxLayout* boundedRow(QWidget* narrow, Qt::AlignmentFlag side) {
    // A row spreads its width within each item's bounds before it asks the heights, which a
    // column does not.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (side == Qt::AlignHCenter) {
        row->addStretch(1);
    }
    row->addWidget(narrow, 1);
    row->addStretch(side == Qt::AlignHCenter ? 1 : 0);
    return row;
}

} // namespace trevanor
