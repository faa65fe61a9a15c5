// The planned dive as depth over run time: the profile, the ceiling area and the gas switches.
#pragma once

#include "ostrakel/docs/result_charts.hpp"

#include <QChartView>

class QCategoryAxis;
class QLabel;
class QWidget;

namespace trevanor {

class ProfileChart : public QChartView {
    Q_OBJECT
public:
    explicit ProfileChart(QWidget* parent = nullptr);

    void setResult(const ostrakel::PlanResult& result);
    const ostrakel::ResultCharts::Profile& model() const { return model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLegend();

    ostrakel::ResultCharts::Profile model_;
    QWidget* legend_;
};

/// A value axis whose marks carry our own texts (whole numbers with a unit).
QCategoryAxis* markedAxis(double lo, double hi, int count, bool reversed,
                          std::string (*mark)(double), QObject* parent);

} // namespace trevanor
