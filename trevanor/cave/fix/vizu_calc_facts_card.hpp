// The gear step's card of what the cave calculation assumes, with the back-gas check.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

class VizuCalcFactsCard : public QWidget {
    Q_OBJECT
public:
    VizuCalcFactsCard(VizuWizardContext ctx, std::function<void()> change,
                      QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);
};

} // namespace trevanor
