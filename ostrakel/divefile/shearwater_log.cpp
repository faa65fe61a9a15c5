// Vendor log blobs: gzip members behind a size prefix, record logs and cloud sample rows.
#include "ostrakel/divefile/shearwater_log.hpp"

#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string_view>

namespace ostrakel::ShearwaterLog {

namespace {

constexpr double psiPerBar = 14.503773773020923;
constexpr double feetToMetres = 0.3048;
/// The largest depth a cloud row may give (the vendor's 32-bit centimetre range).
constexpr double maxCloudDepth = 21474836.47;

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint32_t crcOf(std::span<const std::uint8_t> bytes) {
    // zlib takes lengths as uInt; blobs are capped at 64 MiB, far below that.
    return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

/// Raw deflate data that ends its stream with exactly `size` bytes; with the input it used.
/// The output grows as it fills, so a blob that only claims a large size costs no memory.
std::optional<std::pair<std::vector<std::uint8_t>, std::size_t>>
inflateExactly(std::span<const std::uint8_t> input, std::size_t size) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        return std::nullopt;
    }
    z.next_in = const_cast<Bytef*>(input.data()); // zlib's API is not const-correct
    z.avail_in = static_cast<uInt>(input.size());
    std::vector<std::uint8_t> out;
    int status = Z_OK;
    // One byte of room past `size` shows a stream that runs on.
    while (status == Z_OK && out.size() < size + 1) {
        const std::size_t have = z.total_out;
        const std::size_t grow =
            std::min(size + 1 - out.size(), std::max<std::size_t>(out.size(), 65536));
        out.resize(out.size() + grow);
        z.next_out = out.data() + have;
        z.avail_out = static_cast<uInt>(out.size() - have);
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && z.avail_out > 0) {
            break; // the input ended before the stream did
        }
        if (status == Z_BUF_ERROR) {
            status = Z_OK;
        }
    }
    const std::size_t written = z.total_out;
    const std::size_t consumed = z.total_in;
    inflateEnd(&z);
    if (status != Z_STREAM_END || written != size) {
        return std::nullopt;
    }
    out.resize(size);
    return std::pair{std::move(out), consumed};
}

/// A JSON number that is no boolean, or a text that reads as a finite number.
std::optional<double> numberOf(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number()) {
        const double v = value->get<double>();
        return std::isfinite(v) ? std::optional(v) : std::nullopt;
    }
    if (value->is_string()) {
        const auto v = parseDouble(value->get_ref<const std::string&>());
        return v && std::isfinite(*v) ? v : std::nullopt;
    }
    return std::nullopt;
}

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<nlohmann::json> parsed(std::span<const std::uint8_t> bytes) {
    try {
        return parseJson(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            {64, defaultLimit});
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

std::uint16_t be16(std::span<const std::uint8_t> record, std::size_t at) {
    return static_cast<std::uint16_t>(record[at] << 8 | record[at + 1]);
}

/// The sample interval in seconds and the imperial flag, each from the last record that sets
/// it.
std::pair<double, bool> pnfSettings(std::span<const std::uint8_t> log) {
    double interval = 10;
    bool imperial = false;
    for (std::size_t r = 0; r < log.size() / 32; ++r) {
        const auto record = log.subspan(r * 32, 32);
        if (record[0] == 21) {
            const auto ms = be16(record, 23);
            if (ms >= 1000 && ms <= 60000) {
                interval = ms / 1000.0;
            }
        } else if (record[0] == 16) {
            imperial = record[8] == 1;
        }
    }
    return {interval, imperial};
}

/// Water temperatures outside this range are sensor faults, not readings.
std::optional<double> celsiusWithin(double celsius) {
    return celsius >= -5 && celsius <= 45 ? std::optional(celsius) : std::nullopt;
}

double cloudInterval(const nlohmann::json& header) {
    if (const auto ms = numberOf(member(header, "sampleRateMs"));
        ms && *ms >= 1000 && *ms <= 60000) {
        return *ms / 1000;
    }
    return 10;
}

bool cloudImperial(const nlohmann::json& header) {
    const auto* flag = member(header, "imperialUnits");
    if (flag == nullptr) {
        return false;
    }
    if (flag->is_boolean()) {
        return flag->get<bool>();
    }
    if (flag->is_string() && flag->get_ref<const std::string&>() == "true") {
        return true;
    }
    const auto number = numberOf(flag);
    return number && *number == 1;
}

/// Counts UTF-16 units of a UTF-8 text: one per sequence, two for those beyond the BMP.
std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            units += c >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

std::optional<std::vector<std::uint8_t>>
unpacked(std::optional<std::span<const std::uint8_t>> blob) {
    return unpack(blob, defaultLimit);
}

} // namespace

std::optional<std::vector<std::uint8_t>> unpack(std::optional<std::span<const std::uint8_t>> blob,
                                                std::size_t limit) {
    if (!blob || blob->size() < 22 || blob->size() > defaultLimit) {
        return std::nullopt;
    }
    const auto b = *blob;
    const std::size_t size = b.size();
    const std::size_t declared = le32(b, 0);
    if (declared > limit || declared > defaultLimit || b[4] != 0x1F || b[5] != 0x8B || b[6] != 8 ||
        b[7] > 31) {
        return std::nullopt;
    }
    const std::uint8_t flags = b[7];
    std::size_t pos = 14;
    if ((flags & 4) != 0) {
        if (size < 24) {
            return std::nullopt;
        }
        const std::size_t xlen = static_cast<std::size_t>(b[14]) | static_cast<std::size_t>(b[15])
                                                                       << 8;
        if (xlen > size - 24) {
            return std::nullopt;
        }
        pos = 16 + xlen;
    }
    for (const std::uint8_t flag : {std::uint8_t{8}, std::uint8_t{16}}) {
        if ((flags & flag) == 0) {
            continue;
        }
        std::size_t zero = pos;
        while (zero < size - 8 && b[zero] != 0) {
            ++zero;
        }
        if (zero >= size - 8) {
            return std::nullopt;
        }
        pos = zero + 1;
    }
    if ((flags & 2) != 0) {
        if (pos + 2 > size - 8 ||
            (static_cast<std::uint32_t>(b[pos]) | static_cast<std::uint32_t>(b[pos + 1]) << 8) !=
                (crcOf(b.subspan(4, pos - 4)) & 0xFFFFu)) {
            return std::nullopt;
        }
        pos += 2;
    }
    if (pos >= size - 8) {
        return std::nullopt;
    }
    auto inflated = inflateExactly(b.subspan(pos), declared);
    if (!inflated) {
        return std::nullopt;
    }
    auto& [out, consumed] = *inflated;
    const std::size_t trailer = pos + consumed;
    if (trailer + 8 > size || le32(b, trailer + 4) != declared || le32(b, trailer) != crcOf(out)) {
        return std::nullopt;
    }
    for (std::size_t i = trailer + 8; i < size; ++i) {
        if (b[i] != 0) {
            return std::nullopt;
        }
    }
    return std::move(out);
}

std::vector<Sample> pnf(std::span<const std::uint8_t> log) {
    if (log.size() > defaultLimit) {
        return {};
    }
    const auto [interval, imperial] = pnfSettings(log);
    std::vector<Sample> out;
    std::size_t index = 0;
    for (std::size_t r = 0; r < log.size() / 32; ++r) {
        const auto record = log.subspan(r * 32, 32);
        if (record[0] != 1) {
            continue;
        }
        Sample sample;
        sample.seconds = static_cast<double>(index++) * interval;
        sample.depthM = be16(record, 1) / 10.0 * (imperial ? feetToMetres : 1.0);
        const double degrees = static_cast<std::int8_t>(record[14]);
        sample.temperatureC = celsiusWithin(imperial ? (degrees - 32) * 5 / 9 : degrees);
        out.push_back(sample);
    }
    return out;
}

std::vector<Tank> pnfTanks(std::span<const std::uint8_t> log) {
    const std::size_t records = log.size() / 32;
    const double interval = pnfSettings(log).first;
    std::array<Tank, 2> tanks{Tank{"T1", {}}, Tank{"T2", {}}};
    std::size_t index = 0;
    for (std::size_t r = 0; r < records; ++r) {
        const auto record = log.subspan(r * 32, 32);
        if (record[0] != 1) {
            continue;
        }
        const double time = static_cast<double>(index++) * interval;
        const std::array<std::uint16_t, 2> words{be16(record, 28), be16(record, 20)};
        for (std::size_t k = 0; k < 2; ++k) {
            // Words above 0xFFEF are the computer's no-reading marks; 0 psi is one as well.
            if (words[k] <= 0xFFEF && (words[k] & 0x0FFF) != 0) {
                tanks[k].samples.push_back({time, (words[k] & 0x0FFF) * 2 / psiPerBar});
            }
        }
    }
    std::vector<Tank> out;
    for (auto& tank : tanks) {
        if (tank.samples.size() >= 2) {
            out.push_back(std::move(tank));
        }
    }
    return out;
}

std::vector<Tank> cloudTanks(std::span<const std::uint8_t> header,
                             std::span<const std::uint8_t> rows) {
    const auto head = parsed(header);
    const auto list = parsed(rows);
    if (!head || !head->is_object() || !list || !list->is_array()) {
        return {};
    }
    const double interval = cloudInterval(*head);
    std::array<Tank, 4> tanks{Tank{"T1", {}}, Tank{"T2", {}}, Tank{"T3", {}}, Tank{"T4", {}}};
    std::size_t used = 0;
    for (const auto& row : *list) {
        if (!row.is_object()) {
            continue;
        }
        const auto depth = numberOf(member(row, "currentDepth"));
        if (!depth) {
            continue;
        }
        const auto time = numberOf(member(row, "currentTime"));
        if (!((time && *time > 0) || *depth > 0)) {
            continue;
        }
        const double seconds = static_cast<double>(used++) * interval;
        for (std::size_t k = 0; k < tanks.size(); ++k) {
            const std::string key = "aiSensor" + std::to_string(k) + "_PressurePSI";
            const auto psi = numberOf(member(row, key.c_str()));
            if (psi && *psi > 0 && *psi < 10000) {
                tanks[k].samples.push_back({seconds, *psi / psiPerBar});
            }
        }
    }
    std::vector<Tank> out;
    for (auto& tank : tanks) {
        if (tank.samples.size() >= 2) {
            out.push_back(std::move(tank));
        }
    }
    return out;
}

std::vector<Sample> cloudJson(std::span<const std::uint8_t> header,
                              std::span<const std::uint8_t> rows) {
    if (header.size() > defaultLimit || rows.size() > defaultLimit) {
        return {};
    }
    const auto head = parsed(header);
    const auto list = parsed(rows);
    if (!head || !head->is_object() || !list || !list->is_array()) {
        return {};
    }
    const bool imperial = cloudImperial(*head);
    const double interval = cloudInterval(*head);
    std::vector<Sample> out;
    for (const auto& row : *list) {
        if (!row.is_object()) {
            continue;
        }
        const auto depth = numberOf(member(row, "currentDepth"));
        if (!depth || std::fabs(*depth) > maxCloudDepth) {
            continue;
        }
        const auto time = numberOf(member(row, "currentTime"));
        if (!((time && *time > 0) || *depth > 0)) {
            continue;
        }
        Sample sample;
        sample.seconds = static_cast<double>(out.size()) * interval;
        sample.depthM = *depth * (imperial ? feetToMetres : 1.0);
        if (const auto temp = numberOf(member(row, "waterTemp"))) {
            sample.temperatureC = celsiusWithin(imperial ? (*temp - 32) * 5 / 9 : *temp);
        }
        out.push_back(sample);
    }
    return out;
}

Log read(std::optional<std::string_view> format, std::optional<std::span<const std::uint8_t>> blob1,
         std::optional<std::span<const std::uint8_t>> blob2) {
    Log log;
    if (format == "sw-pnf") {
        if (const auto data = unpacked(blob1)) {
            log.samples = pnf(*data);
            log.tanks = pnfTanks(*data);
        }
    } else if (format == "sw-cloud") {
        const auto header = unpacked(blob1);
        const auto rows = unpacked(blob2);
        if (header && rows) {
            log.samples = cloudJson(*header, *rows);
            log.tanks = cloudTanks(*header, *rows);
        }
    }
    return log;
}

std::vector<Sample> samples(std::optional<std::string_view> format,
                            std::optional<std::span<const std::uint8_t>> blob1,
                            std::optional<std::span<const std::uint8_t>> blob2) {
    return read(format, blob1, blob2).samples;
}

std::vector<Tank> tanks(std::optional<std::string_view> format,
                        std::optional<std::span<const std::uint8_t>> blob1,
                        std::optional<std::span<const std::uint8_t>> blob2) {
    return read(format, blob1, blob2).tanks;
}

std::optional<std::string> computerName(std::optional<std::string_view> fileName) {
    if (!fileName) {
        return std::nullopt;
    }
    const auto name = DiveFileImport::trimmed(fileName->substr(0, fileName->find('[')));
    if (name.empty() || utf16Length(name) > 40) {
        return std::nullopt;
    }
    return std::string(name);
}

} // namespace ostrakel::ShearwaterLog
