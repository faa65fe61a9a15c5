// The sheet in which the diver picks the size and fill of a rebreather's oxygen cylinder.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trevanor {

class ChoiceChips;

/// Changes no plan itself: on confirmation `apply` gets litres and bar once.
class OxygenSheet : public QDialog {
    Q_OBJECT
public:
    using Pair = std::pair<double, double>; ///< litres, bar
    using Apply = std::function<void(double litres, double bar)>;

    OxygenSheet(const ostrakel::PlanInput& input, Apply apply, QWidget* parent = nullptr);

    /// The standard sizes at 200 bar, then the plan's own pair when it is none of them.
    static std::vector<Pair> options(const ostrakel::PlanInput& input);
    /// "<size> · <fill> <unit>" in the current unit system.
    static std::string optionLabel(const Pair& option);
    /// What confirming applies now: the picked pair, else the plan's own.
    Pair chosenPair() const;
    ChoiceChips* chips() const { return chips_; }

private:
    Pair current_;
    std::optional<Pair> chosen_;
    Apply apply_;
    ChoiceChips* chips_;
};

} // namespace trevanor
