// The mode cards: the Plan pane's page on which the diver chooses what to plan.
#pragma once

#include <QWidget>

class QPushButton;

namespace trevanor {

class PlanTabContext;

/// One card per guided mode, always in the order rec, ocTech, ccrTech, vizu. A card makes its
/// mode the active one and opens its interview as it was left, past the start page.
class ModeCards : public QWidget {
    Q_OBJECT
public:
    explicit ModeCards(PlanTabContext& ctx, QWidget* parent = nullptr);

private:
    void refresh();

    PlanTabContext& ctx_;
    QPushButton* back_;
};

} // namespace trevanor
