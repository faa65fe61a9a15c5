// Which wording of a help or manual text the diver's unit system reads.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::HelpText {

/// The ending of a text key's variant for the imperial system: prose that names a unit ("litres
/// used", "15–20 L/min") has a second wording under the key with this ending, which lookups
/// take while the unit system is imperial. A key without one reads the same in both systems.
inline constexpr std::string_view imperialSuffix = ".imperial";
/// The key of `key`'s variant in the current unit system; empty where there is none to try.
std::string unitVariant(std::string_view key);

} // namespace ostrakel::HelpText
