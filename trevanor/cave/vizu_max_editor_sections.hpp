// The scooter, bailout plan and team sections of a cave plan in the technical plan form; every
// edit goes through the state's one road for them, which stores only a plan that changed.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace trevanor {

class Store;
class VizuBailoutPlanEditor;
class VizuDpvEditor;
class VizuTeamEditor;

class VizuMaxEditorSections : public QWidget {
    Q_OBJECT
public:
    explicit VizuMaxEditorSections(Store& store, QWidget* parent = nullptr);

    VizuDpvEditor* dpvEditor() const { return dpv_; }
    /// Absent while the plan is not a rebreather plan.
    VizuBailoutPlanEditor* bailoutEditor() const { return bailout_; }
    VizuTeamEditor* teamEditor() const { return team_; }

private:
    void refresh();

    Store& store_;
    QGroupBox* scooters_;
    QGroupBox* bailoutBox_;
    QGroupBox* teamBox_;
    QLabel* beta_;
    VizuDpvEditor* dpv_;
    VizuBailoutPlanEditor* bailout_ = nullptr;
    VizuTeamEditor* team_;
};

} // namespace trevanor
