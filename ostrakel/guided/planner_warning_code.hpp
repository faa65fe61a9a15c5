// The argument of a planner warning's code in a guided summary: the catalogue id and arguments
// it was rendered from, so that a kept summary speaks the language of the moment.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel {

struct PlanWarning;

namespace PlannerWarningCode {

/// The id and arguments of a catalogued warning as a JSON object, else its text.
std::string argument(const PlanWarning& warning);
/// The warning in the current language and unit system; an argument that is a plain text
/// (summaries kept before ids were) or cannot be read is shown as it stands.
std::string text(std::string_view argument);
/// The text the warning was computed with, in the language of that moment.
std::string computedText(std::string_view argument);
/// Whether the warning is a CNS past its limit, the plan's or its bailout's; false for a
/// plain text or a damaged argument.
bool cnsOverLimit(std::string_view argument);

} // namespace PlannerWarningCode

} // namespace ostrakel
