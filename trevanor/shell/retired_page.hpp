// A page taken off screen waits for its deletion without running anything.
#pragma once

class QObject;
class QWidget;

namespace trevanor {

/// Stops everything in `page` that could still run before its deferred deletion: its timers, its
/// queued calls and the connections from `source` and its children (the state) into it.
void quieten(QWidget& page, QObject& source);

} // namespace trevanor
