// The state's retrace of a photo plan's route over its saved backdrop photo.
#include "trevanor/state/store.hpp"

#include "trevanor/state/photo_plan_retrace.hpp"
#include "trevanor/state/photo_retrace_run.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"

namespace trevanor {

using ostrakel::VizuPhotoPlan::RetraceProblem;

PhotoRetraceRun& Store::photoRetrace() {
    if (photoRetrace_ == nullptr) {
        photoRetrace_ = new PhotoRetraceRun(calcPool_, this);
        // A result traced from an older plan would overwrite the edit: the edit wins.
        connect(this, &Store::techChanged, photoRetrace_, [this] {
            const auto& from = photoRetrace_->from();
            if (from && !(*from == tech_)) {
                photoRetrace_->cancel();
            }
        });
    }
    return *photoRetrace_;
}

void Store::retracePhotoPlanRoute() {
    photoRetrace().start(
        tech_, vizuBackdrops(),
        [this](const ostrakel::PlanInput& from, const ostrakel::VizuPhotoPlan::Retrace& outcome) {
            finishPhotoPlanRetrace(from, outcome);
        });
}

void Store::cancelPhotoPlanRetrace() {
    if (photoRetrace_ != nullptr) {
        photoRetrace_->cancel();
    }
}

bool Store::finishPhotoPlanRetrace(const ostrakel::PlanInput& from,
                                   const ostrakel::VizuPhotoPlan::Retrace& outcome) {
    if (!(from == tech_)) {
        return false;
    }
    const auto* retraced = outcome.retraced();
    if (retraced == nullptr) {
        say(ostrakel::VizuPhotoPlan::Text::text(outcome.problem() == RetraceProblem::TOO_MANY_POINTS
                                                    ? "ROUTE_NEED"
                                                    : "AUTO_TRACE_FAIL"));
        return false;
    }
    ostrakel::PlanInput before = tech_;
    setTech(PhotoPlanRetrace::applied(*retraced)(tech_));
    saveCurrent();
    setPlanBeforeChange(std::move(before));
    sayWithUndo(ostrakel::VizuPhotoPlan::Text::text("BANNER"));
    return true;
}

} // namespace trevanor
