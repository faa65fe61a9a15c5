// Taking turns between window-modal boxes: a new one waits for the one open to close.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace trevanor::ModalTurn {

/// The modal window a new box would stand over, or null when none is open. An asker inside
/// the open modal counts too: its box would be a modal over that modal.
QWidget* inTheWay();

/// Calls `then` from the event loop once `modal` has closed, been destroyed or been hidden (at
/// once when it is hidden already), unless `context` is gone first.
void afterClosed(QWidget* modal, QObject* context, std::function<void()> then);

} // namespace trevanor::ModalTurn
