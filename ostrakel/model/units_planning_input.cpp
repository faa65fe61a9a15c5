// The copy of a plan a planner run sees in the current unit system.
#include "ostrakel/model/units_planning_input.hpp"

#include "ostrakel/model/units_planning.hpp"

#include <utility>

namespace ostrakel::Units {

PlanInput planningInput(PlanInput input, std::optional<UnitSystem> system) {
    const UnitSystem effective = system.value_or(Units::system());
    switch (effective) {
    case UnitSystem::metric:
        return input;
    case UnitSystem::imperial:
        input.settings = planningSettings(input.settings, effective);
        return input;
    }
    return input;
}

} // namespace ostrakel::Units
