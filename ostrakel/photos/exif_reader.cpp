// The few Exif fields a photo import reads: orientation, when it was taken and where.
#include "ostrakel/photos/exif_reader.hpp"

#include <cmath>
#include <cstdint>

namespace ostrakel {

namespace {

constexpr std::uint16_t tagOrientation = 0x0112;
constexpr std::uint16_t tagExifDirectory = 0x8769;
constexpr std::uint16_t tagGpsDirectory = 0x8825;
constexpr std::uint16_t tagDateTimeOriginal = 0x9003;
constexpr std::uint16_t tagOffsetTimeOriginal = 0x9011;
constexpr std::uint16_t tagLatitudeRef = 1;
constexpr std::uint16_t tagLatitude = 2;
constexpr std::uint16_t tagLongitudeRef = 3;
constexpr std::uint16_t tagLongitude = 4;

constexpr std::uint16_t typeAscii = 2;
constexpr std::uint16_t typeShort = 3;
constexpr std::uint16_t typeLong = 4;
constexpr std::uint16_t typeRational = 5;
constexpr std::uint16_t typeIfd = 13;

constexpr std::size_t maxText = 64;

class Tiff {
public:
    explicit Tiff(std::string_view data) : data_(data) {}

    bool readHeader() {
        if (data_.size() < 8) {
            return false;
        }
        little_ = data_.starts_with("II");
        if (!little_ && !data_.starts_with("MM")) {
            return false;
        }
        return u16(2) == 42;
    }

    std::uint32_t firstDirectory() const { return u32(4); }

    struct Entry {
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::size_t value = 0; ///< where the value lies
        std::size_t size = 0;  ///< bytes of the value, inside the data
    };

    /// Calls `visit` for every entry of the directory at `at` whose value lies inside the data.
    template <class Visit> void directory(std::size_t at, Visit visit) const {
        if (at > data_.size() || data_.size() - at < 2) {
            return;
        }
        const std::size_t count = u16(at);
        if ((data_.size() - at - 2) / 12 < count) {
            return;
        }
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t entry = at + 2 + 12 * k;
            Entry e;
            e.tag = static_cast<std::uint16_t>(u16(entry));
            e.type = static_cast<std::uint16_t>(u16(entry + 2));
            e.count = u32(entry + 4);
            const std::uint64_t unit = unitSize(e.type);
            if (unit == 0) {
                continue;
            }
            const std::uint64_t size = unit * e.count;
            const std::uint64_t value = size <= 4 ? entry + 8 : u32(entry + 8);
            if (value > data_.size() || size > data_.size() - value) {
                continue;
            }
            e.value = static_cast<std::size_t>(value);
            e.size = static_cast<std::size_t>(size);
            visit(e);
        }
    }

    std::size_t u16(std::size_t at) const {
        const unsigned a = byte(at);
        const unsigned b = byte(at + 1);
        return little_ ? (a | (b << 8)) : ((a << 8) | b);
    }

    std::uint32_t u32(std::size_t at) const {
        const auto a = static_cast<std::uint32_t>(u16(at));
        const auto b = static_cast<std::uint32_t>(u16(at + 2));
        return little_ ? (a | (b << 16)) : ((a << 16) | b);
    }

    std::optional<std::string> text(const Entry& e) const {
        if (e.type != typeAscii) {
            return std::nullopt;
        }
        std::string_view value = data_.substr(e.value, e.size);
        if (const auto nul = value.find('\0'); nul != std::string_view::npos) {
            value = value.substr(0, nul);
        }
        if (value.size() > maxText) {
            return std::nullopt;
        }
        return std::string(value);
    }

    std::optional<double> degrees(const Entry& e) const {
        if (e.type != typeRational || e.count < 1 || e.count > 3) {
            return std::nullopt;
        }
        double total = 0;
        double scale = 1;
        for (std::uint32_t k = 0; k < e.count; ++k) {
            const std::uint32_t numerator = u32(e.value + 8 * k);
            const std::uint32_t denominator = u32(e.value + 8 * k + 4);
            if (denominator == 0) {
                return std::nullopt;
            }
            total += static_cast<double>(numerator) / static_cast<double>(denominator) / scale;
            scale *= 60;
        }
        return total;
    }

    std::optional<std::uint32_t> pointer(const Entry& e) const {
        if ((e.type != typeLong && e.type != typeIfd) || e.count != 1) {
            return std::nullopt;
        }
        return u32(e.value);
    }

private:
    static std::uint64_t unitSize(std::uint16_t type) {
        switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
        case 13:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
        }
    }

    unsigned byte(std::size_t at) const {
        return at < data_.size() ? static_cast<unsigned char>(data_[at]) : 0u;
    }

    std::string_view data_;
    bool little_ = false;
};

} // namespace

ExifFields readExifFields(std::string_view tiff) {
    ExifFields fields;
    Tiff data(tiff);
    if (!data.readHeader()) {
        return fields;
    }
    std::optional<std::uint32_t> exifAt;
    std::optional<std::uint32_t> gpsAt;
    data.directory(data.firstDirectory(), [&](const Tiff::Entry& e) {
        switch (e.tag) {
        case tagOrientation:
            if (e.type == typeShort && e.count >= 1) {
                const auto value = data.u16(e.value);
                if (value >= 1 && value <= 8) {
                    fields.orientation = static_cast<int>(value);
                }
            }
            break;
        case tagExifDirectory:
            exifAt = data.pointer(e);
            break;
        case tagGpsDirectory:
            gpsAt = data.pointer(e);
            break;
        default:
            break;
        }
    });
    if (exifAt) {
        data.directory(*exifAt, [&](const Tiff::Entry& e) {
            if (e.tag == tagDateTimeOriginal) {
                fields.dateTimeOriginal = data.text(e);
            } else if (e.tag == tagOffsetTimeOriginal) {
                fields.offsetTimeOriginal = data.text(e);
            }
        });
    }
    if (gpsAt) {
        data.directory(*gpsAt, [&](const Tiff::Entry& e) {
            switch (e.tag) {
            case tagLatitudeRef:
                fields.gpsLatitudeRef = data.text(e);
                break;
            case tagLatitude:
                fields.gpsLatitude = data.degrees(e);
                break;
            case tagLongitudeRef:
                fields.gpsLongitudeRef = data.text(e);
                break;
            case tagLongitude:
                fields.gpsLongitude = data.degrees(e);
                break;
            default:
                break;
            }
        });
    }
    return fields;
}

} // namespace ostrakel
