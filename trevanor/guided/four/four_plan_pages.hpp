// The four-section plan pages: the landing page, the creation page and the cave page.
#pragma once

#include <QWidget>

namespace trevanor {

class PlanTabContext;

/// Shows the page the pane's `fourPage` names.
class FourPlanPages : public QWidget {
    Q_OBJECT
public:
    explicit FourPlanPages(PlanTabContext& ctx, QWidget* parent = nullptr);

private:
    PlanTabContext& ctx_;
};

} // namespace trevanor
