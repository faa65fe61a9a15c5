// The help's launch hook: which help surface to open by itself, for screenshots and tests.
#pragma once

#include <chrono>
#include <string>

namespace trevanor::HelpDebug {

/// TREVANOR_HELP_SHOW as it was at the first call; empty when unset.
const std::string& show();
/// A card was already opened by the launch hook in this process; set once, never cleared.
bool& cardShown();
/// How long a button waits after it shows before the hook opens its card: 2.5 s, so that the
/// screen has drawn; tests set their own.
std::chrono::milliseconds& launchDelay();

} // namespace trevanor::HelpDebug
