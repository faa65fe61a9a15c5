// Names a page of the cave wizard for the guided line flow.
#include "trevanor/cave/wizard/vizu_line_anchor.hpp"

#include <QWidget>

namespace trevanor {

void lineAnchor(QWidget* page, const std::optional<QString>& id) {
    if (!page || !id) {
        return;
    }
    page->setObjectName(*id);
    page->setAccessibleName(*id);
}

} // namespace trevanor
