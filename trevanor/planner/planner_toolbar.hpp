// The technical planner's toolbar: the plan's name, save, copy the wet notes, the slate, a new
// plan, sharing, the glossary.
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
    /// Opens the glossary sheet with no term chosen, as its button does.
    void openGlossary();

signals:
    void slateRequested();
    void shareRequested();

private:
    void refresh();

    Store& store_;
    QLineEdit* name_;
    HelpGlossaryButton* glossary_ = nullptr;
};

} // namespace trevanor
