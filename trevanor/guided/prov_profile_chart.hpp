// The guided plan's profile chart: depth over run time coloured by the cylinder breathed, with
// the ceiling, switches, stops and shortages, a gas legend, and a main/bailout switch.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace trevanor {

class ProvProfileCanvas;

/// Only reads its three inputs; `showBailout` starts off.
class ProvProfileChart : public QWidget {
    Q_OBJECT
public:
    ProvProfileChart(std::optional<ostrakel::PlanInput> input, ostrakel::PlanResult main,
                     std::optional<ostrakel::PlanResult> bailout, QWidget* parent = nullptr);
    /// New results keep the switch's choice; without a bailout the main plan shows.
    void setResults(std::optional<ostrakel::PlanInput> input, ostrakel::PlanResult main,
                    std::optional<ostrakel::PlanResult> bailout);
    void setShowBailout(bool on);
    bool showBailout() const { return showBailout_; }
    const ostrakel::PlanResult& shown() const;

private:
    void rebuild();

    std::optional<ostrakel::PlanInput> input_;
    ostrakel::PlanResult main_;
    std::optional<ostrakel::PlanResult> bailout_;
    bool showBailout_ = false;
    QWidget* toggle_;
    QPushButton* mainButton_;
    QPushButton* bailoutButton_;
    QLabel* error_;
    ProvProfileCanvas* canvas_;
    QWidget* legend_;
};

} // namespace trevanor
