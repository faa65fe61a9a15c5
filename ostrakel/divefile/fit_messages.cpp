// FIT record walk: header, definitions, data messages and compressed timestamp headers.
#include "ostrakel/divefile/fit_messages.hpp"

#include <array>
#include <utility>
#include <vector>

namespace ostrakel::FitMessages {

namespace {

constexpr int timestampField = 253;
constexpr std::uint32_t invalidTimestamp = 0xFFFFFFFFu;

struct Def {
    bool big = false;
    int global = 0;
    std::vector<std::pair<int, int>> fields; ///< (field number, size in bytes)
    std::uint64_t devSize = 0;
    /// Field bytes plus developer bytes; 64 bits so a sum of byte counts can never wrap.
    std::uint64_t size = 0;
};

std::uint32_t readUnsigned(const std::uint8_t* p, int count, bool big) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const int shift = big ? 8 * (count - 1 - i) : 8 * i;
        value |= static_cast<std::uint32_t>(p[i]) << shift;
    }
    return value;
}

/// The message's own timestamp: the last of its timestamp fields that is not the invalid marker.
std::optional<std::uint32_t> ownTimestamp(const Def& def, const std::uint8_t* message) {
    std::optional<std::uint32_t> found;
    std::size_t offset = 0;
    for (const auto& [number, size] : def.fields) {
        if (number == timestampField && size == 4) {
            const auto value = readUnsigned(message + offset, 4, def.big);
            if (value != invalidTimestamp) {
                found = value;
            }
        }
        offset += static_cast<std::size_t>(size);
    }
    return found;
}

Fields readFields(const Def& def, const std::uint8_t* message) {
    Fields fields;
    std::size_t offset = 0;
    for (const auto& [number, size] : def.fields) {
        const bool readable = size == 1 || size == 2 || size == 3 || size == 4 || size == 8;
        if (readable && !(number == timestampField && size == 4)) {
            fields[number] = readUnsigned(message + offset, size < 4 ? size : 4, def.big);
        }
        offset += static_cast<std::size_t>(size);
    }
    return fields;
}

} // namespace

void visit(std::span<const std::uint8_t> data, const std::set<int>& wanted,
           const Visitor& visitor) {
    const std::uint64_t fileSize = data.size();
    if (fileSize < 12) {
        return;
    }
    const std::uint64_t headerSize = data[0];
    if (headerSize < 12 || headerSize > fileSize || data[8] != '.' || data[9] != 'F' ||
        data[10] != 'I' || data[11] != 'T') {
        return;
    }
    const std::uint64_t dataSize = readUnsigned(data.data() + 4, 4, false);
    const std::uint64_t end = std::min(headerSize + dataSize, fileSize);
    std::uint64_t pos = headerSize;
    std::uint32_t running = 0;
    std::array<std::optional<Def>, 16> defs;

    // Every branch either moves `pos` forward by at least one byte or returns.
    const auto deliver = [&](const Def& def, std::optional<std::uint32_t> timestamp) {
        const auto* message = data.data() + pos;
        if (wanted.contains(def.global)) {
            std::optional<std::int64_t> ts;
            if (timestamp) {
                ts = *timestamp;
            }
            visitor(def.global, readFields(def, message), ts);
        }
        pos += def.size;
    };

    while (pos < end) {
        const std::uint8_t h = data[pos];
        if (h >= 128) {
            const std::uint32_t offset = h & 0x1Fu;
            const std::uint32_t old = running & 0x1Fu;
            running = (running & ~0x1Fu) | offset;
            if (offset < old) {
                running += 32;
            }
            const auto& def = defs[(h >> 5) & 3];
            if (!def || pos + 1 + def->size > end) {
                return;
            }
            pos += 1;
            const auto own = ownTimestamp(*def, data.data() + pos);
            deliver(*def, own ? own : std::optional(running));
        } else if (h >= 64) {
            if (pos + 6 > end) {
                return;
            }
            const auto* p = data.data() + pos + 1;
            Def def;
            def.big = p[1] == 1;
            def.global = static_cast<int>(readUnsigned(p + 2, 2, def.big));
            const std::uint64_t n = p[4];
            std::uint64_t next = pos + 6 + 3 * n;
            if (next > end) {
                return;
            }
            for (std::uint64_t i = 0; i < n; ++i) {
                const auto* f = p + 5 + 3 * i;
                def.fields.emplace_back(f[0], f[1]);
                def.size += f[1];
            }
            if ((h & 0x20) != 0) {
                if (next + 1 > end) {
                    return;
                }
                const std::uint64_t m = data[next];
                if (next + 1 + 3 * m > end) {
                    return;
                }
                for (std::uint64_t i = 0; i < m; ++i) {
                    def.devSize += data[next + 1 + 3 * i + 1];
                }
                next += 1 + 3 * m;
            }
            def.size += def.devSize;
            defs[h & 0x0F] = std::move(def);
            pos = next;
        } else {
            const auto& def = defs[h & 0x0F];
            if (!def || pos + 1 + def->size > end) {
                return;
            }
            pos += 1;
            const auto own = ownTimestamp(*def, data.data() + pos);
            if (own) {
                running = *own;
            }
            deliver(*def, own);
        }
    }
}

} // namespace ostrakel::FitMessages
