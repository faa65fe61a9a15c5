// A dive computer vendor's log blobs: the gzip packing, the record log and the cloud export's
// sample rows, read into depth samples and tank pressures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::ShearwaterLog {

/// Largest unpacked size accepted.
inline constexpr std::size_t defaultLimit = 67108864;

struct Sample {
    double seconds = 0; ///< since the dive's start
    double depthM = 0;
    std::optional<double> temperatureC{};

    friend bool operator==(const Sample&, const Sample&) = default;
};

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

/// Samples and tanks of one log, its blobs unpacked once.
struct Log {
    std::vector<Sample> samples;
    std::vector<Tank> tanks;
};

/// "sw-pnf" reads `blob1`, "sw-cloud" reads `blob1` as header and `blob2` as rows; a missing
/// or other format, or a blob that does not unpack, gives an empty log.
Log read(std::optional<std::string_view> format, std::optional<std::span<const std::uint8_t>> blob1,
         std::optional<std::span<const std::uint8_t>> blob2);
std::vector<Sample> samples(std::optional<std::string_view> format,
                            std::optional<std::span<const std::uint8_t>> blob1,
                            std::optional<std::span<const std::uint8_t>> blob2);
std::vector<Tank> tanks(std::optional<std::string_view> format,
                        std::optional<std::span<const std::uint8_t>> blob1,
                        std::optional<std::span<const std::uint8_t>> blob2);

/// The sample records of an unpacked record log, one sample interval apart (10 s unless the
/// log gives 1…60 s); imperial logs are converted; temperatures outside −5…45 °C are dropped.
std::vector<Sample> pnf(std::span<const std::uint8_t> log);

/// "T1" then "T2" of an unpacked record log, each only with at least 2 readings.
std::vector<Tank> pnfTanks(std::span<const std::uint8_t> log);

/// "T1" to "T4" of an unpacked cloud header and sample rows (JSON), each only with at least 2
/// readings; nothing when the header is no object or the rows no array.
std::vector<Tank> cloudTanks(std::span<const std::uint8_t> header,
                             std::span<const std::uint8_t> rows);

/// The rows of an unpacked cloud log with a finite depth that were logged under water (a time
/// or depth above 0), one sample interval apart; nothing when the header is no object or the
/// rows no array.
std::vector<Sample> cloudJson(std::span<const std::uint8_t> header,
                              std::span<const std::uint8_t> rows);

/// The computer's name: the log file name before its first "[", trimmed; nothing when that is
/// empty or longer than 40 UTF-16 units.
std::optional<std::string> computerName(std::optional<std::string_view> fileName);

} // namespace ostrakel::ShearwaterLog
