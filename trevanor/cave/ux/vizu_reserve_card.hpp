// The back-gas reserve of an open-circuit cave plan: its value, a percent field and the rule.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include <QWidget>

#include <string>

class QVBoxLayout;

namespace trevanor {

class VizuNumberField;

/// Keeps no state beyond the field's typed text: every change goes to the host's plan through
/// `edit`, and the host hands the changed plan back with `setInput`.
class VizuReserveCard : public QWidget {
    Q_OBJECT
public:
    VizuReserveCard(ostrakel::PlanInput input, VizuUx::Edit edit, QWidget* parent = nullptr);

    /// A plan that keeps the card shown in the same language updates its value and field in
    /// place, so the field being typed in stays the same object; any other plan builds anew.
    void setInput(ostrakel::PlanInput input);

private:
    bool shown() const;
    void rebuild();

    ostrakel::PlanInput input_;
    VizuUx::Edit edit_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    std::string builtLanguage_;
};

} // namespace trevanor
