// The Tab order of a part built after its neighbours: the keys reach it where it lies.
#pragma once

class QWidget;

namespace trevanor::TabChain {

/// Puts the controls of `root` that take Tab, in the order they were built, right after
/// `before`: a part built later than the window around it (a page, or rows built anew) would
/// otherwise come after everything else in the window.
void follow(QWidget* before, QWidget* root);

/// The control that Tab leaves just before reaching `root`'s controls, outside `root`; null
/// when there is none.
QWidget* before(QWidget* root);

} // namespace trevanor::TabChain
