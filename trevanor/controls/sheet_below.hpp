// A sheet held inside the window it belongs to, below the bar of the page that opened it.
#pragma once

class QDialog;
class QWidget;

namespace trevanor {

/// Keeps `sheet` (a dialog window with a parent) inside its parent's window and below `bar`
/// (none, or hidden: the window's top), at most as tall as it is now, its buttons always in
/// the window: the content scrolls inside the sheet instead. Fitted as it comes on screen and
/// whenever the window is resized or moved. A room smaller than the sheet's own minimum
/// leaves it at that minimum.
void keepSheetBelow(QDialog* sheet, QWidget* bar);

} // namespace trevanor
