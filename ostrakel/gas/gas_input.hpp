// Reading a gas typed by the diver ("EAN32", "Tx 18/45", "воздух") into a mix and its name.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ostrakel::GasInput {

/// Reasons a text is not a gas. They are keys: callers choose the words shown for them.
namespace Code {
inline constexpr std::string_view empty = "Empty";     ///< nothing but white space
inline constexpr std::string_view o2Range = "O2Range"; ///< oxygen outside 1 to 100 %
inline constexpr std::string_view needTwo = "NeedTwo"; ///< one number where two are needed
inline constexpr std::string_view sum = "Sum";         ///< oxygen and helium above 100 %
inline constexpr std::string_view unknown = "Unknown"; ///< no accepted form
} // namespace Code

/// A gas and its conventional typed name: "Air", "O2", "EAN32", "Tx 18/45", "Hx 10/90".
struct Ok {
    Gas gas;
    std::string text;

    friend bool operator==(const Ok&, const Ok&) = default;
};

struct Bad {
    std::string code; ///< one of `Code`

    friend bool operator==(const Bad&, const Bad&) = default;
};

using Result = std::variant<Ok, Bad>;

/// Accepts, ignoring case (full Unicode lower-casing) and surrounding white space: "air" /
/// "воздух" and "o2" / "oxygen" / "кислород" (inner spaces ignored); "ean", "nx" or "nitrox"
/// and 1 to 3 digits (inner spaces ignored); and, after an optional leading "trimix", "heliox",
/// "тримикс", "гелиокс", "tx", "hx" or "тх", oxygen and helium percentages of 1 to 3 digits
/// separated by "/", "," or white space. Digits of any script count by their value (full-width
/// "３２" is 32). The name follows the mix, not the word typed: "hx 20/40" is "Tx 20/40".
Result check(std::optional<std::string_view> text);
/// The gas of an accepted text.
std::optional<Gas> parse(std::optional<std::string_view> text);
/// The conventional name of an accepted text.
std::optional<std::string> normalize(std::optional<std::string_view> text);
/// The code of a refused text.
std::optional<std::string> problem(std::optional<std::string_view> text);

/// "Air" for 21, "O2" for 100, else "EAN" and the percentage.
std::string nitroxName(int percent);

} // namespace ostrakel::GasInput
