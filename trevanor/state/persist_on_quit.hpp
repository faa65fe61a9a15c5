// Quitting never loses the edits of the last moments before the late save.
#pragma once

namespace trevanor {

class Store;

/// Saves the state when the event loop is about to end, whichever way it ends (the last window
/// closed, a quit command, a termination signal).
void persistOnQuit(Store& store);

} // namespace trevanor
