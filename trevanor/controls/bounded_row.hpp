// A row that holds a widget narrower than its column at its own width, so the column asks its
// wrapped height at the width it is given.
#pragma once

#include <Qt>

class QHBoxLayout;
class QWidget;

namespace trevanor {

/// `narrow` (with a maximum or fixed width) in a row of its own, at the left or centred. A column
/// asks a widget placed in it directly for its wrapped height at the column's width, which for
/// a narrower widget is too little: the column then squeezes it or the widgets below it.
QHBoxLayout* boundedRow(QWidget* narrow, Qt::AlignmentFlag side = Qt::AlignLeft);

} // namespace trevanor
