// A page taken off screen waits for its deletion without running anything.
#pragma once

class QObject;
class QWidget;

namespace trevanor {

/// Stops everything in `page` that could still run before its deferred deletion: its timers
/// (the delayed calls it owns too), its queued calls and the connections into it from `source`
/// and its children (the state), from `window` and from the application.
void quieten(QWidget& page, QObject& source, QObject& window);

} // namespace trevanor
