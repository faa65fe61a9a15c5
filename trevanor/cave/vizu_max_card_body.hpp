// One report table and one report card body of the extended cave analysis, drawn as they come.
#pragma once

#include "ostrakel/cave/team/vizu_max_report.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

/// Header, divider and rows in a sideways-scrolling grid; a row's flags beyond the `bad` and
/// `bold` lists count as unset.
class VizuMaxTable : public QWidget {
    Q_OBJECT
public:
    explicit VizuMaxTable(const ostrakel::VizuMaxReport::Table& table, QWidget* parent = nullptr);
};

/// Lines coloured by severity, the table, one button per action and the note.
class VizuMaxCardBody : public QWidget {
    Q_OBJECT
public:
    /// Pressing an action's button calls `makeTarget` with its distance in metres.
    VizuMaxCardBody(const ostrakel::VizuMaxReport::Card& card,
                    std::function<void(double)> makeTarget, QWidget* parent = nullptr);
};

} // namespace trevanor
