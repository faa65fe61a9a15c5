// What the photo-to-plan wizard needs of the application (creating the plan and reading text),
// and the state's side of it: the host it hands out, the new plan and the retrace of its route.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_source.hpp"
#include "ostrakel/cave/photo/vizu_photo_cloud.hpp"
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrakel {
class TextRecognizer;
}

namespace ostrakel {
struct PlanInput;
}

namespace trevanor {

class PhotoRetraceRun;
class Store;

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

/// Lives as long as the state and only on its thread.
class StorePhotoPlan {
public:
    explicit StorePhotoPlan(Store& store);

    PhotoPlanHost photoPlanHost();
    /// A new cave plan from the wizard's result, the photo its backdrop, with an undo offer.
    void newPhotoPlan(const ostrakel::VizuPhotoPlan::Built& built, const QImage& image,
                      const ostrakel::VizuPhotoPlan::Scale& scale,
                      ostrakel::VizuPhotoPlan::Px origin,
                      const std::optional<ostrakel::VizuAtlasMap::SourceRef>& source);
    /// Sends a map photo to the reading service (store_photo_cloud.cpp); `done` on this thread.
    void vizuPhotoRead(const QByteArray& jpeg, int w, int h, bool consent,
                       std::function<void(PhotoPlanHost::Cloud)> done);
    void vizuPhotoRecipient(std::function<void(std::optional<std::string>)> done);

    // The retrace of the plan's route (store_photo_retrace.cpp).

    /// Starts tracing the current plan's route again over its saved backdrop photo, off the
    /// main thread; a run already going is superseded. Its outcome goes to
    /// `finishPhotoPlanRetrace`; an edit of the plan meanwhile cancels it.
    void retracePhotoPlanRoute();
    void cancelPhotoPlanRetrace();
    /// The running retrace, for the screens that show its progress.
    PhotoRetraceRun& photoRetrace();
    /// Applies a retrace started from `from` (undo offer, saved, photo-plan text "BANNER") or
    /// shows its refusal ("ROUTE_NEED" for too many points, else "AUTO_TRACE_FAIL"); true when
    /// applied. An outcome for a plan that is no longer the current one changes nothing.
    bool finishPhotoPlanRetrace(const ostrakel::PlanInput& from,
                                const ostrakel::VizuPhotoPlan::Retrace& outcome);

private:
    Store& store_;
    /// Made on first use, a child of the state.
    PhotoRetraceRun* photoRetrace_ = nullptr;
};

} // namespace trevanor
