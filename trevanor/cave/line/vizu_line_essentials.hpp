// The guided line flow's essentials on the path step: penetration and turn rule.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

namespace trevanor {

class VizuLineEssentials : public QWidget {
    Q_OBJECT
public:
    explicit VizuLineEssentials(VizuWizardContext ctx, QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);
};

} // namespace trevanor
