// The cave wizard's card that asks for the water and the altitude of the site.
#pragma once

#include "trevanor/cave/fix/vizu_fix_card_frame.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace trevanor {

/// Every answer goes to the plan through `ctx.edit`; the card keeps only the typed altitude and
/// whether the last entry was refused, both across `setContext`. Hidden without a cave plan or
/// with the switch off. `defaults`, when given, must outlive the card.
class VizuEnvCard : public VizuFixCardFrame {
    Q_OBJECT
public:
    explicit VizuEnvCard(VizuWizardContext ctx, QWidget* parent = nullptr);
    VizuEnvCard(VizuWizardContext ctx, const ostrakel::Settings& defaults,
                QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);

private:
    VizuEnvCard(VizuWizardContext ctx, const ostrakel::Settings* defaults, QWidget* parent);
    void refresh();
    void applyAltitude();

    VizuWizardContext ctx_;
    const ostrakel::Settings* defaults_;
    bool drawn_ = false;
    bool altBad_ = false;
    QLabel* title_;
    std::array<QPushButton*, 3> water_{};
    QStackedWidget* waterLine_;
    QLabel* waterAsk_;
    QLabel* waterSet_;
    QStackedWidget* altLine_;
    QLabel* altAsk_;
    QLabel* altSet_;
    QLineEdit* altitude_;
    QPushButton* apply_;
    QPushButton* accept_;
    QLabel* range_;
};

} // namespace trevanor
