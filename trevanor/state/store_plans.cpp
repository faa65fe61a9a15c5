// Deleting saved plans and the damaged records of the saved-plans file.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>

namespace trevanor {

void Store::deletePlan(const ostrakel::PlanInput& plan) {
    auto kept = saved_;
    std::erase_if(kept, [&plan](const ostrakel::PlanInput& p) { return p.id == plan.id; });
    setSaved(std::move(kept));
    persist();
    // The open plan still uses its backdrops.
    if (plan.id != tech_.id) {
        vizuBackdrops()->deleteAll(plan.id);
    }
}

void Store::deleteDamagedPlan(const ostrakel::DamagedPlanRecord& record) {
    const auto file = ostrakel::RecordSnapshot::plansFile;
    if (!storage_->removeHeld(file, static_cast<std::ptrdiff_t>(record.index))) {
        return;
    }
    try {
        storage_->save(saved_, file);
    } catch (...) {
        say(ostrakel::I18n::text(2, describe(std::current_exception())));
    }
    damagedPlans_ = ostrakel::DamagedPlanRecord::of(storage_->heldRecords(file));
    publish(Field::damagedPlans);
}

} // namespace trevanor
