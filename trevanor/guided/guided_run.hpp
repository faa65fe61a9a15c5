// Waiting for a guided plan's run on the main thread, with the model's time-out, and logging
// that run as a dive.
#pragma once

#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <functional>
#include <optional>

class QObject;

namespace trevanor {

class Store;

namespace GuidedRun {

/// The mode's run (cached or computed off the main thread), handed to `done` exactly once on
/// the main thread; nothing when it does not come back within the model's run time-out. Not
/// called at all once `context` is gone.
void await(Store& store, ostrakel::ProvMode mode, QObject* context,
           std::function<void(std::optional<ostrakel::DuzeduridRun>)> done);

/// Logs the mode's run with `tree` as the dive it came from and marks the plan dived; says so
/// when no run comes. `after` gets whether the dive was logged.
void logDive(Store& store, ostrakel::ProvMode mode, ostrakel::ModeTree tree, QObject* context,
             std::function<void(bool)> after = {});

} // namespace GuidedRun

} // namespace trevanor
