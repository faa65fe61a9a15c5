// The Tab order of a part built after its neighbours: the keys reach it where it lies.
#pragma once

class QLayout;
class QWidget;

namespace trevanor::TabChain {

/// Puts the controls of `root` that take Tab, in the order they were built, right after
/// `before`: a part built later than the window around it (a page, or rows built anew) would
/// otherwise come after everything else in the window.
void follow(QWidget* before, QWidget* root);

/// The control that Tab leaves just before reaching `root`'s controls, outside `root`; null
/// when there is none.
QWidget* before(QWidget* root);

/// Puts the controls of `part`, in the order they stand, where the part stands among its
/// neighbours: after the control before it on screen, or, when it leads its column, before the
/// column's first control. Nothing changes when the part has no neighbour that takes Tab.
void place(QWidget* part);
/// The same right after `after`, a control of the same window, wherever it stands.
void place(QWidget* part, QWidget* after);
/// The same for the widgets `rows` lays out, taken as one part.
void place(QLayout* rows);

/// `place` once the caller has filled the part: on the next turn of the event loop, never
/// after the part has gone.
void placeSoon(QWidget* part);
void placeSoon(QLayout* rows);

/// Marks `widget` as on its way out (hidden, deleted later): nothing is placed after it.
void leaving(QWidget* widget);

} // namespace trevanor::TabChain
