// Cylinder pressure series of the dives in a Subsurface XML log.
#pragma once

#include "ostrakel/divefile/tank_series.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ostrakel::DiveTanks {

/// One list per dive, in document order, from the samples of each dive's first dive computer;
/// series are named "T1" to "T3". A document that fails to parse keeps the dives completed
/// before the fault. Never throws.
std::vector<std::vector<Series>> subsurface(std::span<const std::uint8_t> data);

/// A pressure text in bar: the first word as a number, divided by the psi factor when the text
/// ends in "psi". Nothing when there is no finite number.
std::optional<double> pressureBar(std::string_view text);

} // namespace ostrakel::DiveTanks
