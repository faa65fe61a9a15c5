// The cave wizard's card of the planning values assumed on the diver's behalf.
#pragma once

#include "trevanor/cave/fix/vizu_fix_card_frame.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

/// Confirming goes to the plan through `ctx.edit`; choosing to fix the values only hides the
/// card while it lives. Hidden when nothing is proposed or the switch is off. `defaults`, when
/// given, must outlive the card.
class VizuProposedCard : public VizuFixCardFrame {
    Q_OBJECT
public:
    explicit VizuProposedCard(VizuWizardContext ctx, QWidget* parent = nullptr);
    VizuProposedCard(VizuWizardContext ctx, const ostrakel::Settings& defaults,
                     QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);

private:
    VizuProposedCard(VizuWizardContext ctx, const ostrakel::Settings* defaults, QWidget* parent);
    void refresh();

    VizuWizardContext ctx_;
    const ostrakel::Settings* defaults_;
    bool dismissed_ = false;
    QLabel* title_;
    QVBoxLayout* lines_;
    std::vector<QLabel*> lineLabels_;
    QLabel* how_;
    QPushButton* accept_;
    QPushButton* fix_;
};

} // namespace trevanor
