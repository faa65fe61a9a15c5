// The technical planner's toolbar: the plan's name, save, copy the wet notes, the slate, a new
// plan, the switch between the cave wizard and the classic form, sharing, the glossary.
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
    /// The screen shows the cave wizard; the switch's label and icon follow it.
    void setWizard(bool wizard);

signals:
    void slateRequested();
    void shareRequested();
    /// The switch between the cave wizard and the classic form was pressed.
    void classicToggled();

private:
    void refresh();

    Store& store_;
    bool wizard_ = false;
    QLineEdit* name_;
    HelpGlossaryButton* glossary_ = nullptr;
};

} // namespace trevanor
