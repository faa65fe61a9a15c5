// A plain cover over the page a sheet was opened from, so nothing of the page shows beside or
// under the sheet as if it were part of the form.
#pragma once

class QDialog;
class QRect;
class QWidget;

namespace trevanor {

/// While `sheet` is shown, `page` is covered by an opaque plain surface in the window's own
/// colour, below `bar`'s foot when `bar` is given and shown (a bar kept in sight stays so, and is
/// disabled while the sheet shows, then enabled again unless it was disabled before). The cover
/// follows the page's size and goes with the sheet. The window's notice bar lies over it.
/// No page, or a page that is itself a window, gets no cover.
void veilWhileShown(QDialog* sheet, QWidget* page, QWidget* bar = nullptr);

/// Marks `page` as the section the window shows (with its own header and tabs).
void markSection(QWidget* page);

/// Keeps `overlay` (a child of a marked section that speaks for the whole window, as the notice
/// bar does) above any cover laid over that section.
void keepOverCover(QWidget* overlay);

/// Installs, once per application (again: nothing), the watcher that gives every sheet its
/// cover: a modal dialog window shown over a page of a window that is no dialog covers the
/// marked section holding that page (the window's marked section when the sheet belongs to the
/// window itself), else the page. A sheet that already has a cover keeps that one; message
/// boxes, file, input and progress dialogs, and sheets over sheets get none. A sheet over a
/// marked section is also kept inside it, moved and if need be made smaller down to its
/// minimum, whenever it or the window changes: the window's other parts (a sidebar, the menu
/// bar) stay in sight; the notice bar's room at the window's foot stays free too. When a sheet
/// closes, the keys go back where they were (returnKeysAfter). Without an application: nothing.
void coverEverySheet();

/// The marked section that holds `widget`, else `widget` itself: what a sheet centred over the
/// window lies on.
QWidget* sectionOf(QWidget* widget);

/// The room on screen `sheet` may take: the marked section it lies on, else its parent's
/// window; empty without a parent.
QRect sheetRoom(const QDialog* sheet);

} // namespace trevanor
