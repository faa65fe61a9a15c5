// Helpers for controls that rebuild their rows from the state.
#include "trevanor/controls/rebuild.hpp"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace trevanor::Rebuild {

void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QVBoxLayout* freshContent(QWidget* owner, QVBoxLayout* outer, QWidget*& content) {
    if (content) {
        content->hide();
        content->deleteLater();
    }
    content = new QWidget(owner);
    outer->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    return column;
}

} // namespace trevanor::Rebuild
