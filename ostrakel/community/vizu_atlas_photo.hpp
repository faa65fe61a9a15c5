// The one photo a cave profile may carry to the community atlas: cleaned of its metadata
// without decoding, and described for the server.
#pragma once

#include "ostrakel/cave/photo/vizu_backdrop.hpp"
#include "ostrakel/util/any_json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel::VizuAtlasSubmit {

inline constexpr std::int64_t photoFormat = 1;
inline constexpr std::int64_t maxSide = 2048;
/// For callers; nothing here tests a byte size.
inline constexpr std::int64_t maxPhotoBytes = 4194304;

struct Scrubbed {
    std::string bytes;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

struct Calibration {
    std::pair<double, double> p1;
    std::pair<double, double> p2;
    std::optional<double> realDistanceM{};
    std::optional<double> realDxM{};
    std::optional<double> realDyM{};
    std::optional<std::string> pointA{};
    std::optional<std::string> pointB{};

    friend bool operator==(const Calibration&, const Calibration&) = default;
};

/// The JPEG without its metadata segments, with the pixel size of its last frame header.
/// Nothing for anything but a well-formed JPEG with a scan and a size from 1 to `maxSide` on
/// both sides.
std::optional<Scrubbed> scrubJpeg(std::string_view bytes);

/// Whether metadata segments stand before the first scan.
bool hasMetadata(std::string_view bytes);

/// "formatVersion", "view" ("section" or "plan"), "widthPx", "heightPx", "rotationDeg" (to
/// thousandths, halves up), and "calibration" and "mat" when given. Throws `EncodingError`
/// for a non-finite number, which the server could not read back.
AnyJSON photoMeta(bool sectionView, std::int64_t width, std::int64_t height, double rotationDeg,
                  const std::optional<Calibration>& cal,
                  const std::optional<VizuBackdrop::Mat>& mat);

} // namespace ostrakel::VizuAtlasSubmit
