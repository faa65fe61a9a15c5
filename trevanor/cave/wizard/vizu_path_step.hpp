// The wizard's path step: the route of the cave plan on its board.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

namespace trevanor {

class VizuPathStep : public VizuWizardPage {
    Q_OBJECT
public:
    VizuPathStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;
};

} // namespace trevanor
