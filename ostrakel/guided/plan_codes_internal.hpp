// The language choice and number texts that every guided-planner text of `PlanCodes` shares.
#pragma once

#include <string>
#include <vector>

namespace ostrakel::PlanCodes::detail {

/// The Russian template as it stands for `ru`; otherwise the English one, translated, in the
/// interface language (English when the interface is Russian).
std::string s(const char* russian, const char* english, std::vector<std::string> args, bool ru);
/// A whole number without decimals, else the shortest decimal text.
std::string plainNumber(double value);

} // namespace ostrakel::PlanCodes::detail
