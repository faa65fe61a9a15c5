// The cave wizard inside the technical planner: the wizard view over a fresh context of the
// application state, with this desktop's cave page, editor, details and slate.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

class Store;
class VizuWizardView;

/// Keeps no state of its own: the step belongs to the planner screen, the history and the
/// board state to the application state. Any change of the state redraws the wizard once the
/// current event is handled.
class VizuWizardHost : public QWidget {
    Q_OBJECT
public:
    using Step = ostrakel::VizuSteps::Step;

    /// `lineHome` leads back to the start of the guided line flow; the flow runs only while
    /// the diver has it on.
    VizuWizardHost(Store& store, Step step, std::function<void()> lineHome,
                   QWidget* parent = nullptr);

    VizuWizardView* view() const { return view_; }
    /// The planner screen moved the wizard.
    void setStep(Step step);
    /// Hands the view a fresh context now instead of after the current event.
    void redrawNow();

signals:
    void stepChanged(ostrakel::VizuSteps::Step step);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRedraw();

    Store& store_;
    VizuWizardView* view_;
    bool pending_ = false;
};

} // namespace trevanor
