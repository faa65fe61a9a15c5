// The wizard's result step: the verdict, the place and the slate.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

namespace trevanor {

class VizuResultStep : public VizuWizardPage {
    Q_OBJECT
public:
    VizuResultStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;
};

} // namespace trevanor
