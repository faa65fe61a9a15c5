// The cave screens' two button styles: bordered and plain, both with a tall hit area.
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"

#include <QAbstractButton>
#include <QPushButton>

namespace trevanor {

void VizuTallBordered::apply(QAbstractButton* button) {
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setFlat(false);
    }
    button->setMinimumHeight(vizuTallHeight);
}

void VizuTallPlain::apply(QAbstractButton* button) {
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setFlat(true);
    }
    button->setMinimumHeight(vizuTallHeight);
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace trevanor
