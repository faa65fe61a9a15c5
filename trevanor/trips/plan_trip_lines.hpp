// The trip lines beside a plan's results: too-early flights its planned dives cause, and the
// button that schedules the plan on a trip.
#pragma once

#include "trevanor/controls/soon_call.hpp"
#include "trevanor/trips/editor_sheet.hpp"

#include "ostrakel/model/plan_input.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class LocalDateField;
class TripUI;

/// Picks a trip and a local time; saving appends a planned dive of the plan to the trip.
class AddPlanToTripSheet : public EditorSheet {
    Q_OBJECT
public:
    AddPlanToTripSheet(TripUI& ui, ostrakel::PlanInput plan, QWidget* parent = nullptr);

    const std::string& tripId() const { return tripId_; }
    const std::string& at() const { return at_; }
    void chooseTrip(const std::string& id);
    void setAt(const std::string& at);
    bool canSave() const;
    /// Keeps the plan, appends the planned dive and stores the trip; false keeps the sheet.
    bool save();

    QComboBox* tripPicker() const { return picker_; }
    LocalDateField* atField() const { return atField_; }

private:
    void refresh();

    TripUI& ui_;
    ostrakel::PlanInput plan_;
    std::string tripId_;
    std::string at_;
    QComboBox* picker_;
    LocalDateField* atField_;
    QLabel* zone_;
};

class PlanTripLines : public QWidget {
    Q_OBJECT
public:
    PlanTripLines(TripUI& ui, std::function<ostrakel::PlanInput()> plan, QWidget* parent = nullptr);

    QPushButton* addButton() const { return add_; }
    /// The open sheet, while it is open.
    AddPlanToTripSheet* sheet() const { return sheet_; }
    /// Rebuilds the lines now.
    void refresh();

private:
    void refreshSoon();
    void openSheet();

    TripUI& ui_;
    std::function<ostrakel::PlanInput()> plan_;
    QVBoxLayout* lines_;
    QPushButton* add_;
    QPointer<AddPlanToTripSheet> sheet_;
    SoonCall soon_{this, [this] { refresh(); }};
};

} // namespace trevanor
