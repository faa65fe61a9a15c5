// The step page of one guided mode: header, the step rows with their plates and the bottom bar.
#include "trevanor/guided/tree/step_tree_page.hpp"

#include "trevanor/guided/pane/plan_tab_context.hpp"

namespace trevanor {

StepTreePage::StepTreePage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode) {
    setObjectName(QStringLiteral("StepTreePage"));
}

} // namespace trevanor
