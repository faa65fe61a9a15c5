// The diver's gas prices in the data folder's "gasprices.json".
#pragma once

#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace ostrakel {

/// The prices file cannot be read or written, or holds no valid prices.
class GasPricesFileError : public Error {
public:
    using Error::Error;
};

namespace GasPricesFile {

inline constexpr std::string_view fileName = "gasprices.json";
/// A prices record is a few hundred bytes; anything far larger is not one.
inline constexpr std::uintmax_t maxBytes = 64 * 1024;

/// The stored prices; nothing when the file does not exist. Throws `GasPricesFileError` when
/// the file is not a regular file (a symbolic link included), is too large, cannot be read, is
/// malformed, or holds prices that are not valid.
std::optional<GasPrices> read(const std::filesystem::path& folder);
/// The stored prices when the file holds valid ones, else the defaults. Never throws.
GasPrices load(const std::filesystem::path& folder);
/// Writes `prices` whole and atomically (a new file renamed over the old one). Throws
/// `GasPricesFileError`, keeping the old file, when the prices are not valid, when the file's
/// place holds anything but a regular file (a symbolic link included), or when writing fails.
void save(const std::filesystem::path& folder, const GasPrices& prices);

} // namespace GasPricesFile

} // namespace ostrakel
