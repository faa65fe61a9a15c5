// The one way the cave sections of the plan form change the cave plan of the current plan.
#include "trevanor/cave/update_vizu.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/cave/vizu_edit.hpp"
#include "ostrakel/model/plan_input.hpp"

namespace trevanor {

void updateVizu(Store& store, const std::function<void(ostrakel::VizuPlan&)>& edit) {
    store.setTech(ostrakel::VizuEdit::update(store.tech(), edit));
}

} // namespace trevanor
