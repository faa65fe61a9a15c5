// Gas figures shared by the bailout advisor and the gas-set view.
#include "ostrakel/deco/gas_set_internal.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::detail {

// Small stateless helpers that reduce plan values to a figure, a text or a rounded integer, so
// that their callers format and compare alike. Negative level depths count as 0.
double deepestLevelDepth(const PlanInput& input) {
    double deepest = 0;
    for (const auto& level : input.levels) {
        deepest = std::max(deepest, level.depthM);
    }
    return deepest;
}

double narcoticDepth(const Gas& gas, double depthM, const PlanSettings& settings,
                     const DiveEnvironment& env) {
    // The share of ambient pressure that counts as narcotic. With 45 % helium and narcotic oxygen
    // it is 0.55, so 6 bar acts like 3.3 bar, which is converted back to a depth.
    const double narcotic = settings.o2Narcotic ? 1 - gas.fHe : gas.fN2() / 0.79;
    return env.depthAtPressure(env.pressureAtDepth(depthM) * narcotic);
}

std::string depthText(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

std::string pressureText(double bar) {
    return Units::format(bar, UnitQuantity::pressure);
}

std::string volumeText(double litres) {
    return Units::format(litres, UnitQuantity::gasVolume);
}

std::string rateText(double litresPerMinute) {
    return Units::format(litresPerMinute, UnitQuantity::gasRate);
}

const VizuKeyedTable& owFixText() {
    return OwText::table();
}

bool sameGasMix(const Gas& a, const Gas& b) {
    // For example, 0.320 and 0.324 match, while 0.32 and 0.33 do not.
    return std::fabs(a.fO2 - b.fO2) < 0.005 && std::fabs(a.fHe - b.fHe) < 0.005;
}

std::int64_t scaledHalfUp(double x, double k) {
    // Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
    return clampedInt64(std::floor(x * k + 0.5), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

} // namespace ostrakel::detail
