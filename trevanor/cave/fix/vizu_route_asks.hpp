// The path step's panel of open questions about the dive.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

namespace trevanor {

class VizuRouteAsks : public QWidget {
    Q_OBJECT
public:
    explicit VizuRouteAsks(VizuWizardContext ctx, QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);
};

} // namespace trevanor
