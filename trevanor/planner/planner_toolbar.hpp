// The technical planner's toolbar: the plan's name, save, copy the wet notes, a new plan.
#pragma once

#include <QWidget>

class QLineEdit;

namespace trevanor {

class Store;

class PlannerToolbar : public QWidget {
    Q_OBJECT
public:
    explicit PlannerToolbar(Store& store, QWidget* parent = nullptr);

private:
    void refresh();

    Store& store_;
    QLineEdit* name_;
};

} // namespace trevanor
