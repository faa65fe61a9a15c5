// What the photo-to-plan wizard needs of the application: creating the plan and reading text.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_source.hpp"
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_records.hpp"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace ostrakel {
class TextRecognizer;
}

namespace trevanor {

/// The wizard reaches the application only through this value; its actions do nothing once
/// the application state is gone.
struct PhotoPlanHost {
    using Create = std::function<void(
        const ostrakel::VizuPhotoPlan::Built& built, const QImage& image,
        const ostrakel::VizuPhotoPlan::Scale& scale, ostrakel::VizuPhotoPlan::Px origin,
        const std::optional<ostrakel::VizuAtlasMap::SourceRef>&)>;
    Create create;
    /// The text recognition shared with the certification scans; none makes reading find
    /// nothing.
    std::function<std::shared_ptr<ostrakel::TextRecognizer>()> recognizer;
};

/// The placement of a map photo under a plan traced from it: `origin` at (0, 0), `mPerPx` a
/// pixel, image directions kept.
struct PhotoPlanPlacement {
    double a = 1;
    double d = 1;
    double e = 0;
    double f = 0;
};
PhotoPlanPlacement photoPlanPlacement(double mPerPx, ostrakel::VizuPhotoPlan::Px origin);

} // namespace trevanor
