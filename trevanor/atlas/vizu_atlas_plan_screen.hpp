// One shipped plan of an atlas place: its title and place, the image in the zoom viewer, and
// its attribution, licence, derivation and links.
#pragma once

#include "trevanor/atlas/vizu_atlas_image_page.hpp"
#include "trevanor/atlas/vizu_atlas_image_source.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"

#include <optional>
#include <string>

namespace trevanor {

class VizuAtlasModel;

/// The image is read from `images` each time a new screen is shown; a plan the catalogue does
/// not hold shows its id as the title and the viewer's failure caption.
class VizuAtlasPlanScreen : public detail::VizuAtlasImagePage {
    Q_OBJECT
public:
    VizuAtlasPlanScreen(VizuAtlasModel& model, const VizuAtlasScreenValues& values,
                        const std::string& recordId, const std::string& planId,
                        QWidget* parent = nullptr,
                        VizuAtlasImageSource images = VizuAtlasImageSource::shipped());

    const ostrakel::VizuAtlasPlanItem& plan() const { return plan_; }

    /// The plan item `planId` of the place's plans, or nothing.
    static std::optional<ostrakel::VizuAtlasPlanItem> find(const ostrakel::VizuAtlasBundle& bundle,
                                                           const std::string& recordId,
                                                           const std::string& planId);

private:
    VizuAtlasPlanScreen(const ostrakel::VizuAtlasText& tx, std::string place,
                        ostrakel::VizuAtlasPlanItem plan, VizuAtlasImageSource images,
                        QWidget* parent);
    void attribution(const ostrakel::VizuAtlasText& tx);

    ostrakel::VizuAtlasPlanItem plan_;
};

} // namespace trevanor
