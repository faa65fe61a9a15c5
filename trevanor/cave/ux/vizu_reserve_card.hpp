// The back-gas reserve of an open-circuit cave plan: its value, a percent field and the rule.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class VizuNumberField;

/// Keeps no state beyond the field's typed text: every change goes to the host's plan through
/// `edit`, and the host hands the changed plan back with `setInput`.
class VizuReserveCard : public QWidget {
    Q_OBJECT
public:
    VizuReserveCard(ostrakel::PlanInput input, VizuUx::Edit edit, QWidget* parent = nullptr);

    void setInput(ostrakel::PlanInput input);

private:
    void rebuild();

    ostrakel::PlanInput input_;
    VizuUx::Edit edit_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
