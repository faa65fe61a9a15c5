// The plan under six fixed model settings, side by side: stop time per depth and the totals.
#pragma once

#include "trevanor/planner/results/calculated_view.hpp"

#include "ostrakel/docs/result_grids.hpp"

class QGridLayout;

namespace trevanor {

class CompareView : public CalculatedView {
    Q_OBJECT
public:
    explicit CompareView(QWidget* parent = nullptr);
    /// Runs the comparison again only when the calculation input or `emergency` changed.
    void setPlan(const ostrakel::PlanInput& input, bool emergency);
    const ostrakel::ModelCompareGrid::Grid& grid() const { return grid_; }

private:
    void showGrid(const ostrakel::PlanInput& input, bool emergency,
                  const std::vector<ostrakel::PlanResult>& results);

    ostrakel::ModelCompareGrid::Grid grid_;
};

} // namespace trevanor
