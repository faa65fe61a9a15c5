// A polite end of the session (SIGTERM, SIGINT, SIGHUP) quits the event loop like a window close.
#pragma once

namespace trevanor {

/// Turns the three signals into `QCoreApplication::quit()` on the GUI thread, so that
/// everything connected to `aboutToQuit` (saving above all) still runs. Call once, after the
/// application object exists.
void quitOnTerminationSignals();

} // namespace trevanor
