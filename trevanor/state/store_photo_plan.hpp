// The photo-to-plan wizard's side of the state: the host it hands out, the new plan and the
// retrace of a photo plan's route over its backdrop.
#pragma once

#include "trevanor/state/photo_plan_host.hpp"

#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"
#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <optional>
#include <string>

namespace ostrakel {
struct PlanInput;
}

namespace trevanor {

class PhotoRetraceRun;
class Store;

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
