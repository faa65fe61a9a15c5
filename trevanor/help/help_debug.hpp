// The help's launch hook: which help surface to open by itself, for screenshots and tests.
#pragma once

#include <string>

namespace trevanor::HelpDebug {

/// TREVANOR_HELP_SHOW as it was at the first call; empty when unset.
const std::string& show();
/// A card was already opened by the launch hook in this process; set once, never cleared.
bool& cardShown();

} // namespace trevanor::HelpDebug
