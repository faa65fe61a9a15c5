// Subsurface sample pressures, from the same pass that reads the dives.
#include "ostrakel/divefile/subsurface_tanks.hpp"

#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/xml_dives_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::DiveTanks {

namespace {

constexpr double psiPerBar = 14.503773773020923;

} // namespace

std::optional<double> pressureBar(std::string_view text) {
    const auto value = DiveFileImport::trimmed(text);
    // Without a space, find gives npos and the whole text is the word. "3000 psi" gives 3000,
    // which the suffix then turns into about 206.8 bar; "200.5 bar" and a bare 200.5 both stay
    // 200.5.
    const auto word = value.substr(0, value.find(' '));
    const auto number = parseDouble(word);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return value.ends_with("psi") ? *number / psiPerBar : *number;
}

std::vector<std::vector<Series>> subsurface(std::span<const std::uint8_t> data) {
    return detail::tankLists(detail::parseSubsurface(data));
}

} // namespace ostrakel::DiveTanks
