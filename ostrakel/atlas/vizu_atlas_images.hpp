// The atlas's shipped images, handed out only when their bytes match the pinned digests, and
// the zoom state of the atlas image viewer.
#pragma once

#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class ResourceBundle;

/// Magnification and the offset of the image centre from the view centre, in view units.
struct VizuAtlasZoom {
    double scale = 1;
    double x = 0;
    double y = 0;

    static VizuAtlasZoom fit() { return {}; }
    /// Scale within 1…6 (not finite: 1), offsets within half the magnified excess (not
    /// finite: 0).
    VizuAtlasZoom clamped(double width, double height) const;
    VizuAtlasZoom zoomed(double factor, double width, double height) const;
    VizuAtlasZoom panned(double dx, double dy, double width, double height) const;
    bool operator==(const VizuAtlasZoom&) const = default;
};

namespace VizuAtlas {

inline constexpr double maxZoom = 6;

std::string sha256Hex(std::string_view bytes);
/// The scheme's image when its file is pinned with the scheme's own digest and the bytes in
/// the bundle have that digest; none otherwise.
std::optional<std::string> schemeData(const VizuAtlasScheme& scheme, const ResourceBundle& bundle);
/// A plan figure's bytes when the file is pinned and the bytes have the pinned digest.
std::optional<std::string> planImageData(std::string_view file, const ResourceBundle& bundle);
/// The same against the given pin tables.
std::optional<std::string> schemeData(const VizuAtlasScheme& scheme, const ResourceBundle& bundle,
                                      const ImagePins& pins);
std::optional<std::string> planImageData(std::string_view file, const ResourceBundle& bundle,
                                         const ImagePins& pins);

} // namespace VizuAtlas

} // namespace ostrakel
