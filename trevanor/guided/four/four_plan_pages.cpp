// The four-section plan pages: the landing page, the creation page and the cave page.
#include "trevanor/guided/four/four_plan_pages.hpp"

#include "trevanor/guided/pane/plan_tab_context.hpp"

namespace trevanor {

FourPlanPages::FourPlanPages(PlanTabContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("FourPlanPages"));
}

} // namespace trevanor
