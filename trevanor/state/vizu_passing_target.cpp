// Moving a cave plan's target to a limit so that it passes with the time at the target.
#include "trevanor/state/vizu_passing_target.hpp"

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/platform/work_pool.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"

#include <chrono>

namespace trevanor {

namespace {

constexpr int noPassingTurnText = 29770;

} // namespace

VizuPassingTarget::VizuPassingTarget(Store& store, QObject* parent)
    : QObject(parent), store_(store), run_(new OffMainRun(workPool(), this)) {}

// The input is copied into both callbacks, so the search reads nothing from the live store and its
// result can be compared with exactly what it was computed from.
void VizuPassingTarget::moveWithin(std::optional<double> limitM) {
    const ostrakel::PlanInput input = store_.tech();
    run_->start(
        std::chrono::milliseconds(0), std::chrono::nanoseconds::max(),
        [input, limitM](const ostrakel::CancellationToken&) {
            return ostrakel::VizuVerdict::passingTurnM(input, ostrakel::VizuVerdict::searchBudget,
                                                       limitM);
        },
        [this, input](std::optional<double> turnM) {
            // An edit made during the search would be overwritten by a target worked out for the
            // old plan, so the result is dropped unless the store still holds an equal input.
            if (!(store_.tech() == input)) {
                return;
            }
            if (!turnM) {
                store_.say(noPassingTurnText);
                return;
            }
            auto moved = ostrakel::VizuEdit::makeTarget(input, *turnM);
            // An equal plan is not written back, so setTech runs only when the target really
            // moves.
            if (!(moved == input)) {
                store_.setTech(std::move(moved));
            }
        },
        [](const std::exception_ptr&) {});
}

} // namespace trevanor
