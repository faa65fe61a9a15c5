// The line-marking kit a cave plan needs, per diver and for the team, with overrides.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

/// Computes nothing itself: the core inventory of the plan is shown, and every override goes
/// to the host's plan through `edit`. Only whether the overrides are open is kept here.
class VizuInventoryCard : public QWidget {
    Q_OBJECT
public:
    VizuInventoryCard(ostrakel::PlanInput input, VizuUx::Edit edit, QWidget* parent = nullptr);

    void setInput(ostrakel::PlanInput input);
    bool isOpen() const { return open_; }

private:
    void rebuild();

    ostrakel::PlanInput input_;
    VizuUx::Edit edit_;
    bool open_ = false;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
