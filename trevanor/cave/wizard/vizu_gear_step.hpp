// The wizard's gear step: cylinders, stages and the calculation's assumptions.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

namespace trevanor {

class VizuGearStep : public VizuWizardPage {
    Q_OBJECT
public:
    VizuGearStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;
};

} // namespace trevanor
