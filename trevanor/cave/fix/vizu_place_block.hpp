// The result step's card of what is known about the dive's place.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

namespace trevanor {

class VizuPlaceBlock : public QWidget {
    Q_OBJECT
public:
    explicit VizuPlaceBlock(VizuWizardContext ctx, QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);
};

} // namespace trevanor
