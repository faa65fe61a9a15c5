// The result section of a plan built from an atlas route: how far and deep the route goes, why
// a calculation was refused or else its times, turn-around, verdict and gas, the assumptions
// behind the numbers and the reminder that it is no navigation aid.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QGroupBox>

#include <optional>

class QToolButton;
class QVBoxLayout;

namespace trevanor {

class AtlasRouteResultSection : public QGroupBox {
    Q_OBJECT
public:
    explicit AtlasRouteResultSection(QWidget* parent = nullptr);

    /// Shows the route's result for `input` and its calculation, if any; hides itself for an
    /// input the route texts say nothing about.
    void setInputs(const ostrakel::PlanInput& input,
                   const std::optional<ostrakel::Vizu::VizuResult>& result);

    /// The assumptions are unfolded; starts folded and keeps the user's choice.
    bool more() const { return more_; }
    void setMore(bool more);

private:
    bool more_ = false;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    QWidget* assumptions_ = nullptr;
    QToolButton* toggle_ = nullptr;
};

} // namespace trevanor
