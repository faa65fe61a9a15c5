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
/// without, and the bar lies over the blank. A scroll area holding one keeps no other room.
QWidget* noticeRoomBlank(QWidget* parent);

/// Whether `widget` holds a noticeRoomBlank.
bool holdsNoticeRoom(const QWidget* widget);

/// Sets every blank of `window` to `needed` pixels, or the one-line room if larger; called by
/// the notice bar as it shows, changes height or hides (then with 0).
void fitNoticeRooms(QWidget* window, int needed);

} // namespace trevanor
