// Two bar charts of the compartments at surfacing.
#include "trevanor/planner/results/tissue_graph.hpp"

#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/model/plan_result.hpp"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::ResultCharts::Bar;
using ostrakel::ResultCharts::BarLevel;

namespace {

/// One bar set per colour stacked on each other: a compartment has its height in the set of
/// its colour and 0 in the others, so every bar shows its own colour.
QChart* barChart(const std::vector<Bar>& bars, double rule, const QColor& ruleColour,
                 const QString& xTitle, const QString& yTitle, bool coloured) {
    // The chart has no parent here. The caller owns it until a view takes it over through
    // setChart.
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* series = new QStackedBarSeries(chart);
    const std::pair<BarLevel, QColor> levels[] = {{BarLevel::green, Colours::green},
                                                  {BarLevel::orange, Colours::orange},
                                                  {BarLevel::red, Colours::red}};
    QStringList categories;
    // Starting at the rule keeps its line inside the plot when all bars are lower: with the rule
    // at 100 and a tallest bar of 80, top stays 100.
    double top = rule;
    for (const auto& bar : bars) {
        categories << qs(bar.category);
        top = std::max(top, bar.height);
    }
    for (const auto& [level, colour] : levels) {
        // Without colouring, one set is enough: the green pass alone is kept, is painted blue and
        // takes the height of every bar whatever its level.
        if (!coloured && level != BarLevel::green) {
            continue;
        }
        auto* set = new QBarSet(QString(), series);
        set->setColor(coloured ? colour : Colours::blue);
        set->setBorderColor(Qt::transparent);
        for (const auto& bar : bars) {
            // Each set needs a value per category, or later bars would slide to the wrong place.
            // Bars of 40 (green) and 105 (red) give 40, 0 in the green set and 0, 105 in the red
            // one.
            set->append(!coloured || bar.level == level ? bar.height : 0.0);
        }
        series->append(set);
    }
    chart->addSeries(series);
    auto* xAxis = new QBarCategoryAxis(chart);
    // With no bars, one blank category still gives the rule something to run across.
    xAxis->append(categories.isEmpty() ? QStringList{QString()} : categories);
    xAxis->setTitleText(xTitle);
    auto* yAxis = new QValueAxis(chart);
    yAxis->setRange(0, top * 1.1);
    // Marks at round values, as on every chart.
    yAxis->applyNiceNumbers();
    yAxis->setTitleText(yTitle);
    yAxis->setLabelFormat("%g");
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);

    auto* line = new QLineSeries(chart);
    line->setName(QString::number(rule));
    // Categories are centred on 0, 1, 2 … and reach half a unit to each side, so the rule runs
    // from -0.5 to n - 0.5: for 16 bars, to 15.5.
    const double n = std::max<double>(1, double(bars.size()));
    line->append(-0.5, rule);
    line->append(n - 0.5, rule);
    QPen dashed(ruleColour, 1);
    dashed.setDashPattern({4, 4});
    line->setPen(dashed);
    chart->addSeries(line);
    line->attachAxis(xAxis);
    line->attachAxis(yAxis);
    return chart;
}

// setChart hands the previous chart back to the caller, so it is fetched first and deleted once
// the view has let go of it.
void replace(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

} // namespace

TissueGraph::TissueGraph(QWidget* parent)
    : QWidget(parent), gf_(new QChartView(this)), load_(new QChartView(this)) {
    setObjectName("tissueGraph");
    namespace words = ostrakel::ResultChartText;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(headline(text(words::gfTitle), this));
    gf_->setObjectName("tissueGraph.gf");
    gf_->setMinimumHeight(220);
    column->addWidget(gf_);
    column->addWidget(headline(text(words::loadTitle), this));
    load_->setObjectName("tissueGraph.load");
    load_->setMinimumHeight(200);
    column->addWidget(load_);
}

// Both charts are built anew for each result. The first has its rule at 100 percent, the second at
// 1.
void TissueGraph::setResult(const ostrakel::PlanResult& result) {
    namespace words = ostrakel::ResultChartText;
    replace(gf_, barChart(ostrakel::ResultCharts::gfBars(result), 100, Colours::red,
                          text(words::compartments), "GF %", true));
    replace(load_, barChart(ostrakel::ResultCharts::loadBars(result), 1, secondary(this), QString(),
                            QString(), false));
}

} // namespace trevanor
