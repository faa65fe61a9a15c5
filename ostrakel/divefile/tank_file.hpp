// Cylinder pressure series of any dive file the readers know, ZIP archives of them included.
#pragma once

#include "ostrakel/divefile/tank_series.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ostrakel::DiveTanks {

/// Largest inflated size of an archive's members taken together, and of each one.
inline constexpr std::size_t archiveLimit = 67108864;

/// One list of series per dive of the file, in file order: a FIT file is one dive; a ZIP
/// archive gives its members' dives in member order, archives inside it left unopened. An
/// unknown format gives nothing. Never throws.
std::vector<std::vector<Series>> read(std::span<const std::uint8_t> data,
                                      std::string_view fileName);

} // namespace ostrakel::DiveTanks
