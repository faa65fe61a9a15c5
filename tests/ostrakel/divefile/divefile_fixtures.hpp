// Test helpers that write FIT files and ZIP archives byte by byte.
#pragma once

#include "ostrakel/util/deflate.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace divefile_fixtures {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes readFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(TREVANOR_TEST_DATA_DIR) / "divefile" / name,
                     std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void putLe(Bytes& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

/// The FIT format's 16-bit checksum (nibble table form).
inline std::uint16_t fitCrc(const Bytes& bytes, std::size_t from, std::size_t to) {
    static constexpr std::array<std::uint16_t, 16> table{
        0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
        0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
    std::uint16_t crc = 0;
    for (std::size_t i = from; i < to; ++i) {
        const auto byte = bytes[i];
        auto tmp = table[crc & 0xF];
        crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ table[byte & 0xF]);
        tmp = table[crc & 0xF];
        crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ table[(byte >> 4) & 0xF]);
    }
    return crc;
}

/// Records of a FIT file; `file` frames them with a header and the file checksum.
class FitWriter {
public:
    /// `fields`: (field number, size); `devSizes`: sizes of developer fields.
    FitWriter& define(int local, int global, std::vector<std::pair<int, int>> fields,
                      bool big = false, std::vector<int> devSizes = {}) {
        records_.push_back(static_cast<std::uint8_t>(0x40 | (devSizes.empty() ? 0 : 0x20) | local));
        records_.push_back(0);
        records_.push_back(big ? 1 : 0);
        if (big) {
            records_.push_back(static_cast<std::uint8_t>(global >> 8));
            records_.push_back(static_cast<std::uint8_t>(global));
        } else {
            putLe(records_, static_cast<std::uint64_t>(global), 2);
        }
        records_.push_back(static_cast<std::uint8_t>(fields.size()));
        for (const auto& [number, size] : fields) {
            records_.insert(records_.end(), {static_cast<std::uint8_t>(number),
                                             static_cast<std::uint8_t>(size), 0x84});
        }
        if (!devSizes.empty()) {
            records_.push_back(static_cast<std::uint8_t>(devSizes.size()));
            for (std::size_t i = 0; i < devSizes.size(); ++i) {
                records_.insert(records_.end(), {static_cast<std::uint8_t>(i),
                                                 static_cast<std::uint8_t>(devSizes[i]), 0});
            }
        }
        defs_[local] = {big, std::move(fields), devSizes};
        return *this;
    }

    /// One value per field, in definition order; developer bytes are filled with 0xAB.
    FitWriter& data(int local, const std::vector<std::uint64_t>& values) {
        records_.push_back(static_cast<std::uint8_t>(local));
        body(local, values);
        return *this;
    }

    FitWriter& compressed(int local, int offset, const std::vector<std::uint64_t>& values) {
        records_.push_back(static_cast<std::uint8_t>(0x80 | (local << 5) | offset));
        body(local, values);
        return *this;
    }

    FitWriter& raw(const Bytes& bytes) {
        records_.insert(records_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const Bytes& records() const { return records_; }

    /// A whole file: a header of `headerSize` (12 or 14) bytes declaring `dataSize` (the
    /// records' size when absent), the records and a correct file checksum.
    Bytes file(int headerSize = 14, std::optional<std::uint32_t> dataSize = std::nullopt,
               std::string_view magic = ".FIT") const {
        Bytes out{static_cast<std::uint8_t>(headerSize), 0x20};
        putLe(out, 2132, 2);
        putLe(out, dataSize.value_or(static_cast<std::uint32_t>(records_.size())), 4);
        out.insert(out.end(), magic.begin(), magic.end());
        if (headerSize == 14) {
            putLe(out, fitCrc(out, 0, 12), 2);
        }
        out.insert(out.end(), records_.begin(), records_.end());
        putLe(out, fitCrc(out, 0, out.size()), 2);
        return out;
    }

private:
    struct Def {
        bool big;
        std::vector<std::pair<int, int>> fields;
        std::vector<int> devSizes;
    };
    Bytes records_;
    std::map<int, Def> defs_;

    void body(int local, const std::vector<std::uint64_t>& values) {
        const auto& def = defs_.at(local);
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const auto size = def.fields[i].second;
            const auto v = i < values.size() ? values[i] : 0;
            for (int b = 0; b < size; ++b) {
                const int shift = def.big ? 8 * (size - 1 - b) : 8 * b;
                records_.push_back(shift < 64 ? static_cast<std::uint8_t>(v >> shift) : 0);
            }
        }
        for (const auto size : def.devSizes) {
            records_.insert(records_.end(), static_cast<std::size_t>(size), 0xAB);
        }
    }
};

inline std::uint32_t zipCrc(const Bytes& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const auto byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

struct ZipMember {
    std::string path;
    Bytes data;
    bool deflate = true;
    bool badCrc = false;
};

/// A ZIP archive with local headers, central directory and end record.
inline Bytes zipArchive(const std::vector<ZipMember>& members) {
    Bytes out;
    Bytes central;
    for (const auto& m : members) {
        Bytes stored = m.data;
        if (m.deflate) {
            const auto packed = ostrakel::Deflate::compress(
                std::string_view(reinterpret_cast<const char*>(m.data.data()), m.data.size()));
            stored = Bytes(packed->begin(), packed->end());
        }
        const auto crc = zipCrc(m.data) ^ (m.badCrc ? 1u : 0u);
        const auto offset = out.size();
        const auto header = [&](Bytes& b, bool isCentral) {
            putLe(b, isCentral ? 0x02014B50u : 0x04034B50u, 4);
            if (isCentral) {
                putLe(b, 20, 2);
            }
            putLe(b, 20, 2);
            putLe(b, 0, 2);
            putLe(b, m.deflate ? 8 : 0, 2);
            putLe(b, 0, 4);
            putLe(b, crc, 4);
            putLe(b, stored.size(), 4);
            putLe(b, m.data.size(), 4);
            putLe(b, m.path.size(), 2);
            putLe(b, 0, 2);
            if (isCentral) {
                putLe(b, 0, 2);
                putLe(b, 0, 2);
                putLe(b, 0, 2);
                putLe(b, 0, 4);
                putLe(b, offset, 4);
            }
            b.insert(b.end(), m.path.begin(), m.path.end());
        };
        header(out, false);
        out.insert(out.end(), stored.begin(), stored.end());
        header(central, true);
    }
    const auto centralOffset = out.size();
    out.insert(out.end(), central.begin(), central.end());
    putLe(out, 0x06054B50u, 4);
    putLe(out, 0, 4);
    putLe(out, members.size(), 2);
    putLe(out, members.size(), 2);
    putLe(out, central.size(), 4);
    putLe(out, centralOffset, 4);
    putLe(out, 0, 2);
    return out;
}

/// A vendor log blob: the declared size, a gzip member with the optional header fields of
/// `flags` (extra 4, name 8, comment 16, header checksum 2), then `padding` zero bytes.
inline Bytes gzipBlob(const Bytes& data, std::uint8_t flags = 0, std::size_t padding = 0) {
    Bytes out;
    putLe(out, data.size(), 4);
    out.insert(out.end(), {0x1F, 0x8B, 8, flags, 0, 0, 0, 0, 0, 3});
    if ((flags & 4) != 0) {
        putLe(out, 3, 2);
        out.insert(out.end(), {'a', 'b', 'c'});
    }
    if ((flags & 8) != 0) {
        out.insert(out.end(), {'l', 'o', 'g', 0});
    }
    if ((flags & 16) != 0) {
        out.insert(out.end(), {'n', 'o', 't', 'e', 0});
    }
    if ((flags & 2) != 0) {
        putLe(out, zipCrc(Bytes(out.begin() + 4, out.end())) & 0xFFFF, 2);
    }
    const auto packed = ostrakel::Deflate::compress(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    out.insert(out.end(), packed->begin(), packed->end());
    putLe(out, zipCrc(data), 4);
    putLe(out, data.size(), 4);
    out.insert(out.end(), padding, 0);
    return out;
}

} // namespace divefile_fixtures
