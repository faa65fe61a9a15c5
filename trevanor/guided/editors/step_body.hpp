// What every step's controls share: the mode they edit, the model and the one write path.
#pragma once

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

namespace ostrakel {
class DuzeduridViewModel;
}

namespace trevanor {

class PlanTabContext;

namespace StepEditors {

struct StepLink {
    PlanTabContext& ctx;
    ostrakel::ProvMode mode;
    ostrakel::ProvNode node;

    ostrakel::DuzeduridViewModel& vm() const;
    ostrakel::ModeTree tree() const;
    /// One edit of the step's answers through the model (later steps of a built plan turn
    /// stale).
    void set(const ostrakel::AnswerChange& change) const;
};

/// The controls of one step, built once and redrawn in place by `refresh`.
class StepBody : public QWidget {
    Q_OBJECT
public:
    StepBody(StepLink link, QWidget* parent) : QWidget(parent), link_(link) {}
    virtual void refresh() {}

protected:
    StepLink link_;
};

/// A body for the steps that host a view of their own, which redraws itself.
StepBody* hosted(StepLink link, QWidget* view, QWidget* parent);

StepBody* dateTime(StepLink link, QWidget* parent);
StepBody* gradientFactors(StepLink link, QWidget* parent);
StepBody* environment(StepLink link, QWidget* parent);
StepBody* route(StepLink link, QWidget* parent);
StepBody* recGas(StepLink link, QWidget* parent);
StepBody* team(StepLink link, QWidget* parent);
StepBody* options(StepLink link, QWidget* parent);
StepBody* site(StepLink link, QWidget* parent);
StepBody* planSpinner(StepLink link, QWidget* parent);
StepBody* gasFork(StepLink link, QWidget* parent);

} // namespace StepEditors

} // namespace trevanor
