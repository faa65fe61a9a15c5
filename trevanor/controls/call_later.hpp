// A delayed call owned by an object: it goes with its owner and stops with its timers.
#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace trevanor {

/// Runs `call` once after `delay` on `owner`'s thread, from a timer that is `owner`'s child: a
/// page that stops its timers or goes stops the call too, which a plain single shot would not.
void callLater(QObject& owner, std::chrono::milliseconds delay, std::function<void()> call);

} // namespace trevanor
