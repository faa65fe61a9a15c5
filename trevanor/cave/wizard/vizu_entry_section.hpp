// The cave step's section that opens a plan from the site's entry profile.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

class VizuEntrySection : public QWidget {
    Q_OBJECT
public:
    VizuEntrySection(VizuWizardContext ctx, std::function<void()> openPath,
                     QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);
};

} // namespace trevanor
