// What the result charts draw, in display units.
#include "ostrakel/docs/result_charts.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::ResultCharts {

namespace {

// Converts results to display units and shapes them into lines, axis marks and bars. Depths pass
// through one conversion, so curves, switch points and the axis end share a scale. Values that are
// not finite stay in the point lists but are kept out of the search for the deepest one, so they
// cannot spoil the axis.
double shown(double metres) {
    return Units::display(metres, UnitQuantity::depth);
}

// `deepest` is both input and output: it is only ever raised, so successive calls can share one
// running maximum.
std::vector<XY> line(const PlanResult& result, bool ceiling, double& deepest) {
    std::vector<XY> points;
    points.reserve(result.profile().size());
    for (const auto& p : result.profile()) {
        const double y = shown(ceiling ? p.ceilingM : p.depthM);
        points.push_back({p.timeMin, y});
        if (std::isfinite(y)) {
            deepest = std::max(deepest, y);
        }
    }
    return points;
}

} // namespace

Profile profile(const PlanResult& result) {
    Profile chart;
    double deepestM = 0;
    bool any = false;
    for (const auto& p : result.profile()) {
        chart.depth.push_back({p.timeMin, shown(p.depthM)});
        chart.ceiling.push_back({p.timeMin, shown(p.ceilingM)});
        if (std::isfinite(p.depthM) && (!any || p.depthM > deepestM)) {
            deepestM = p.depthM;
            any = true;
        }
    }
    // The margin is added in metres before the conversion: a deepest sample of 27 m puts the axis
    // end at 30 m, shown in the diver's unit.
    chart.depthTop = shown(any ? deepestM + 3 : 13);
    for (const auto& step : result.steps) {
        if (step.kind == StepKind::gasSwitch) {
            chart.switches.push_back({step.runtimeMin, shown(step.endDepth),
                                      GasWords::label(step.gasName, step.isLoop)});
        }
    }
    return chart;
}

std::vector<double> marks(double lo, double hi, int count) {
    std::vector<double> out;
    const double span = hi - lo;
    // Both ends must be finite and the span positive before the logarithm below is taken.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(span > 0) || count < 1) {
        return out;
    }
    const double raw = span / count;
    // For 0 to 60 with a count of 4, raw is 15 and power 10. The factor 1 gives 10, too small, and
    // 2 gives 20, so the marks are 0, 20, 40 and 60. When even 5 times the power is too small, the
    // step stays at 10 times the power.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    for (double f : {1.0, 2.0, 2.5, 5.0}) {
        if (f * power >= raw) {
            step = f * power;
            break;
        }
    }
    // Starts at the first multiple of the step not below lo. The small tolerance keeps a last mark
    // that repeated addition pushed just past hi, and the size limit bounds the loop.
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9 && out.size() < 1000;
         v += step) {
        out.push_back(v);
    }
    return out;
}

std::string depthMark(double value) {
    const auto whole = truncatedInt64(value);
    if (!whole) {
        return {};
    }
    return std::to_string(*whole) + " " + Units::label(UnitQuantity::depth);
}

std::string timeMark(double value) {
    const auto whole = truncatedInt64(value);
    if (!whole) {
        return {};
    }
    return std::to_string(*whole) + "\u2032";
}

Comparison comparison(const PlanResult& a, const PlanResult& b) {
    Comparison chart;
    // The four calls share depthTop, so both plans are drawn against one axis, and a ceiling
    // deeper than either depth line still fits.
    chart.depthA = line(a, false, chart.depthTop);
    chart.depthB = line(b, false, chart.depthTop);
    chart.ceilingA = line(a, true, chart.depthTop);
    chart.ceilingB = line(b, true, chart.depthTop);
    return chart;
}

std::vector<Bar> gfBars(const PlanResult& result) {
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < result.gfAtSurface.size(); ++i) {
        const double v = result.gfAtSurface[i];
        // The level is taken from the raw value, before the height is limited: -5 gives a green
        // bar of height 0. NaN fails both comparisons and ends the same way.
        const BarLevel level = v >= 100  ? BarLevel::red
                               : v >= 70 ? BarLevel::orange
                                         : BarLevel::green;
        bars.push_back({std::to_string(i + 1), std::isfinite(v) ? std::max(v, 0.0) : 0.0, level});
    }
    return bars;
}

std::vector<Bar> loadBars(const PlanResult& result) {
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < result.tissueLoadAtEnd.size(); ++i) {
        bars.push_back({std::to_string(i + 1), result.tissueLoadAtEnd[i], BarLevel::green});
    }
    return bars;
}

} // namespace ostrakel::ResultCharts
