// The cave screens' two button styles: bordered and plain, both with a tall hit area.
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"

#include <QAbstractButton>
#include <QPushButton>

#include <algorithm>

namespace trevanor {

void VizuTallBordered::apply(QAbstractButton* button) {
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setFlat(false);
    }
    button->setMinimumHeight(vizuTallHeight);
    // The style's own hint leaves a long word against the frame: a bordered button keeps room
    // on both sides of its text, whatever the language makes of it.
    if (!button->text().isEmpty()) {
        constexpr int sideRoom = 10;
        const int words = button->fontMetrics().horizontalAdvance(button->text());
        button->setMinimumWidth(std::max(button->minimumWidth(), words + 2 * sideRoom));
    }
}

void VizuTallPlain::apply(QAbstractButton* button) {
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setFlat(true);
    }
    button->setMinimumHeight(vizuTallHeight);
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace trevanor
