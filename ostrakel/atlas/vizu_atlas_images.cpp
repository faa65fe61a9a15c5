// The atlas's shipped images and the zoom state of the atlas image viewer.
#include "ostrakel/atlas/vizu_atlas_images.hpp"

#include "ostrakel/atlas/vizu_atlas_loader.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/sha256.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

// Hands out image bytes only after two checks: the file name must be a key of a pin table, and the
// SHA-256 of the bytes read from the bundle must equal the pinned digest. The overloads without a
// pin table pass in the loader's tables and take the same path. The zoom functions return new
// values and end in the same clamp, so the result fits the view size given with the call.
double limited(double value, double limit) {
    const double v = std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0;
    return v == 0.0 ? 0.0 : v; // no negative zero
}

// The bundle takes name and extension apart, so the file name is split at its last dot: "a.b.png"
// is read as "a.b" and "png".
std::optional<std::string> pinnedBytes(std::string_view file, const std::string& digest,
                                       const ResourceBundle& bundle) {
    const auto dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    auto bytes = bundle.readBytes(file.substr(0, dot), file.substr(dot + 1));
    if (!bytes || VizuAtlas::sha256Hex(*bytes) != digest) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

VizuAtlasZoom VizuAtlasZoom::clamped(double width, double height) const {
    const double s = std::clamp(std::isfinite(scale) ? scale : 1.0, 1.0, VizuAtlas::maxZoom);
    // At scale 3 and width 200 this is (3 - 1) * 200 / 2 = 200, so x stays within -200 to 200; at
    // scale 1 it is 0, which centres the image.
    const auto half = [&](double size) {
        return std::isfinite(size) ? std::max(0.0, (s - 1) * size / 2) : 0.0;
    };
    return {s, limited(x, half(width)), limited(y, half(height))};
}

VizuAtlasZoom VizuAtlasZoom::zoomed(double factor, double width, double height) const {
    return VizuAtlasZoom{scale * factor, x, y}.clamped(width, height);
}

VizuAtlasZoom VizuAtlasZoom::panned(double dx, double dy, double width, double height) const {
    return VizuAtlasZoom{scale, x + dx, y + dy}.clamped(width, height);
}

namespace VizuAtlas {

std::string sha256Hex(std::string_view bytes) {
    return hexText(sha256(bytes));
}

std::optional<std::string> schemeData(const VizuAtlasScheme& scheme, const ResourceBundle& bundle,
                                      const ImagePins& pins) {
    const auto pinned = pins.find(scheme.file);
    // A scheme whose own digest differs from the pin is refused before the bundle is read.
    if (pinned == pins.end() || pinned->second != scheme.sha256) {
        return std::nullopt;
    }
    return pinnedBytes(scheme.file, pinned->second, bundle);
}

std::optional<std::string> planImageData(std::string_view file, const ResourceBundle& bundle,
                                         const ImagePins& pins) {
    const auto pinned = pins.find(file);
    if (pinned == pins.end()) {
        return std::nullopt;
    }
    return pinnedBytes(file, pinned->second, bundle);
}

std::optional<std::string> schemeData(const VizuAtlasScheme& scheme, const ResourceBundle& bundle) {
    return schemeData(scheme, bundle, allowedImages());
}

std::optional<std::string> planImageData(std::string_view file, const ResourceBundle& bundle) {
    return planImageData(file, bundle, planImages());
}

} // namespace VizuAtlas

} // namespace ostrakel
