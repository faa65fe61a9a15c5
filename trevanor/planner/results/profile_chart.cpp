// The planned dive as depth over run time.
#include "trevanor/planner/results/profile_chart.hpp"

#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/model/plan_result.hpp"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::ResultCharts::XY;

// Draws a plan result as a depth line over a shaded ceiling, with a marker and a text tag at each
// gas switch. setResult builds a whole new chart from the model, swaps it in and deletes the old
// one, while the legend is a child of the view and outlives every swap. Tags can only be placed
// once the plot has a size, so placement runs again after each resize and plot area change. The
// legend is always placed before the tags there, because they must avoid it. The tags and the
// model's switches share one order and are matched by index.
QCategoryAxis* markedAxis(double lo, double hi, int count, bool reversed,
                          std::string (*mark)(double), QObject* parent) {
    auto* axis = new QCategoryAxis(parent);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(lo, hi);
    axis->setReverse(reversed);
    axis->setGridLineVisible(true);
    for (double v : ostrakel::ResultCharts::marks(lo, hi, count)) {
        // A mark with empty text gets no label and no grid line. The axis wants unique labels in
        // rising order, so the marks have to supply both.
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

// Whether the segment a-b meets the rectangle.
bool meets(const QLineF& segment, const QRectF& box) {
    // Catches a segment lying wholly inside the box, which would cross none of its edges.
    if (box.contains(segment.p1()) || box.contains(segment.p2())) {
        return true;
    }
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& edge) {
        // Only a crossing within both segments counts; an unbounded one would lie on their
        // extensions, outside the drawn line.
        return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

} // namespace

// Finds a place for a box of the given size near the mark, inside the area and clear of every line
// and taken rectangle. It tries eight positions at 4 units, then at 8, 12 and so on, and returns
// the first that is clear. All arguments must be in the same coordinates.
QRectF ProfileChart::clearOf(const QPointF& mark, const QSizeF& size,
                             const std::vector<QLineF>& lines, const std::vector<QRectF>& taken,
                             const QRectF& area) {
    constexpr double gap = 4;
    const auto clear = [&](const QRectF& box) {
        return area.contains(box) &&
               std::none_of(lines.begin(), lines.end(),
                            [&](const QLineF& line) { return meets(line, box); }) &&
               std::none_of(taken.begin(), taken.end(),
                            [&](const QRectF& other) { return other.intersects(box); });
    };
    // Nearest first: above, below, right and left of the mark, ever further.
    for (double away = gap; away <= area.width() + area.height(); away += gap) {
        const double w = size.width();
        const double h = size.height();
        // Top left corners, so the box's own size is taken off when it goes above or left. For a
        // 40 by 12 box at mark (100, 100) and distance 4, above gives (80, 84) and right gives
        // (104, 94). The diagonals come last in each round.
        const QPointF corners[] = {
            {mark.x() - w / 2, mark.y() - away - h}, {mark.x() - w / 2, mark.y() + away},
            {mark.x() + away, mark.y() - h / 2},     {mark.x() - away - w, mark.y() - h / 2},
            {mark.x() + away, mark.y() - away - h},  {mark.x() - away - w, mark.y() - away - h},
            {mark.x() + away, mark.y() + away},      {mark.x() - away - w, mark.y() + away}};
        for (const QPointF& corner : corners) {
            const QRectF box(corner, size);
            if (clear(box)) {
                return box;
            }
        }
    }
    // Nothing was clear, or the area is still empty and the loop never ran: the box goes just
    // above the mark, even if it overlaps something.
    return QRectF(QPointF(mark.x() - size.width() / 2, mark.y() - gap - size.height()), size);
}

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
    // The model is kept because placeTags maps its points again whenever the plot changes size.
    model_ = ostrakel::ResultCharts::profile(result);
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(8, 8, 8, 8));
    chart->setBackgroundRoundness(0);

    auto* ceilingLine = new QLineSeries(chart);
    ceilingLine->append(points(model_.ceiling));
    // The lower edge of the area: depth 0 at each ceiling time, so the shading runs from the
    // surface down to the ceiling.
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
    // placeTags finds the series by this exact name; changing it here alone would leave the tags
    // unplaced.
    depth->setName("depth");
    depth->append(points(model_.depth));
    depth->setPen(QPen(Colours::blue, 2));

    // Series are drawn in the order they are added, so the depth line lies over the shading.
    chart->addSeries(ceiling);
    chart->addSeries(depth);

    // Starting at 1 gives the time axis a width even when the model has no depth points.
    double tEnd = 1;
    for (const auto& p : model_.depth) {
        tEnd = std::max(tEnd, p.x);
    }
    auto* xAxis = markedAxis(0, tEnd, 10, false, &ostrakel::ResultCharts::timeMark, chart);
    auto* yAxis =
        markedAxis(0, model_.depthTop, 8, true, &ostrakel::ResultCharts::depthMark, chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // Axes attach only to series already in the chart, so the switch markers, added later, attach
    // theirs separately.
    for (auto* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    auto* marks = new QScatterSeries(chart);
    marks->setMarkerSize(9);
    marks->setColor(Colours::green);
    marks->setBorderColor(Colours::green);
    // The old tags belong to the old chart and die with it below, so their pointers are dropped
    // first.
    tags_.clear();
    for (const auto& s : model_.switches) {
        marks->append(s.t, s.depth);
        // A switch's gas or setpoint is read beside the line, never across it: placed by
        // `placeTags` once the plot has its size.
        auto* tag = new QGraphicsSimpleTextItem(qs(s.label), chart);
        tag->setBrush(marks->pointLabelsColor());
        tag->setFont(marks->pointLabelsFont());
        tag->setZValue(10);
        tags_.push_back(tag);
    }
    chart->addSeries(marks);
    marks->attachAxis(xAxis);
    marks->attachAxis(yAxis);
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeTags(); });
    QChart* old = this->chart();
    // The view takes over the new chart but does not delete the one it replaces, hence the
    // explicit delete after the swap.
    setChart(chart);
    delete old;
    placeLegend();
    placeTags();
}

void ProfileChart::resizeEvent(QResizeEvent* event) {
    // The base class resizes the chart first; mapping points before that would use the old size.
    QChartView::resizeEvent(event);
    placeLegend();
    placeTags();
}

void ProfileChart::placeTags() {
    QChart* chart = this->chart();
    if (!chart || chart->series().isEmpty() || tags_.empty()) {
        return;
    }
    QAbstractSeries* depth = nullptr;
    for (auto* series : chart->series()) {
        if (series->name() == QStringLiteral("depth")) {
            depth = series;
        }
    }
    if (!depth) {
        return;
    }
    std::vector<QLineF> lines;
    // Each pair of neighbouring points gives one segment, so four points give three, and one or
    // none gives no line to avoid.
    for (std::size_t i = 1; i < model_.depth.size(); ++i) {
        lines.emplace_back(
            chart->mapToPosition(QPointF(model_.depth[i - 1].x, model_.depth[i - 1].y), depth),
            chart->mapToPosition(QPointF(model_.depth[i].x, model_.depth[i].y), depth));
    }
    // Every switch's marker is kept clear, not only the one a label names, and so is the legend
    // that lies over the chart.
    std::vector<QPointF> at;
    // The legend is a widget over the view, so its rectangle is converted to scene coordinates
    // first.
    std::vector<QRectF> taken{mapToScene(legend_->geometry()).boundingRect()};
    for (const auto& s : model_.switches) {
        at.push_back(chart->mapToPosition(QPointF(s.t, s.depth), depth));
        // A 10 by 10 square centred on the marker, just over its drawn size of 9. All markers are
        // entered before the first tag is placed, so a tag also avoids switches further on.
        taken.emplace_back(at.back() - QPointF(5, 5), QSizeF(10, 10));
    }
    const QRectF area = chart->plotArea();
    for (std::size_t i = 0; i < tags_.size() && i < at.size(); ++i) {
        const QRectF box = clearOf(at[i], tags_[i]->boundingRect().size(), lines, taken, area);
        // Each placed tag becomes an obstacle for the next, so where switches crowd together the
        // earlier ones get the nearer places.
        taken.push_back(box);
        tags_[i]->setPos(box.topLeft());
    }
}

void ProfileChart::placeLegend() {
    // The size must be settled first, since the position is reckoned from the right and bottom
    // edges. In a 600 by 400 view, a 200 by 30 legend goes to (388, 326).
    legend_->adjustSize();
    legend_->move(width() - legend_->width() - 12, height() - legend_->height() - 44);
    legend_->raise();
}

} // namespace trevanor
