// Taking turns between window-modal boxes: a new one waits for the one open to close.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace trevanor::ModalTurn {

/// The modal window a new box for `own`'s window would stand over, or null when none is open
/// or `own`'s window is itself the modal one.
QWidget* inTheWay(const QWidget* own);

/// Calls `then` from the event loop once `modal` has closed, unless `context` is gone first.
void afterClosed(QWidget* modal, QObject* context, std::function<void()> then);

} // namespace trevanor::ModalTurn
