// Whether the plan menu offers its three-action form.
#pragma once

#include <string_view>

namespace ostrakel {

class LaunchEnvironment;

namespace MenuThreeActions {

inline constexpr std::string_view environmentVariable = "TREVANOR_MENU_THREE_ACTIONS";

/// On only in an isolated test build launched with the variable set to exactly "1".
bool isEnabled(bool isolated, const LaunchEnvironment& env);

} // namespace MenuThreeActions

} // namespace ostrakel
