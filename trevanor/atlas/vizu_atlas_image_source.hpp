// Where the atlas screens read their shipped images: a resource folder and the pin tables that
// decide which of its files may be shown.
#pragma once

#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <QImage>

#include <string_view>

namespace trevanor {

struct VizuAtlasImageSource {
    ostrakel::ResourceBundle bundle;
    ostrakel::VizuAtlas::ImagePins schemePins{};
    ostrakel::VizuAtlas::ImagePins planPins{};

    /// The process's resources with the program's own pin tables.
    static VizuAtlasImageSource shipped();

    /// The decoded image, or a null image when the bytes are refused (not pinned, digest
    /// mismatch, unreadable) or do not decode.
    QImage schemeImage(const ostrakel::VizuAtlasScheme& scheme) const;
    QImage planImage(std::string_view file) const;
};

} // namespace trevanor
