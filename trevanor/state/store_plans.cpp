// Deleting saved plans and the damaged records of the saved-plans file.
#include "trevanor/state/store_plans.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Removes saved plans and unreadable plan records, each with its own way to disk. `deletePlan`
// filters a copy of the list, assigns it through `setSaved` and persists the whole state before
// removing backdrops. `deleteDamagedPlan` drops one held record from the storage and rewrites only
// the plans file.
void StorePlans::deletePlan(const ostrakel::PlanInput& plan) {
    auto kept = store_.saved_;
    std::erase_if(kept, [&plan](const ostrakel::PlanInput& p) { return p.id == plan.id; });
    setSaved(std::move(kept));
    store_.persist();
    // The open plan still uses its backdrops.
    if (plan.id != store_.tech_.id) {
        store_.wizard().vizuBackdrops()->deleteAll(plan.id);
    }
}

void StorePlans::deleteDamagedPlan(const ostrakel::DamagedPlanRecord& record) {
    const auto file = ostrakel::RecordSnapshot::plansFile;
    if (!store_.storage_->removeHeld(file, static_cast<std::ptrdiff_t>(record.index))) {
        return;
    }
    try {
        store_.storage_->save(store_.saved_, file);
    } catch (...) {
        store_.say(2, described(std::current_exception()));
    }
    // Read again from the storage even after a failed write, because `index` refers to the held
    // records as they now stand.
    damagedPlans_ = ostrakel::DamagedPlanRecord::of(store_.storage_->heldRecords(file));
    store_.publish(Field::damagedPlans);
}

} // namespace trevanor
