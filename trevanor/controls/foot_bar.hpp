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

/// A blank for the foot of a page, always as tall as the window's notice bar needs (the room of
/// one line, more while a longer notice shows): the page lays out the same with a notice as
/// without, and the bar lies over the blank. Inside a scroll area the room the bar gives the
/// area comes off the blank, so the area reaches as far with a notice as without.
QWidget* noticeRoomBlank(QWidget* parent);

/// Sets every blank of `window` to `needed` pixels, or the one-line room if larger, less the
/// room its scroll area holds; called by the notice bar whenever it gives or takes room
/// (`needed` 0 while hidden).
void fitNoticeRooms(QWidget* window, int needed);

} // namespace trevanor
