// The help's launch hook: which help surface to open by itself, for screenshots and tests.
#include "trevanor/help/help_debug.hpp"

#include "ostrakel/util/launch_environment.hpp"

namespace trevanor::HelpDebug {

const std::string& show() {
    static const std::string value = [] {
        const auto env = ostrakel::LaunchEnvironment::process();
        return std::string(env.value("TREVANOR_HELP_SHOW").value_or(""));
    }();
    return value;
}

bool& cardShown() {
    static bool shown = false;
    return shown;
}

std::chrono::milliseconds& launchDelay() {
    static std::chrono::milliseconds delay{2500};
    return delay;
}

} // namespace trevanor::HelpDebug
