// The three-action menu: plan, technical and tools pages with the account page.
#include "trevanor/guided/start/menu_three_actions.hpp"

#include "trevanor/guided/pane/plan_tab_context.hpp"

namespace trevanor {

MenuThreeActions::MenuThreeActions(PlanTabContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("MenuThreeActions"));
}

} // namespace trevanor
