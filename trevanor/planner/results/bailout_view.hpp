// The bailout plan beside the plan: its time to surface, run time and gas verdict, warnings,
// gas left and schedule.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
struct PlanResult;
} // namespace ostrakel

namespace trevanor {

class RuntimeTable;
class Store;

class BailoutView : public QWidget {
    Q_OBJECT
public:
    explicit BailoutView(Store& store, QWidget* parent = nullptr);
    void present(const ostrakel::PlanInput& input, const ostrakel::PlanResult& result);

private:
    Store& store_;
    QVBoxLayout* top_;
    RuntimeTable* table_;
};

} // namespace trevanor
