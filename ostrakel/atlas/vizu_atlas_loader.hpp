// Loading the atlas layers from a resource bundle into one bundle value.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"

namespace ostrakel {

class ResourceBundle;

namespace VizuAtlas {

/// The version of the atlas layer set, recorded by every route started from the atlas.
inline constexpr std::string_view atlasVersion = "0.20.5";

/// The overview map images the catalogue may carry, by file name, with their pinned digests.
const ImagePins& allowedImages();

/// The plan images shipped in the bundle, by file name, with their digests.
const ImagePins& planImages();

/// Reads the text table, then the catalogue, then (only with a catalogue) the visit and plans
/// layers.
/// Never throws: each failure is kept in the bundle.
VizuAtlasBundle loadBundle(const ResourceBundle& resources);

} // namespace VizuAtlas

} // namespace ostrakel
