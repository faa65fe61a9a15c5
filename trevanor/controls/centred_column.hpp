// A scrolling page whose content keeps a readable width, centred in wide windows.
#pragma once

#include <QScrollArea>

namespace trevanor {

/// Makes a vertical scroll area showing `content` at most `maxWidth` wide, centred.
QScrollArea* centredScroll(QWidget* content, int maxWidth, QWidget* parent);

} // namespace trevanor
