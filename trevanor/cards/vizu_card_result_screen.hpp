// The plan calculated from a community cave card: verdict, gas set, route scheme, notes and
// the cave sheet, with the way into the planner.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

class Store;

/// Shows one calculation; it keeps nothing of its own. A change made on the cave sheet opens
/// the changed plan in the planner, as the open button does with the calculated one.
class VizuCardResultScreen : public QWidget {
    Q_OBJECT
public:
    using OpenPlanner = std::function<void(const ostrakel::PlanInput&)>;

    VizuCardResultScreen(Store& store, const ostrakel::VizuCard& card,
                         ostrakel::VizuCards::Calculation calc, OpenPlanner openPlanner,
                         QWidget* parent = nullptr);

private:
    ostrakel::VizuCards::Calculation calc_;
    OpenPlanner openPlanner_;
};

} // namespace trevanor
