// The guided line flow's strip of steps above the wizard.
#pragma once

#include "ostrakel/cave/vizu_steps.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

namespace trevanor {

class VizuLineStrip : public QWidget {
    Q_OBJECT
public:
    VizuLineStrip(ostrakel::PlanInput input, ostrakel::VizuSteps::Step step,
                  QWidget* parent = nullptr);

    void setState(ostrakel::PlanInput input, ostrakel::VizuSteps::Step step);
};

} // namespace trevanor
