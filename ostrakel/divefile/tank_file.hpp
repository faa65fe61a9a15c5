// Cylinder pressure series of any dive file the readers know, ZIP archives of them included.
#pragma once

#include "ostrakel/divefile/shearwater_log.hpp"
#include "ostrakel/divefile/tank_series.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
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

/// Series of a vendor log: "sw-pnf" reads `blob1`, "sw-cloud" reads `blob1` as header and
/// `blob2` as rows; sample times become `start` (ms since 1970) plus their seconds. Any other
/// or missing format, or a blob that does not unpack, gives nothing. Never throws.
std::vector<Series> shearwater(std::optional<std::string_view> format,
                               std::optional<std::span<const std::uint8_t>> blob1,
                               std::optional<std::span<const std::uint8_t>> blob2,
                               std::int64_t start);

/// The series of an unpacked vendor log with times `start` (ms since 1970) plus their
/// seconds; samples whose time does not fit are dropped.
std::vector<Series> fromLog(const std::vector<ShearwaterLog::Tank>& tanks, std::int64_t start);

} // namespace ostrakel::DiveTanks
