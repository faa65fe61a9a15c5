// The wizard's check step: the dive replayed over the board, its verdict and fixes.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

namespace trevanor {

class VizuCheckStep : public VizuWizardPage {
    Q_OBJECT
public:
    VizuCheckStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;
};

} // namespace trevanor
