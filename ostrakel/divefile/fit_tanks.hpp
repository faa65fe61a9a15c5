// Cylinder pressure series of a FIT activity, from its tank update messages.
#pragma once

#include "ostrakel/divefile/tank_series.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace ostrakel::DiveTanks {

/// One series per tank sensor, named "T1", "T2", … in the order the sensors first appear.
/// Updates without a pressure, with the invalid pressure or without a timestamp are skipped.
std::vector<Series> fit(std::span<const std::uint8_t> data);

} // namespace ostrakel::DiveTanks
