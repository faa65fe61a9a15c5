// What the photo-to-plan wizard needs of the application: creating the plan and reading text.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_cloud.hpp"
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"

#include <QByteArray>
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

    /// The reading service's answer: `done` carries the suggestion, none when the reply held
    /// nothing usable.
    struct Cloud {
        enum class Kind { done, off, offline, signIn };
        Kind kind = Kind::offline;
        std::optional<ostrakel::VizuPhotoCloud::Suggestion> suggestion{};
    };
    /// Who receives a photo sent for reading, none when the service is not available; answers
    /// on the main thread.
    std::function<void(std::function<void(std::optional<std::string>)>)> recipient;
    /// Sends the JPEG of a `w` × `h` picture for reading with the user's `consent`; answers on
    /// the main thread. Without consent nothing is sent and the answer is `offline`.
    std::function<void(const QByteArray& jpeg, int w, int h, bool consent,
                       std::function<void(Cloud)>)>
        cloud;
};

/// The placement of a map photo under a plan traced from it: `origin` at (0, 0), `mPerPx` a
/// pixel, image rows turned so that the top of the picture is north, as the traced points are.
struct PhotoPlanPlacement {
    double a = 1;
    double d = 1;
    double e = 0;
    double f = 0;
};
PhotoPlanPlacement photoPlanPlacement(double mPerPx, ostrakel::VizuPhotoPlan::Px origin);

} // namespace trevanor
