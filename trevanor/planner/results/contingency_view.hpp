// What a deeper or longer dive costs: time to surface and run time of every combination of extra
// depth and extra time at the reserve level, the plan's own cell marked, failures listed; under
// it, outside the bailout view, what losing a decompression gas costs.
#pragma once

#include "trevanor/planner/results/calculated_view.hpp"

#include "ostrakel/docs/result_grids.hpp"

#include <QPointer>

namespace trevanor {

class LostGasSection;
class Store;

class ContingencyView : public CalculatedView {
    Q_OBJECT
public:
    explicit ContingencyView(Store& store, QWidget* parent = nullptr);
    void setPlan(const ostrakel::PlanInput& input, bool emergency, std::vector<double> depthDeltas,
                 std::vector<double> timeDeltas);
    const ostrakel::ContingencyGrid::Grid& grid() const { return grid_; }
    /// The lost-gas section while it stands under the grid; none otherwise.
    LostGasSection* lostGas() const;

private:
    void showGrid(const ostrakel::ContingencyGrid::Grid& grid, const ostrakel::PlanInput& input,
                  bool emergency);
    void beforeClear() override;

    Store& store_;
    ostrakel::ContingencyGrid::Grid grid_;
    QPointer<LostGasSection> lostGas_;
};

} // namespace trevanor
