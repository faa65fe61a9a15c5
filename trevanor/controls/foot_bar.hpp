// A page's bar of buttons at its foot, which the window's notice bar stands above.
#pragma once

class QWidget;

namespace trevanor {

/// Marks `bar` as a foot bar: while it is shown the window's notice bar lies above it, never
/// over its buttons, and is placed again whenever `bar` shows, hides or changes size.
void keepNoticesAbove(QWidget* bar);

/// Whether `widget` was marked by keepNoticesAbove.
bool isFootBar(const QWidget* widget);

/// The height kept free at the foot of `window` for its notice bar, edges included: a sheet
/// laid over the window stops above it, so a notice said while the sheet is open is read whole
/// beside it and the sheet's buttons stay where they are. 0 for a window without a notice bar.
int noticeRoom(const QWidget* window);

} // namespace trevanor
