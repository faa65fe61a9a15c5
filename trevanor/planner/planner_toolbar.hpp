// The technical planner's toolbar: the plan's name, save, copy the wet notes, a new plan, the
// glossary.
#pragma once

#include <QWidget>

class QLineEdit;

namespace trevanor {

class HelpGlossaryButton;
class Store;

class PlannerToolbar : public QWidget {
    Q_OBJECT
public:
    explicit PlannerToolbar(Store& store, QWidget* parent = nullptr);

private:
    void refresh();

    Store& store_;
    QLineEdit* name_;
    HelpGlossaryButton* glossary_ = nullptr;
};

} // namespace trevanor
