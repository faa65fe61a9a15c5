// Whether the plan menu offers its three-action form, and its built-in text table.
#pragma once

#include "ostrakel/text/built_in_table.hpp"

#include <string>
#include <string_view>

namespace ostrakel {

class LaunchEnvironment;

namespace MenuThreeActions {

inline constexpr std::string_view environmentVariable = "TREVANOR_MENU_THREE_ACTIONS";

/// On only in an isolated test build launched with the variable set to exactly "1".
bool isEnabled(bool isolated, const LaunchEnvironment& env);

/// The menu's labels in the six interface languages, built once; the section navigation takes
/// the title of its last section ("m3More") from it too.
const BuiltInTable& table();
/// The text of `id` in `language`, else in English, else `id` itself.
std::string text(std::string_view id, std::string_view language);

} // namespace MenuThreeActions

} // namespace ostrakel
