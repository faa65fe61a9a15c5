// A logged dive's recorded depth over time beside its ceiling and its plan.
#include "trevanor/log/dive_profile_chart.hpp"

#include "trevanor/planner/results/profile_chart.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineSeries>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::UnitQuantity;

// Turns an analysed dive into plain chart data first and into Qt series afterwards, so the numbers
// can be worked out without a widget. DiveProfileChartModel::build converts the samples into
// display units, finds the extent of the three lines and picks the depth steps;
// DiveProfileChart::setModel then draws that result as a new chart. Depths are negative from the
// model onwards, which puts the surface at the top, and depthMark flips the sign back for the axis
// labels. The summary lines are made separately from the same analysis and share no state with the
// chart.
constexpr int ceilingText = 903;
constexpr int noCeilingText = 904;
constexpr int tissueText = 905;
constexpr int setpointText = 906;
constexpr int waterText = 910;
constexpr int overlayTop = 6;
constexpr int recordedText = 898;
constexpr int plannedText = 909;
constexpr int ceilingLegendText = 486;

// The minus sign makes deeper points lie lower on an upward-growing axis: where the display unit
// is metres, 30 becomes -30. All three lines go through here, so they share one unit and one
// direction.
double shownDepth(double metres) {
    return -ostrakel::Units::display(metres, UnitQuantity::depth);
}

/// A label stands centred on its tick, and the last tick may stand at the plot's right edge:
/// half of that label lies beside the plot, which the chart's own layout does not always keep
/// free, and the label was cut there.
int rightMargin(QCategoryAxis& axis) {
    constexpr int edge = 8;
    const QStringList labels = axis.categoriesLabels();
    // Without this check, taking the last label of an empty list would be undefined. Otherwise
    // half the width is rounded up: a label 25 pixels wide gives 8 + 13 = 21.
    if (labels.isEmpty()) {
        return edge;
    }
    const QFontMetricsF metrics(axis.labelsFont());
    return edge + static_cast<int>(std::ceil(metrics.horizontalAdvance(labels.back()) / 2));
}

QList<QPointF> chartPoints(const std::vector<DiveProfileChartModel::XY>& line) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(line.size()));
    for (const auto& p : line) {
        out.append(QPointF(p.x, p.y));
    }
    return out;
}

} // namespace

// The ranges cover the recorded depth, the ceiling and the plan together, so a plan longer or
// deeper than the dive still fits into the plot.
DiveProfileChartModel DiveProfileChartModel::build(const ostrakel::ProfileAnalysis& analysis,
                                                   const std::vector<ostrakel::ProfilePoint>& plan,
                                                   std::span<const std::int64_t> temperatureTenths,
                                                   std::optional<double> loggedLowestC) {
    DiveProfileChartModel model;
    model.depth.reserve(analysis.points.size());
    model.ceiling.reserve(analysis.ceilingTrack.size());
    double xMax = 0;
    double yMin = 0;
    // Both extremes start at 0, so the surface and the start of the dive stay in range. A value
    // that is not finite is still stored in its line but does not move the range, as one infinity
    // would make the axis endless.
    auto extend = [&](double x, double y) {
        if (std::isfinite(x)) {
            xMax = std::max(xMax, x);
        }
        if (std::isfinite(y)) {
            yMin = std::min(yMin, y);
        }
    };
    for (const auto& p : analysis.points) {
        model.depth.push_back({p.timeMin, shownDepth(p.depthM)});
        extend(p.timeMin, model.depth.back().y);
    }
    // An analysis made by hand may carry no track: its points are the track then.
    const auto& track = analysis.ceilingTrack.empty() ? analysis.points : analysis.ceilingTrack;
    for (const auto& p : track) {
        model.ceiling.push_back({p.timeMin, shownDepth(p.ceilingM)});
        extend(p.timeMin, model.ceiling.back().y);
    }
    model.plan.reserve(plan.size());
    for (const auto& p : plan) {
        model.plan.push_back({p.timeMin, shownDepth(p.depthM)});
        extend(p.timeMin, model.plan.back().y);
    }
    // With no points at all the extremes are still 0. These floors of one minute and one depth
    // unit keep both axes from having no length and give the step search a positive span.
    model.xMax = std::max(1.0, xMax);
    model.yMin = std::min(-1.0, yMin);
    const double span = -model.yMin;
    // Finds the smallest step of the series 1, 2, 5, 10, 20, 50 and so on that covers the span in
    // at most eight steps. For a span of 37, steps of 1 and 2 reach 8 and 16, and 5 reaches 40, so
    // 5 is taken. The break leaves just the inner loop; the outer condition then sees the same
    // step and ends too.
    double step = 1;
    for (double power = 1; step * 8 < span; power *= 10) {
        for (const double f : {1.0, 2.0, 5.0, 10.0}) {
            step = f * power;
            if (step * 8 >= span) {
                break;
            }
        }
    }
    // The axis ends on a full step at or beyond the deepest point: 37 / 5 = 7.4 gives 8 steps and
    // an end at -40. The small subtraction keeps a rounding error just above a whole number from
    // adding an empty step.
    model.yAxisSteps = std::max(1, static_cast<int>(std::ceil(span / step - 1e-9)));
    model.yAxisMin = -step * model.yAxisSteps;
    // Without recorded samples no temperature is set, even if a logged lowest value was passed in.
    if (!temperatureTenths.empty()) {
        const auto [lowest, highest] =
            std::minmax_element(temperatureTenths.begin(), temperatureTenths.end());
        // Samples are tenths of a degree, so 184 means 18.4. The logged lowest value can pull the
        // lower end down, never up: 18.0 replaces 18.4, while 19.0 is ignored.
        double low = static_cast<double>(*lowest) / 10.0;
        if (loggedLowestC && std::isfinite(*loggedLowestC)) {
            low = std::min(low, *loggedLowestC);
        }
        const auto degrees = [](double celsius) {
            return ostrakel::Units::number(celsius, UnitQuantity::temperature);
        };
        // Ends that round to one shown figure are one temperature, not a range.
        const std::string from = degrees(low);
        const std::string to = degrees(static_cast<double>(*highest) / 10.0);
        std::string shown = from;
        if (to != from) {
            shown += "\u2013";
            shown += to;
        }
        model.temperature = ostrakel::I18n::text(waterText) + ": " + shown + " " +
                            ostrakel::Units::label(UnitQuantity::temperature);
    }
    return model;
}

// Takes an axis value, which is negative below the surface, and shows it as a positive whole
// number with its unit; a fraction is cut off, not rounded.
std::string DiveProfileChartModel::depthMark(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    return fmt::format("{} {}", static_cast<long long>(std::trunc(-value)) + 0,
                       ostrakel::Units::label(UnitQuantity::depth));
}

// Cuts to the minute already completed, so a tick at 4.7 minutes reads as 4.
std::string DiveProfileChartModel::timeMark(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    return fmt::format("{}\u2032", static_cast<long long>(std::trunc(value)));
}

// The order of the lines is fixed: ceiling, then tissue, then the setpoint for a ccr dive.
std::vector<DiveProfileSummaryLine> diveProfileSummary(const ostrakel::ProfileAnalysis& analysis,
                                                       const ostrakel::DecoModel& model,
                                                       ostrakel::BreathingMode mode) {
    using Tone = DiveProfileSummaryLine::Tone;
    const auto [low, high] = DiveLogState::gradientFactors(model);
    std::vector<DiveProfileSummaryLine> lines;
    if (analysis.maxCeilingM > 0) {
        lines.push_back(
            {ostrakel::I18n::text(ceilingText, low, high,
                                  ostrakel::WaterDensity::decimalText(analysis.maxCeilingM, 1),
                                  fmt::format("{:.0f}", analysis.minutesWithCeiling)),
             Tone::warning});
    } else {
        lines.push_back({ostrakel::I18n::text(noCeilingText, low, high), Tone::good});
    }
    // Casting a value that is not finite to an integer is undefined, so such a result is shown as
    // 0. The tissue index counts from zero and is shown counting from one.
    const auto surface = ostrakel::roundHalfAway(analysis.surfaceGF);
    lines.push_back({ostrakel::I18n::text(
                         tissueText, std::isfinite(surface) ? static_cast<long long>(surface) : 0LL,
                         analysis.leadingTissue + 1),
                     Tone::callout});
    if (mode == ostrakel::BreathingMode::ccr) {
        // A setpoint is a partial pressure, in bar in every unit system: no rewriting to psi.
        const ostrakel::TextArg args[] = {ostrakel::I18n::decimal(1.3, ostrakel::Digits(1))};
        lines.push_back({ostrakel::I18n::render(ostrakel::I18n::language(), setpointText, args,
                                                ostrakel::UnitSystem::metric),
                         Tone::caption});
    }
    return lines;
}

// The temperature label is a child of the view, not part of the chart, so it survives each chart
// replacement. It stays hidden until setModel brings a temperature.
DiveProfileChart::DiveProfileChart(QWidget* parent)
    : QChartView(parent), temperature_(new QLabel(this)) {
    setObjectName(QStringLiteral("profileSheet.chart"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(640, 320);
    temperature_->setObjectName(QStringLiteral("profileSheet.temperature"));
    temperature_->setTextFormat(Qt::PlainText);
    temperature_->setStyleSheet(
        QStringLiteral("QLabel { background: palette(window); border: 1px solid palette(midlight); "
                       "border-radius: 6px; padding: 6px; }"));
    QFont small = temperature_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    temperature_->setFont(small);
    temperature_->hide();
}

// Builds a complete new chart on each call instead of updating the old one, so no series or axis
// of an earlier dive can remain.
void DiveProfileChart::setModel(DiveProfileChartModel model) {
    using namespace ResultWidgets;
    model_ = std::move(model);
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(8, 8, 8, 8));
    chart->setBackgroundRoundness(0);

    // QAreaSeries does not own its two boundary lines, and they are not added to the chart
    // themselves; the chart as parent is what frees them.
    auto* ceilingLine = new QLineSeries(chart);
    ceilingLine->append(chartPoints(model_.ceiling));
    auto* surface = new QLineSeries(chart);
    // The upper edge of the area is the surface, with a point at each time of the ceiling line.
    for (const auto& p : model_.ceiling) {
        surface->append(p.x, 0);
    }
    auto* ceiling = new QAreaSeries(ceilingLine, surface);
    ceiling->setName(text(ceilingLegendText));
    QColor fill = Colours::red;
    fill.setAlphaF(0.25f);
    ceiling->setBrush(fill);
    ceiling->setPen(Qt::NoPen);
    // Added first so that the filled area lies beneath the depth and plan lines.
    chart->addSeries(ceiling);

    auto* depth = new QLineSeries(chart);
    depth->setName(text(recordedText));
    depth->append(chartPoints(model_.depth));
    depth->setPen(QPen(palette().color(QPalette::Highlight), 2));
    chart->addSeries(depth);

    if (!model_.plan.empty()) {
        auto* plan = new QLineSeries(chart);
        plan->setName(text(plannedText));
        plan->append(chartPoints(model_.plan));
        QPen dashed(secondary(this), 1);
        dashed.setDashPattern({5, 4});
        plan->setPen(dashed);
        chart->addSeries(plan);
    }

    // Ticks a whole minute apart at least: a short dive's fifths of a minute all read as the
    // same minute, and the last of them went missing.
    const int timeTicks =
        std::clamp(static_cast<int>(std::ceil(std::min(model_.xMax, 10.0))), 1, 10);
    auto* xAxis =
        markedAxis(0, model_.xMax, timeTicks, false, &DiveProfileChartModel::timeMark, chart);
    xAxis->setLabelsFont(font());
    auto* yAxis = markedAxis(model_.yAxisMin, 0, model_.yAxisSteps, false,
                             &DiveProfileChartModel::depthMark, chart);
    yAxis->setLabelsFont(font());
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // Series and axes must already belong to the chart before they can be attached. Attaching all
    // series to the same pair puts them on one common scale.
    for (auto* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    // setChart hands ownership of the previous chart back to the caller, so it is deleted here,
    // after the view has let go of it.
    QChart* old = this->chart();
    setChart(chart);
    delete old;

    temperature_->setVisible(model_.temperature.has_value());
    temperature_->setText(model_.temperature ? QString::fromStdString(*model_.temperature)
                                             : QString());
    // The label must take its new size before its height is read for the strip below.
    temperature_->adjustSize();
    // The water's temperature takes a strip of its own above the plot, so it never lies over
    // the line that starts and ends at the surface.
    const int strip = model_.temperature ? temperature_->height() + overlayTop : 0;
    // Replaces the even margins set above, now that the label height and the axis labels with
    // their font are known. A label 24 pixels high gives a strip of 30 and a top margin of 38.
    chart->setMargins(QMargins(8, 8 + strip, rightMargin(*xAxis), 8));
    placeOverlay();
}

void DiveProfileChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeOverlay();
}

// Pins the label 16 pixels from the right edge of the view. The position depends on both widths,
// so it is worked out again after a new text and after each resize.
void DiveProfileChart::placeOverlay() {
    temperature_->adjustSize();
    temperature_->move(width() - temperature_->width() - 16, overlayTop);
    temperature_->raise();
}

} // namespace trevanor
