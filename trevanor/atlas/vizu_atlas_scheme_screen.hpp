// One catalogue scheme of an atlas place: its caption, the image in the zoom viewer, and its
// attribution, licence, changes, links and scale note.
#pragma once

#include "trevanor/atlas/vizu_atlas_image_page.hpp"
#include "trevanor/atlas/vizu_atlas_image_source.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"

#include <string>

namespace trevanor {

class VizuAtlasModel;

/// The image is read from `images` once per screen; a scheme the catalogue does not hold shows
/// the viewer's failure caption.
class VizuAtlasSchemeScreen : public detail::VizuAtlasImagePage {
    Q_OBJECT
public:
    VizuAtlasSchemeScreen(VizuAtlasModel& model, const VizuAtlasScreenValues& values,
                          const std::string& recordId, const std::string& mapId,
                          QWidget* parent = nullptr,
                          VizuAtlasImageSource images = VizuAtlasImageSource::shipped());

    const ostrakel::VizuAtlasScheme& scheme() const { return scheme_; }

private:
    VizuAtlasSchemeScreen(const ostrakel::VizuAtlasText& tx, std::string place,
                          ostrakel::VizuAtlasScheme scheme, VizuAtlasImageSource images,
                          QWidget* parent);

    ostrakel::VizuAtlasScheme scheme_;
};

} // namespace trevanor
