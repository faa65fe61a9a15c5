// The language choice and number texts that every guided-planner text of `PlanCodes` shares.
#pragma once

#include "ostrakel/text/units.hpp"

#include <string>
#include <vector>

namespace ostrakel::PlanCodes::detail {

/// The Russian template as it stands for `ru`; otherwise the English one, translated, in the
/// interface language (English when the interface is Russian).
std::string s(const char* russian, const char* english, std::vector<std::string> args, bool ru);
/// A whole number without decimals, else the shortest decimal text.
std::string plainNumber(double value);
/// The language `s` writes in.
std::string languageFor(bool ru);
/// The word of `quantity` in the diver's units, or in `system`, in the language `s` writes in:
/// the same word every other figure of the application carries.
std::string unitWord(UnitQuantity quantity, bool ru, std::optional<UnitSystem> system = {});
std::string minuteWord(bool ru);
/// The catalogue text `id` in the language `s` writes in.
std::string catalogText(int id, const std::vector<std::string>& args, bool ru);

} // namespace ostrakel::PlanCodes::detail
