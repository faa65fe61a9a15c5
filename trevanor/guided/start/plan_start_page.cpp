// The start page of a guided mode, before its interview opens.
#include "trevanor/guided/start/plan_start_page.hpp"

#include "trevanor/guided/pane/plan_tab_context.hpp"

namespace trevanor {

PlanStartPage::PlanStartPage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode) {
    setObjectName(QStringLiteral("PlanStartPage"));
}

} // namespace trevanor
