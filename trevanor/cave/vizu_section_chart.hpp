// The cave line as a vertical section: the line, stage zone bands and the calculation's marks
// with merged labels, and a legend of what is drawn.
#pragma once

#include "ostrakel/cave/edit/vizu_section_chart.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QGraphicsSimpleTextItem;
class QLabel;

class QChart;
class QChartView;
class QXYSeries;

namespace trevanor {

class VizuSectionChart : public QWidget {
    Q_OBJECT
public:
    VizuSectionChart(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult* result,
                     QWidget* parent = nullptr);

    /// What is drawn; absent for a plan without a cave plan.
    const std::optional<ostrakel::VizuSectionChart::Chart>& model() const { return model_; }
    QChartView* view() const { return view_; }
    /// The height of the drawing; the legend below takes what it needs.
    void setChartHeight(int height);
    /// The legend's entries, in order.
    QStringList legendTexts() const;

private:
    void placeLabels();

    std::optional<ostrakel::VizuSectionChart::Chart> model_;
    QChartView* view_ = nullptr;
    QWidget* legend_ = nullptr;
    struct Tag {
        QGraphicsSimpleTextItem* item;
        QXYSeries* series;
        QPointF at;
        bool below;
    };
    std::vector<Tag> tags_;
};

} // namespace trevanor
