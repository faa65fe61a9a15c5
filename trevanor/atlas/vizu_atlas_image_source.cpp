// Where the atlas screens read their shipped images.
#include "trevanor/atlas/vizu_atlas_image_source.hpp"

#include "ostrakel/atlas/vizu_atlas_images.hpp"
#include "ostrakel/atlas/vizu_atlas_loader.hpp"

#include <limits>
#include <optional>
#include <string>

namespace trevanor {

namespace {

// Fetches atlas images from a resource bundle under the matching pin table and decodes them.
// Absent bytes, or more than an int can count, give a null image, the same result as bytes that do
// not decode.
QImage decoded(const std::optional<std::string>& bytes) {
    if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    // fromRawData() does not copy, so the bytes must stay alive until decoding ends, which they do
    // here.
    return QImage::fromData(
        QByteArray::fromRawData(bytes->data(), static_cast<int>(bytes->size())));
}

} // namespace

VizuAtlasImageSource VizuAtlasImageSource::shipped() {
    return {ostrakel::ResourceBundle::shared(), ostrakel::VizuAtlas::allowedImages(),
            ostrakel::VizuAtlas::planImages()};
}

QImage VizuAtlasImageSource::schemeImage(const ostrakel::VizuAtlasScheme& scheme) const {
    return decoded(ostrakel::VizuAtlas::schemeData(scheme, bundle, schemePins));
}

QImage VizuAtlasImageSource::planImage(std::string_view file) const {
    return decoded(ostrakel::VizuAtlas::planImageData(file, bundle, planPins));
}

} // namespace trevanor
