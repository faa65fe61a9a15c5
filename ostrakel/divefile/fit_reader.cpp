// The depth and temperature samples of a FIT activity file.
#include "ostrakel/divefile/fit_reader.hpp"

#include <array>

namespace ostrakel::FIT {

namespace {

// Seconds from 1970-01-01 to the FIT origin 1989-12-31 00:00 UTC.
constexpr double epochS = 631065600.0;
constexpr int recordMessage = 20;

struct Field {
    std::uint8_t num;
    std::uint8_t size;
};

struct Def {
    bool bigEndian = false;
    std::uint16_t global = 0;
    std::vector<Field> fields;
    std::size_t devSize = 0;
    std::size_t size = 0; ///< regular fields and developer fields together
};

std::uint32_t read32(const std::uint8_t* p, bool bigEndian) {
    return bigEndian ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                           (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]}
                     : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                           (std::uint32_t{p[1]} << 8) | std::uint32_t{p[0]};
}

std::optional<FITSample> sample(const Def& def, const std::uint8_t* message,
                                std::optional<std::uint32_t> timestamp) {
    std::optional<double> depth, temperature;
    const std::uint8_t* p = message;
    for (const auto& f : def.fields) {
        if (f.num == 253 && f.size == 4) {
            if (const auto v = read32(p, def.bigEndian); v != 0xFFFFFFFFu) {
                timestamp = v;
            }
        } else if (f.num == 92 && f.size == 4) {
            if (const auto v = read32(p, def.bigEndian); v != 0xFFFFFFFFu) {
                depth = static_cast<double>(v) / 1000.0;
            }
        } else if (f.num == 13 && f.size == 1) {
            if (p[0] != 0x7F) {
                temperature = static_cast<double>(static_cast<std::int8_t>(p[0]));
            }
        }
        p += f.size;
    }
    if (!timestamp) {
        return std::nullopt;
    }
    return FITSample{Date::fromSecondsSince1970(epochS + static_cast<double>(*timestamp)), depth,
                     temperature};
}

} // namespace

std::vector<FITSample> samples(std::span<const std::uint8_t> data) {
    if (data.size() < 12) {
        throw FITError(FITError::Kind::notFIT);
    }
    const std::size_t header = data[0];
    if (header < 12 || data.size() < header || data[8] != '.' || data[9] != 'F' ||
        data[10] != 'I' || data[11] != 'T') {
        throw FITError(FITError::Kind::notFIT);
    }
    const std::uint64_t dataSize = read32(data.data() + 4, false);
    const std::size_t end =
        static_cast<std::size_t>(std::min<std::uint64_t>(header + dataSize, data.size()));
    std::vector<FITSample> out;
    std::array<std::optional<Def>, 16> defs{};
    std::uint32_t running = 0;
    std::size_t pos = header;
    auto truncated = [] { return FITError(FITError::Kind::truncated); };
    while (pos < end) {
        const std::uint8_t h = data[pos];
        if ((h & 0x80) != 0) {
            const std::uint32_t offset = h & 0x1F;
            const std::uint32_t low = running & 0x1F;
            running = (running & ~std::uint32_t{0x1F}) + offset + (offset < low ? 32 : 0);
            const auto& def = defs[(h >> 5) & 0x03];
            if (!def || def->size > end - pos - 1) {
                throw truncated();
            }
            if (def->global == recordMessage) {
                if (auto s = sample(*def, data.data() + pos + 1, running)) {
                    out.push_back(*s);
                }
            }
            pos += 1 + def->size;
        } else if ((h & 0x40) != 0) {
            if (end - pos < 6) {
                throw truncated();
            }
            Def def;
            def.bigEndian = data[pos + 2] == 1;
            def.global = def.bigEndian
                             ? static_cast<std::uint16_t>((data[pos + 3] << 8) | data[pos + 4])
                             : static_cast<std::uint16_t>((data[pos + 4] << 8) | data[pos + 3]);
            const std::size_t count = data[pos + 5];
            std::size_t at = pos + 6;
            if (count * 3 > end - at) {
                throw truncated();
            }
            for (std::size_t i = 0; i < count; ++i, at += 3) {
                def.fields.push_back({data[at], data[at + 1]});
                def.size += data[at + 1];
            }
            if ((h & 0x20) != 0) {
                if (at >= end) {
                    throw truncated();
                }
                const std::size_t devCount = data[at++];
                if (devCount * 3 > end - at) {
                    throw truncated();
                }
                for (std::size_t i = 0; i < devCount; ++i, at += 3) {
                    def.devSize += data[at + 1];
                }
                def.size += def.devSize;
            }
            defs[h & 0x0F] = std::move(def);
            pos = at;
        } else {
            const auto& def = defs[h & 0x0F];
            if (!def || def->size > end - pos - 1) {
                throw truncated();
            }
            const std::uint8_t* p = data.data() + pos + 1;
            for (const auto& f : def->fields) {
                if (f.num == 253 && f.size == 4) {
                    if (const auto v = read32(p, def->bigEndian); v != 0xFFFFFFFFu) {
                        running = v;
                    }
                }
                p += f.size;
            }
            if (def->global == recordMessage) {
                if (auto s = sample(*def, data.data() + pos + 1, std::nullopt)) {
                    out.push_back(*s);
                }
            }
            pos += 1 + def->size;
        }
    }
    return out;
}

} // namespace ostrakel::FIT
