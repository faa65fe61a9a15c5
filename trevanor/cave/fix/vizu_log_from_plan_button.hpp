// The result step's button that logs the cave plan as dived.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

namespace trevanor {

class VizuLogFromPlanButton : public QWidget {
    Q_OBJECT
public:
    VizuLogFromPlanButton(VizuWizardContext ctx, bool enabled, QWidget* parent = nullptr);

    void setState(VizuWizardContext ctx, bool enabled);
};

} // namespace trevanor
