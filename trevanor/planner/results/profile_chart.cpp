// The planned dive as depth over run time.
#include "trevanor/planner/results/profile_chart.hpp"

#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/model/plan_result.hpp"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::ResultCharts::XY;

QCategoryAxis* markedAxis(double lo, double hi, int count, bool reversed,
                          std::string (*mark)(double), QObject* parent) {
    auto* axis = new QCategoryAxis(parent);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(lo, hi);
    axis->setReverse(reversed);
    axis->setGridLineVisible(true);
    for (double v : ostrakel::ResultCharts::marks(lo, hi, count)) {
        const auto text = mark(v);
        if (!text.empty()) {
            axis->append(qs(text), v);
        }
    }
    return axis;
}

namespace {

QList<QPointF> points(const std::vector<XY>& line) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(line.size()));
    for (const auto& p : line) {
        out.append(QPointF(p.x, p.y));
    }
    return out;
}

QWidget* legendItem(const QString& symbol, const QColor& colour, const QString& text,
                    QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto* mark = label(symbol, item);
    ResultWidgets::colour(mark, colour);
    row->addWidget(mark);
    row->addWidget(caption(text, item));
    return item;
}

} // namespace

ProfileChart::ProfileChart(QWidget* parent) : QChartView(parent), legend_(new QWidget(this)) {
    setObjectName("profileChart");
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(260);
    legend_->setObjectName("profileChart.legend");
    legend_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(legend_);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(10);
    namespace words = ostrakel::ResultChartText;
    QColor ceilingColour = Colours::red;
    ceilingColour.setAlphaF(0.35f);
    row->addWidget(legendItem("—", Colours::blue, text(words::depth), legend_));
    row->addWidget(legendItem("■", ceilingColour, text(words::ceiling), legend_));
    row->addWidget(legendItem("●", Colours::green, text(words::gasSwitch), legend_));
}

void ProfileChart::setResult(const ostrakel::PlanResult& result) {
    model_ = ostrakel::ResultCharts::profile(result);
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(8, 8, 8, 8));
    chart->setBackgroundRoundness(0);

    auto* ceilingLine = new QLineSeries(chart);
    ceilingLine->append(points(model_.ceiling));
    auto* zero = new QLineSeries(chart);
    for (const auto& p : model_.ceiling) {
        zero->append(p.x, 0);
    }
    auto* ceiling = new QAreaSeries(ceilingLine, zero);
    ceiling->setName("ceil");
    QColor fill = Colours::red;
    fill.setAlphaF(0.15f);
    ceiling->setBrush(fill);
    ceiling->setPen(Qt::NoPen);

    auto* depth = new QLineSeries(chart);
    depth->setName("depth");
    depth->append(points(model_.depth));
    depth->setPen(QPen(Colours::blue, 2));

    chart->addSeries(ceiling);
    chart->addSeries(depth);

    double tEnd = 1;
    for (const auto& p : model_.depth) {
        tEnd = std::max(tEnd, p.x);
    }
    auto* xAxis = markedAxis(0, tEnd, 10, false, &ostrakel::ResultCharts::timeMark, chart);
    auto* yAxis =
        markedAxis(0, model_.depthTop, 8, true, &ostrakel::ResultCharts::depthMark, chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (auto* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    // A series per switch: a series carries one label text for all its points.
    for (const auto& s : model_.switches) {
        auto* tag = new QScatterSeries(chart);
        tag->append(s.t, s.depth);
        tag->setMarkerSize(9);
        tag->setColor(Colours::green);
        tag->setBorderColor(Colours::green);
        tag->setPointLabelsVisible(true);
        tag->setPointLabelsFormat(qs(s.label));
        tag->setPointLabelsClipping(false);
        chart->addSeries(tag);
        tag->attachAxis(xAxis);
        tag->attachAxis(yAxis);
    }
    QChart* old = this->chart();
    setChart(chart);
    delete old;
    placeLegend();
}

void ProfileChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeLegend();
}

void ProfileChart::placeLegend() {
    legend_->adjustSize();
    legend_->move(width() - legend_->width() - 12, height() - legend_->height() - 44);
    legend_->raise();
}

} // namespace trevanor
