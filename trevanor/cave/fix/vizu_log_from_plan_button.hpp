// The result step's button that logs the cave plan as dived.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

class QPushButton;

namespace trevanor {

/// Hidden without the host's log action or while the cave screens' feature batch is off.
class VizuLogFromPlanButton : public QWidget {
    Q_OBJECT
public:
    VizuLogFromPlanButton(VizuWizardContext ctx, bool enabled, QWidget* parent = nullptr);

    void setState(VizuWizardContext ctx, bool enabled);
    /// The batch switch as the host reads it from the user defaults; on until told.
    void setFixOn(bool on);

private:
    void apply();

    VizuWizardContext ctx_;
    bool enabled_;
    bool on_ = true;
    QPushButton* button_;
};

} // namespace trevanor
