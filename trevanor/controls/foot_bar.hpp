// A page's bar of buttons at its foot, which the window's notice bar stands above.
#pragma once

class QWidget;

namespace trevanor {

/// Marks `bar` as a foot bar: while it is shown the window's notice bar lies above it, never
/// over its buttons, and is placed again whenever `bar` shows, hides or changes size.
void keepNoticesAbove(QWidget* bar);

/// Whether `widget` was marked by keepNoticesAbove.
bool isFootBar(const QWidget* widget);

} // namespace trevanor
