// The three-action menu: plan, technical and tools pages with the account page.
#pragma once

#include <QWidget>

namespace trevanor {

class PlanTabContext;

/// Shows the page the pane's `menuPage` names.
class MenuThreeActions : public QWidget {
    Q_OBJECT
public:
    explicit MenuThreeActions(PlanTabContext& ctx, QWidget* parent = nullptr);

private:
    PlanTabContext& ctx_;
};

} // namespace trevanor
