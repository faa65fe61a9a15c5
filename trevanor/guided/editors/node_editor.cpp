// The editor of the open step of a guided mode.
#include "trevanor/guided/editors/node_editor.hpp"

#include "trevanor/guided/pane/plan_tab_context.hpp"

namespace trevanor {

NodeEditor::NodeEditor(PlanTabContext& ctx, ostrakel::ProvMode mode, ostrakel::ProvNode node,
                       QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode), node_(node) {
    setObjectName(QStringLiteral("NodeEditor"));
}

} // namespace trevanor
