// Two bar charts of the compartments at surfacing: the gradient factor reached, coloured by how
// close it is to the limit, and the load.
#pragma once

#include "ostrakel/docs/result_charts.hpp"

#include <QWidget>

class QChartView;

namespace trevanor {

class TissueGraph : public QWidget {
    Q_OBJECT
public:
    explicit TissueGraph(QWidget* parent = nullptr);
    void setResult(const ostrakel::PlanResult& result);
    QChartView* gfChart() const { return gf_; }
    QChartView* loadChart() const { return load_; }

private:
    QChartView* gf_;
    QChartView* load_;
};

} // namespace trevanor
