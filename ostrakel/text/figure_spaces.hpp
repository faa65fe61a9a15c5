// Figures kept on one line with their units in composed documents.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::FigureSpaces {

/// The no-break space (U+00A0) that ties a figure to its unit.
inline constexpr std::string_view noBreak = "\u00a0";

/// `text` with the blank between a figure and the unit after it ("46 m", "200 bar",
/// "12 мин") made a no-break space, for every unit label of the interface language in either
/// unit system and the minute label. A unit that runs on into a longer word ("5 mixes") is
/// left alone, as is every other blank.
std::string bound(std::string_view text);

} // namespace ostrakel::FigureSpaces
