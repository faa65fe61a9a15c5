// Cards of the guided line flow: bailout cylinders, the deco schedule after the exit, printing.
#pragma once

#include "ostrakel/cave/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "trevanor/cave/board/vizu_shown.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

#include <functional>
#include <memory>

namespace trevanor {

class VizuLineBailoutCard : public QWidget {
    Q_OBJECT
public:
    VizuLineBailoutCard(ostrakel::PlanInput input, std::function<void()> openEditor,
                        QWidget* parent = nullptr);

    void setInput(ostrakel::PlanInput input);
};

class VizuLineDecoCard : public QWidget {
    Q_OBJECT
public:
    VizuLineDecoCard(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result,
                     QWidget* parent = nullptr);

    void setState(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result);
};

class VizuLinePrintButton : public QWidget {
    Q_OBJECT
public:
    VizuLinePrintButton(VizuWizardContext ctx, std::shared_ptr<VizuShown> shown,
                        QWidget* parent = nullptr);

    void setState(VizuWizardContext ctx, std::shared_ptr<VizuShown> shown);
};

} // namespace trevanor
