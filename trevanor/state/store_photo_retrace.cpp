// The state's retrace of a photo plan's route over its saved backdrop photo.
#include "trevanor/state/store_photo_plan.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "trevanor/state/photo_plan_retrace.hpp"
#include "trevanor/state/photo_retrace_run.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"

namespace trevanor {

using ostrakel::VizuPhotoPlan::RetraceProblem;

// Retraces the current plan's route in the background and applies the result only if the plan is
// still the one the trace started from. The run object is made on first use and kept, and its
// cancelling on plan changes is connected once with it. `retracePhotoPlanRoute` starts it and
// `finishPhotoPlanRetrace` receives the outcome, comparing the plans again before it touches
// anything.
PhotoRetraceRun& StorePhotoPlan::photoRetrace() {
    if (photoRetrace_ == nullptr) {
        photoRetrace_ = new PhotoRetraceRun(store_.calcPool_, &store_);
        // A result traced from an older plan would overwrite the edit: the edit wins.
        QObject::connect(&store_, &Store::techChanged, photoRetrace_, [this] {
            const auto& from = photoRetrace_->from();
            // Whole plans are compared, so an announcement that leaves the plan equal to the
            // traced one lets the run go on.
            if (from && !(*from == store_.tech_)) {
                photoRetrace_->cancel();
            }
        });
    }
    return *photoRetrace_;
}

void StorePhotoPlan::retracePhotoPlanRoute() {
    photoRetrace().start(
        store_.tech_, store_.wizard().vizuBackdrops(),
        [this](const ostrakel::PlanInput& from, const ostrakel::VizuPhotoPlan::Retrace& outcome) {
            finishPhotoPlanRetrace(from, outcome);
        });
}

void StorePhotoPlan::cancelPhotoPlanRetrace() {
    if (photoRetrace_ != nullptr) {
        photoRetrace_->cancel();
    }
}

bool StorePhotoPlan::finishPhotoPlanRetrace(const ostrakel::PlanInput& from,
                                            const ostrakel::VizuPhotoPlan::Retrace& outcome) {
    // A late outcome is dropped without a message, a failed one too, since it concerns a plan no
    // longer open.
    if (!(from == store_.tech_)) {
        return false;
    }
    const auto* retraced = outcome.retraced();
    if (retraced == nullptr) {
        store_.say(Said::keyed(&Said::tableText<&ostrakel::VizuPhotoPlan::Text::table>,
                               outcome.problem() == RetraceProblem::TOO_MANY_POINTS
                                   ? "ROUTE_NEED"
                                   : "AUTO_TRACE_FAIL"));
        return false;
    }
    // Copied before `setTech` replaces it; this copy is what the undo puts back.
    ostrakel::PlanInput before = store_.tech_;
    // An edit like any other: the stored copy changes only when the diver saves.
    store_.setTech(PhotoPlanRetrace::applied(*retraced)(store_.tech_));
    store_.plans().setPlanBeforeChange(std::move(before));
    store_.sayWithUndo(
        Said::keyed(&Said::tableText<&ostrakel::VizuPhotoPlan::Text::table>, "BANNER"));
    return true;
}

} // namespace trevanor
