// The recreational planner: its inputs, the series calculation and what help screens read.
#include "trevanor/state/store_rec.hpp"

#include "trevanor/state/rec_calculation.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/deco/repetitive.hpp"
#include "ostrakel/docs/no_deco_lines.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

namespace trevanor {

namespace {
using Field = Store::Field;
}

StoreRec::StoreRec(Store& store) : store_(store), recRun_(store.calcPool_) {}

StoreRec::~StoreRec() = default;

namespace {

/// A fixed identity made from a number, so that help screens see the same plan every time.
ostrakel::Uuid fixedId(std::int64_t n) {
    return ostrakel::Uuid::parse(fmt::format("00000000-0000-4000-8000-{:012d}", n))
        .value_or(ostrakel::Uuid());
}

} // namespace

// The diver's own edit: from here on `followPlanDefaults` leaves the series alone. The state is
// published before the calculation, which reads it from `rec_`.
void StoreRec::setRec(RecState state) {
    untouched_ = false;
    publishRec(std::move(state));
    recomputeRec();
}

// Builds a fresh state from the plan defaults and the equipment but keeps the dives already
// listed. An unacceptable or unchanged result is dropped, which spares a recalculation.
void StoreRec::followPlanDefaults() {
    if (!untouched_) {
        return;
    }
    auto state = RecState::first(store_.defaults_)
                     .withPlanDefaults(store_.kits().planDefaults(), store_.equipment_);
    state.dives = rec_.dives;
    if (isAcceptable(state) && !(state == rec_)) {
        publishRec(std::move(state));
        recomputeRec();
    }
}

void StoreRec::followUnits() {
    // Not the diver's edit: an untouched series still follows the plan defaults.
    RecState state = rec_.withRoundFill();
    if (untouched_) {
        state = state.withRoundDepth();
    }
    if (!(state == rec_)) {
        publishRec(std::move(state));
    }
    // Runs even if the rounding changed nothing, because the unit system is an input of the
    // calculation too.
    recomputeRec();
}

void StoreRec::publishRec(RecState state) {
    rec_ = std::move(state);
    store_.publish(Field::rec);
    emit store_.recChanged();
}

// Starts the calculation for the current series and empties the old results, so they are not shown
// beside new inputs. It also schedules saving, so callers need not do so.
void StoreRec::recomputeRec() {
    // The worker gets its own copy, since `rec_` may be edited while it runs.
    const RecState state = rec_;
    RecGasMax gasMax;
    // The function stays empty while the no-deco lines are off, so it must be tested before it is
    // called.
    if (ostrakel::NoDecoLines::isOn(store_.defaults_)) {
        gasMax = [](const ostrakel::PlanInput& input, std::int64_t ndl, bool bottomBasis) {
            return std::make_optional(
                ostrakel::NoDecoLines::gasMaxMinutes(input, ndl, bottomBasis));
        };
    }
    recRun_.start(
        store_.timing_.calcPause, store_.timing_.planTimeout,
        [state, gasMax, units = ostrakel::Units::system()](const ostrakel::CancellationToken&) {
            return calculateRec(state, gasMax, units);
        },
        [this](RecOutput out) {
            recResults_ = std::move(out.results);
            recNdls_ = std::move(out.ndls);
            recGasMax_ = std::move(out.gasMax);
            ndlTable_ = std::move(out.table);
            recMinIntervals_ = std::move(out.minIntervals);
            ndlNextTable_ = std::move(out.nextTable);
            ndlTableDepths_ = std::move(out.tableDepthsM);
            recBusy_ = false;
            store_.announce({Field::recResults, Field::recNdls, Field::recGasMax, Field::ndlTable,
                             Field::recMinIntervals, Field::ndlNextTable, Field::recBusy});
        },
        [this](std::exception_ptr error) {
            recError_ = describe(error);
            recBusy_ = false;
            store_.announce({Field::recError, Field::recBusy});
        });
    // Set after the start, so this relies on the completion running only once this method has
    // returned; otherwise the clearing below would wipe fresh results.
    recBusy_ = true;
    recResults_.clear();
    recNdls_.clear();
    recGasMax_.clear();
    ndlTable_.clear();
    recMinIntervals_.clear();
    ndlNextTable_.clear();
    ndlTableDepths_.clear();
    recError_.reset();
    store_.persistLater();
    store_.announce({Field::recBusy, Field::recResults, Field::recNdls, Field::recGasMax,
                     Field::ndlTable, Field::recMinIntervals, Field::ndlNextTable,
                     Field::recError});
}

// Gives the plan of one dive with fixed ids and save time, so repeated calls on an unchanged
// series give equal plans. Index 2 gets id number 102, while the first cylinder and level have 1
// and 2. An index outside the series gives none.
std::optional<ostrakel::PlanInput> StoreRec::recInput(std::int64_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= rec_.dives.size()) {
        return std::nullopt;
    }
    auto input = recPlanInput(rec_, static_cast<std::size_t>(index), recPrevious(index));
    input.id = fixedId(index + 100);
    // Relies on `recPlanInput` returning at least one cylinder and one level, as `front` on an
    // empty list is undefined.
    input.cylinders.front().id = fixedId(1);
    input.levels.front().id = fixedId(2);
    input.savedAt = ostrakel::Date::fromSecondsSince1970(0);
    return input;
}

// What the dive before leaves behind. Index 2 needs at least two results and reads the second one.
// The first dive has no predecessor, and while a recalculation has emptied the results the later
// ones get none as well.
std::optional<ostrakel::PreviousDive> StoreRec::recPrevious(std::int64_t index) const {
    if (index <= 0 || static_cast<std::size_t>(index) >= rec_.dives.size() ||
        recResults_.size() < static_cast<std::size_t>(index)) {
        return std::nullopt;
    }
    const auto& before = recResults_[static_cast<std::size_t>(index - 1)];
    // A failed dive before hands on its placeholder tissues with an impossible interval, which
    // the plan check refuses, so the dive is never planned as if after a clean surface.
    const double interval =
        before.error ? -1.0 : rec_.dives[static_cast<std::size_t>(index)].surfaceIntervalMin;
    return ostrakel::PreviousDive(before.tissuesAtEnd, before.cns, before.otu, interval);
}

} // namespace trevanor
