// The cylinders breathed on a logged dive, with the litres used and the dive's breathing rates.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class Store;

/// Edits the owner's entry in place; `changed` follows every edit. The rows are rebuilt only
/// when the cylinders come or go (or the mode changes), so a field keeps its focus while typing.
class GasUseSection : public QWidget {
    Q_OBJECT
public:
    GasUseSection(Store& store, ostrakel::DiveLogEntry& entry, QWidget* parent = nullptr);

    /// Builds the rows again for the entry as it is now.
    void rebuild();
    /// The summary again, after the owner changed the dive's depth, time or mode.
    void refresh();
    /// The roles the role picker offers for `mode`.
    static std::vector<ostrakel::CylinderUse> uses(ostrakel::BreathingMode mode);
    /// The cylinder the add button appends to `entry`; `logOn` is the log switch.
    static ostrakel::LoggedCylinder added(const ostrakel::DiveLogEntry& entry, bool logOn);

signals:
    void changed();

private:
    ostrakel::LoggedCylinder* cylinder(const ostrakel::Uuid& id);
    void edited();
    void refreshSummary();
    void showSidemount();
    QWidget* row(const ostrakel::LoggedCylinder& c, int index);

    Store& store_;
    ostrakel::DiveLogEntry& entry_;
    ChoiceChips* sidemount_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    QWidget* summary_ = nullptr;
    QVBoxLayout* summaryColumn_ = nullptr;
    std::vector<std::pair<ostrakel::Uuid, QLabel*>> used_;
};

} // namespace trevanor
