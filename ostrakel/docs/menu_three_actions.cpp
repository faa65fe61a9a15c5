// Whether the plan menu offers its three-action form.
#include "ostrakel/docs/menu_three_actions.hpp"

#include "ostrakel/util/launch_environment.hpp"

namespace ostrakel::MenuThreeActions {

bool isEnabled(bool isolated, const LaunchEnvironment& env) {
    return isolated && env.value(environmentVariable) == std::optional<std::string_view>("1");
}

} // namespace ostrakel::MenuThreeActions
