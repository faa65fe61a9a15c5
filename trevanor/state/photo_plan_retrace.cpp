// Whether a photo plan's route can be traced again over its saved backdrop, the run, and the
// edit that applies its result.
#include "trevanor/state/photo_plan_retrace.hpp"

#include "trevanor/state/photo_gray.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/photo/vizu_photo_trace.hpp"
#include "ostrakel/drawing/vizu_backdrop_files.hpp"

#include <filesystem>
#include <system_error>

namespace trevanor::PhotoPlanRetrace {

using ostrakel::VizuPhotoPlan::Retrace;
using ostrakel::VizuPhotoPlan::RetraceProblem;

namespace {

// Checks whether a photo plan can be traced again, traces it, and turns the result into a plan
// edit. `can` only looks for the picture file and loads the calibration, while `run` decodes the
// picture, so a run may still be refused after `can` said yes. `run` changes no plan; its outcome
// reaches one only through the function that `applied` returns.
bool pictureExists(const ostrakel::PlanInput& input, const VizuBackdropStore& backdrops) {
    std::error_code error;
    const auto path =
        backdrops.directory() / ostrakel::VizuBackdropFiles::imageName(input.id.text(), false);
    // With the error code given, a path that cannot be examined counts as no picture instead of
    // throwing.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

bool can(const ostrakel::PlanInput& input, const VizuBackdropStore& backdrops) {
    return input.vizu && input.vizu->photoPlan && pictureExists(input, backdrops) &&
           backdrops.loadMeta(input.id, false).has_value();
}

Retrace run(const ostrakel::PlanInput& input, const VizuBackdropStore& backdrops,
            const Progress& progress) {
    if (!input.vizu || !input.vizu->photoPlan) {
        return Retrace::refused(RetraceProblem::NO_POINTS);
    }
    const auto picture = backdrops.loadImage(input.id, false);
    if (!picture || picture->isNull()) {
        return Retrace::refused(RetraceProblem::NO_POINTS);
    }
    const auto meta = backdrops.loadMeta(input.id, false);
    if (!meta) {
        return Retrace::refused(RetraceProblem::BAD_CALIBRATION);
    }
    const ostrakel::VizuBackdrop::Mat mat{meta->a, meta->b, meta->c, meta->d, meta->e, meta->f};
    const auto gray = photoGray(*picture);
    // A leg joins two neighbouring points, so 5 points make 4 legs. The cast comes before the
    // subtraction, so an empty list gives -1 and does not wrap round.
    const int legs = static_cast<int>(input.vizu->points.size()) - 1;
    int done = 0;
    const ostrakel::VizuPhotoPlan::Tracer tracer = [&](const ostrakel::VizuPhotoPlan::Gray& image,
                                                       ostrakel::VizuPhotoPlan::Px from,
                                                       ostrakel::VizuPhotoPlan::Px to) {
        // Reported before the count goes up: the first leg announces 0 done.
        if (progress) {
            progress(done, legs);
        }
        ++done;
        return ostrakel::VizuPhotoTrace::trace(image, from, to);
    };
    return ostrakel::VizuPhotoPlan::retrace(*input.vizu, mat, gray, tracer);
}

std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>
applied(const ostrakel::VizuPhotoPlan::Retraced& retraced) {
    // Points and draft are copied into the function, so it may outlive `retraced`, and it edits
    // whichever plan it is given later.
    return [points = retraced.plan.points, draft = retraced.draft](const ostrakel::PlanInput& in) {
        return ostrakel::VizuEdit::update(in, [&](ostrakel::VizuPlan& plan) {
            plan.points = points;
            plan.photoPlan = draft;
        });
    };
}

} // namespace trevanor::PhotoPlanRetrace
