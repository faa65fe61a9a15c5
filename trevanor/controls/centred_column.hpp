// A scrolling page whose content keeps a readable width, centred in wide windows.
#pragma once

#include <QScrollArea>

namespace trevanor {

/// Makes a vertical scroll area showing `content` at most `maxWidth` wide, centred.
QScrollArea* centredScroll(QWidget* content, int maxWidth, QWidget* parent);

/// Hands the wheel turned over `page` outside `area` (the empty sides of a page whose column
/// scrolls on its own) to `area`, so the page scrolls wherever the pointer rests on it.
void scrollFromMargins(QWidget* page, QAbstractScrollArea* area);

} // namespace trevanor
