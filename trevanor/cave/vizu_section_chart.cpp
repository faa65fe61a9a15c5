// The cave line as a vertical section.
#include "trevanor/cave/vizu_section_chart.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/planner/results/profile_chart.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/docs/result_charts.hpp"
#include "ostrakel/text/units.hpp"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::StageZoneKind;
using ostrakel::VizuEdit::MarkKind;

namespace {

// Draws the cave line from a model computed outside the widget: coloured bands for stage zones,
// the route with its points, uprights for unknown depths, then the marks, with a legend built by
// hand underneath. The constructor creates all of this once and does not follow later changes of
// the plan. Text tags are only collected in tags_ at that stage, since their pixel positions
// depend on the plot area; placeLabels() sets them each time that area changes. Without a model
// there is neither view nor legend, and the public methods allow for it.
struct KindLook {
    QColor colour;
    QScatterSeries::MarkerShape shape;
    int legendText;
};

// Marks and legend both take their look from here, which keeps their colours in step. Two kinds
// may share a colour, as turn and worst share red, and then the marker shape tells them apart in
// the plot.
KindLook look(MarkKind kind) {
    static const QColor teal{0x1a, 0x9e, 0x9e};
    static const QColor brown{0x8b, 0x5a, 0x2b};
    switch (kind) {
    case MarkKind::drop:
        return {Colours::purple, QScatterSeries::MarkerShapeTriangle, 1664};
    case MarkKind::turn:
        return {Colours::red, QScatterSeries::MarkerShapeRotatedRectangle, 1624};
    case MarkKind::sump:
        return {teal, QScatterSeries::MarkerShapeCircle, 1616};
    case MarkKind::restriction:
        return {brown, QScatterSeries::MarkerShapeRectangle, 1615};
    case MarkKind::vizuStop:
        return {Colours::orange, QScatterSeries::MarkerShapePentagon, 1742};
    case MarkKind::worst:
        // The chart library has no cross marker: the star stands for it.
        return {Colours::red, QScatterSeries::MarkerShapeStar, 1695};
    }
    // Reached by a value that no case names; the function has to return something for it.
    return {Colours::red, QScatterSeries::MarkerShapeCircle, 1624};
}

// Works on a copy, so the shared colour constants keep their own alpha. Any kind other than noPass
// comes out orange.
QColor zoneColour(StageZoneKind kind, float alpha) {
    QColor colour = kind == StageZoneKind::noPass ? Colours::red : Colours::orange;
    colour.setAlphaF(alpha);
    return colour;
}

// legendTexts() finds these items by their object name and expects exactly two labels, the symbol
// first and the words second. Keep the name, the number and the order.
QWidget* legendItem(const QString& symbol, const QColor& tint, const QString& words,
                    QWidget* parent) {
    auto* item = new QWidget(parent);
    item->setObjectName("vizuSection.legendItem");
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto* mark = caption(symbol, item);
    colour(mark, tint);
    row->addWidget(mark);
    auto* name = caption(words, item);
    name->setWordWrap(false);
    row->addWidget(name);
    return item;
}

} // namespace

VizuSectionChart::VizuSectionChart(const ostrakel::PlanInput& input,
                                   const ostrakel::Vizu::VizuResult* result, QWidget* parent)
    : QWidget(parent), model_(ostrakel::VizuSectionChart::chart(input, result)) {
    setObjectName("vizuSection");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Leaves view_ and legend_ unset, which setChartHeight() and legendTexts() check for.
    if (!model_) {
        return;
    }
    const auto& m = *model_;
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    auto* xAxis = markedAxis(0, m.xMax, 6, false, &ostrakel::VizuFormat::group, chart);
    auto* yAxis = markedAxis(0, m.yTop, 5, true, &ostrakel::ResultCharts::depthMark, chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // A series has to be in the chart before an axis can be attached to it, and the axes have to
    // be there already. Later series are painted over earlier ones, so the order of the calls
    // below is the order of the layers.
    const auto add = [&](QAbstractSeries* series) {
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    };

    for (const auto& band : m.bands) {
        // The band is the area between two level lines at yTop and 0, so it fills the full height:
        // from 100 to 250 it is a rectangle 150 wide. The area series does not own its two lines;
        // the chart as their parent does.
        auto* top = new QLineSeries(chart);
        top->append(band.fromX, m.yTop);
        top->append(band.toX, m.yTop);
        auto* bottom = new QLineSeries(chart);
        bottom->append(band.fromX, 0);
        bottom->append(band.toX, 0);
        auto* area = new QAreaSeries(top, bottom);
        area->setBrush(zoneColour(band.kind, 0.14f));
        area->setPen(Qt::NoPen);
        add(area);
    }

    auto* dots = new QScatterSeries(chart);
    dots->setMarkerSize(6);
    dots->setColor(Colours::blue);
    dots->setBorderColor(Colours::blue);
    // Each run gets a line of its own, so the gap between two runs is not bridged. The points of
    // all runs share one series, added after the loop to lie on top of the lines.
    for (const auto& run : m.runs) {
        auto* route = new QLineSeries(chart);
        route->setName("route");
        route->setPen(QPen(Colours::blue, 2));
        for (const auto& [x, y] : run) {
            route->append(x, y);
            dots->append(x, y);
        }
        add(route);
    }
    add(dots);

    // A point of unknown depth is a dashed upright at its distance with its name and the
    // depth hint: nothing on it reads as a depth.
    for (const auto& point : m.unknown) {
        auto* upright = new QLineSeries(chart);
        upright->setName("unknownDepth");
        QPen pen(Colours::orange, 1.5, Qt::DashLine);
        upright->setPen(pen);
        upright->append(point.x, 0);
        upright->append(point.x, m.yTop);
        add(upright);
        const QString words =
            qs(point.name) + QStringLiteral(" · ") + qs(VizuUxText::text("DEPTH_HINT_SHORT"));
        // As a child of the chart the text uses chart coordinates, the same ones in which
        // placeLabels() gets its points.
        auto* item = new QGraphicsSimpleTextItem(words, chart);
        QFont font = item->font();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        item->setFont(font);
        item->setBrush(Colours::orange);
        item->setZValue(10);
        // The anchor at half height merely gives the tag a place to start: with yTop at 40 it is
        // 20, which is not a depth.
        tags_.push_back({item, upright, QPointF(point.x, m.yTop / 2), false});
    }

    // Counted by index because labels[i] belongs to marks[i]; the model has to keep both lists
    // equally long. An empty label gives a marker without a tag.
    for (std::size_t i = 0; i < m.marks.size(); ++i) {
        const auto& mark = m.marks[i];
        const auto kind = look(mark.kind);
        auto* series = new QScatterSeries(chart);
        series->setMarkerShape(kind.shape);
        series->setMarkerSize(11);
        series->setColor(kind.colour);
        series->setBorderColor(kind.colour);
        // Marks carry metres and are converted here, both distance and depth with the depth unit.
        // Bands, runs and unknown points go into the chart as the model gives them.
        const QPointF at(ostrakel::Units::display(mark.distanceM, ostrakel::UnitQuantity::depth),
                         ostrakel::Units::display(mark.depthM, ostrakel::UnitQuantity::depth));
        series->append(at);
        add(series);
        if (!m.labels[i].empty()) {
            auto* item = new QGraphicsSimpleTextItem(qs(m.labels[i]), chart);
            QFont font = item->font();
            font.setPointSizeF(font.pointSizeF() * 0.8);
            item->setFont(font);
            item->setBrush(kind.colour);
            item->setZValue(10);
            // The last value puts the tag of a vizuStop below its marker; other marks have theirs
            // above.
            tags_.push_back({item, series, at, mark.kind == MarkKind::vizuStop});
        }
    }

    view_ = new QChartView(chart, this);
    view_->setObjectName("vizuSection.chart");
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumHeight(200);
    // Connected after view_ is set, because placeLabels() reads the chart from it without a check.
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeLabels(); });
    column->addWidget(view_, 1);

    legend_ = new QWidget(this);
    legend_->setObjectName("vizuSection.legend");
    auto* flow = new FlowLayout(10, 4, legend_);
    for (auto kind : m.markKinds) {
        const auto k = look(kind);
        flow->addWidget(legendItem("●", k.colour, text(k.legendText), legend_));
    }
    if (std::ranges::find(m.zoneKinds, StageZoneKind::noPass) != m.zoneKinds.end()) {
        // The legend symbol gets a stronger alpha than the 0.14 of the bands, as so small a patch
        // would hardly show otherwise.
        flow->addWidget(
            legendItem("■", zoneColour(StageZoneKind::noPass, 0.4f), text(1684), legend_));
    }
    if (std::ranges::find(m.zoneKinds, StageZoneKind::noDrop) != m.zoneKinds.end()) {
        flow->addWidget(
            legendItem("■", zoneColour(StageZoneKind::noDrop, 0.5f), text(1685), legend_));
    }
    column->addWidget(legend_);
    if (m.worstNote) {
        auto* note = caption(text(2874), this);
        note->setObjectName("vizuSection.worstNote");
        column->addWidget(note);
    }
}

// A fixed height replaces the minimum of 200 set in the constructor, so 120 really gives 120.
void VizuSectionChart::setChartHeight(int height) {
    if (view_) {
        view_->setFixedHeight(height);
    }
}

QStringList VizuSectionChart::legendTexts() const {
    QStringList out;
    if (!legend_) {
        return out;
    }
    for (auto* item : legend_->findChildren<QWidget*>("vizuSection.legendItem")) {
        const auto labels = item->findChildren<QLabel*>();
        if (labels.size() == 2) {
            out << labels[1]->text();
        }
    }
    return out;
}

// Starts afresh from the anchors at each call, so repeated resizing does not make tags drift. Tags
// are served in the order of tags_, unknown depths before marks, and an earlier tag keeps its
// place while a later one gives way.
void VizuSectionChart::placeLabels() {
    QChart* chart = view_->chart();
    // A tag stays inside the plot: beyond it lie the axes' figures, which it must not cover.
    const QRectF area = chart->plotArea();
    // Tags of points near one another (a new line's entry and target, both without depth, stand
    // on one spot) are stacked apart: one drawn over another reads as neither.
    std::vector<QRectF> placed;
    for (auto& tag : tags_) {
        const QPointF p = chart->mapToPosition(tag.at, tag.series);
        const QRectF box = tag.item->boundingRect();
        const double gap = 2 + 6;
        // y is the top edge of the text. For a point at 100 and a text 12 high, a tag above starts
        // at 80 and ends at 92, and one below starts at 108.
        const double y = tag.below ? p.y() + gap : p.y() - gap - box.height();
        const double x = p.x() - box.width() / 2;
        // std::clamp needs its lower limit not above the upper one, hence the max for a plot
        // narrower than the text. In a plot from 50 to 450, a text 80 wide centred on 60 would
        // start at 20 and is moved to 50.
        const double left =
            std::clamp(x, area.left(), std::max(area.left(), area.right() - box.width()));
        const double top = area.top();
        const double bottom = std::max(top, area.bottom() - box.height());
        const auto placedAt = [&](double ty) {
            return QRectF(left, std::clamp(ty, top, bottom), box.width(), box.height());
        };
        const auto clear = [&placed](const QRectF& r) {
            return std::ranges::none_of(placed, [&r](const QRectF& o) { return o.intersects(r); });
        };
        // Down first, then up, a line at a time; a plot too small for all keeps the first place.
        QRectF at = placedAt(y);
        const double step = box.height() + 1;
        // at changes only to a free place, which ends the loop, so the offsets count from the
        // first position. With a text 12 high the step is 13: from 80 it tries 93, 67, 106, 54.
        // The limit lets the search span the whole height from any start.
        for (double i = 1; !clear(at) && i * step <= bottom - top + step; ++i) {
            if (const QRectF down = placedAt(at.top() + i * step); clear(down)) {
                at = down;
            } else if (const QRectF up = placedAt(at.top() - i * step); clear(up)) {
                at = up;
            }
        }
        tag.item->setPos(at.topLeft());
        // A tag that found no free place is recorded too, so later ones still try to avoid it.
        placed.push_back(at);
    }
}

} // namespace trevanor
