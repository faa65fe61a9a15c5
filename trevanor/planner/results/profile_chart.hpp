// The planned dive as depth over run time: the profile, the ceiling area and the gas switches.
#pragma once

#include "ostrakel/docs/result_charts.hpp"

#include <QChartView>
#include <QLineF>
#include <QRectF>

#include <vector>

class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QLabel;
class QWidget;

namespace trevanor {

class ProfileChart : public QChartView {
    Q_OBJECT
public:
    explicit ProfileChart(QWidget* parent = nullptr);

    void setResult(const ostrakel::PlanResult& result);
    const ostrakel::ResultCharts::Profile& model() const { return model_; }
    /// The switch labels, in the order of the model's switches.
    const std::vector<QGraphicsSimpleTextItem*>& tags() const { return tags_; }

    /// A `size` box near `mark`, inside `area` and clear of `lines` and of the `taken` boxes;
    /// above the mark when nothing is clear.
    static QRectF clearOf(const QPointF& mark, const QSizeF& size, const std::vector<QLineF>& lines,
                          const std::vector<QRectF>& taken, const QRectF& area);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLegend();
    void placeTags();

    ostrakel::ResultCharts::Profile model_;
    QWidget* legend_;
    std::vector<QGraphicsSimpleTextItem*> tags_;
};

/// A value axis whose marks carry our own texts (whole numbers with a unit).
QCategoryAxis* markedAxis(double lo, double hi, int count, bool reversed,
                          std::string (*mark)(double), QObject* parent);

} // namespace trevanor
