// The editor of the technical plan's manual rebreather setpoint changes.
#pragma once

#include "ostrakel/model/plan_settings.hpp"

#include <QWidget>

#include <vector>

// Edits the setpoint list held in the store's plan and keeps only widgets of its own. Plan changes
// update the rows in place unless their number changed.
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class NumField;
class SeverityLine;
class Store;

class ManualSetpointsView : public QWidget {
    Q_OBJECT
public:
    explicit ManualSetpointsView(Store& store, QWidget* parent = nullptr);

    ChoiceChips* chips() const { return chips_; }
    QPushButton* addButton() const { return add_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

private:
    // The widgets of one list entry, owned by content_ as their parent. The position in rows_ is
    // the position in the plan's list.
    struct Row {
        NumField* depth;
        NumField* setpoint;
        SeverityLine* warning;
    };

    void rebuild();
    void refresh();
    void writeSettings(const std::vector<ostrakel::PlanSettings>& writes);

    Store& store_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    ChoiceChips* chips_ = nullptr;
    QPushButton* add_ = nullptr;
    std::vector<Row> rows_;
};

} // namespace trevanor
