// Tank pressures of a dive computer vendor's log blobs: the gzip packing, the record log and
// the cloud export's sample rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ostrakel::ShearwaterLog {

/// Largest unpacked size accepted.
inline constexpr std::size_t defaultLimit = 67108864;

struct TankSample {
    double seconds = 0; ///< since the dive's start
    double bar = 0;

    friend bool operator==(const TankSample&, const TankSample&) = default;
};

struct Tank {
    std::string name;
    std::vector<TankSample> samples;

    friend bool operator==(const Tank&, const Tank&) = default;
};

/// The data of a blob: a 4-byte declared size, then one gzip member whose size, checksum and
/// trailer must agree, then only zero bytes. Nothing on any mismatch, or when the declared size
/// passes `limit` or 64 MiB.
std::optional<std::vector<std::uint8_t>> unpack(std::optional<std::span<const std::uint8_t>> blob,
                                                std::size_t limit);

/// "T1" then "T2" of an unpacked record log, each only with at least 2 readings.
std::vector<Tank> pnfTanks(std::span<const std::uint8_t> log);

/// "T1" to "T4" of an unpacked cloud header and sample rows (JSON), each only with at least 2
/// readings; nothing when the header is no object or the rows no array.
std::vector<Tank> cloudTanks(std::span<const std::uint8_t> header,
                             std::span<const std::uint8_t> rows);

} // namespace ostrakel::ShearwaterLog
