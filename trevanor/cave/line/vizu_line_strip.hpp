// The guided line flow's strip of steps above the wizard.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QFrame>

class QLabel;

namespace trevanor {

/// Step number out of six, the plan's own apparatus and, at the route and gas steps, what the
/// apparatus means for the plan. Holds no state: it follows the wizard's plan and step.
class VizuLineStrip : public QFrame {
    Q_OBJECT
public:
    VizuLineStrip(ostrakel::PlanInput input, ostrakel::VizuSteps::Step step,
                  QWidget* parent = nullptr);

    void setState(ostrakel::PlanInput input, ostrakel::VizuSteps::Step step);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ostrakel::PlanInput input_;
    ostrakel::VizuSteps::Step step_;
    QLabel* number_;
    QLabel* apparatus_;
    QLabel* note_;
};

} // namespace trevanor
