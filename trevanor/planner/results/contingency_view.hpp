// What a deeper or longer dive costs: time to surface and run time of every combination of extra
// depth and extra time at the reserve level, the plan's own cell marked, failures listed.
#pragma once

#include "trevanor/planner/results/calculated_view.hpp"

#include "ostrakel/docs/result_grids.hpp"

namespace trevanor {

class ContingencyView : public CalculatedView {
    Q_OBJECT
public:
    explicit ContingencyView(QWidget* parent = nullptr);
    void setPlan(const ostrakel::PlanInput& input, bool emergency, std::vector<double> depthDeltas,
                 std::vector<double> timeDeltas);
    const ostrakel::ContingencyGrid::Grid& grid() const { return grid_; }

private:
    void showGrid(const ostrakel::ContingencyGrid::Grid& grid);

    ostrakel::ContingencyGrid::Grid grid_;
};

} // namespace trevanor
