// Edits of the cave line.
#include "ostrakel/cave/vizu_edit.hpp"

#include "ostrakel/cave/vizu_plan.hpp"

namespace ostrakel::VizuEdit {

bool isEmptyRoute(const VizuPlan& cave) {
    return !cave.atlasRoute && cave.points.size() == 2 && cave.points[0].distanceM == 0 &&
           cave.points[1].distanceM == 0;
}

} // namespace ostrakel::VizuEdit
