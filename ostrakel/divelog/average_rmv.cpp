// The diver's mean breathing rate over recent logged open-circuit dives.
#include "ostrakel/divelog/average_rmv.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/units.hpp"

#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DiveLog {

// Averages the breathing rates of open-circuit dives from a given date on, and turns a measured
// rate into the one to use within limits. Each dive with a plausible rate weighs the same,
// whatever its length, and pressures are taken at sea level in salt water.
std::optional<double> averageRMV(const std::vector<DiveLogEntry>& entries, const Date& since) {
    const DiveEnvironment seaLevel(0, WaterType::salt);
    double sum = 0;
    int count = 0;
    for (const DiveLogEntry& entry : entries) {
        if (entry.date < since || entry.mode != BreathingMode::oc) {
            continue;
        }
        const auto summary = GasUse::summary(entry.cylinders, entry.mode, entry.durationMin,
                                             entry.avgDepthM, entry.maxDepthM, seaLevel);
        if (!summary || !summary->rmvLpm) {
            continue;
        }
        const double rate = *summary->rmvLpm;
        // Rates of 80 and above count as implausible and leave both sum and count alone.
        if (std::isfinite(rate) && rate > 0 && rate < 80) {
            sum += rate;
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / count;
}

double takenRate(double measured, double lower, double upper) {
    // Handled first because NaN would pass through the clamp unchanged.
    if (std::isnan(measured)) {
        return lower;
    }
    // The figure the diver reads is the one taken: 0.30 cu ft/min stays 0.30, not the
    // 0.28 of 8.5 L/min made whole.
    double taken = roundHalfAway(measured);
    if (Units::isImperial()) {
        const double shown = roundHalfAway(Units::display(measured, UnitQuantity::gasRate) * 100);
        taken = Units::metricFromDisplay(shown / 100, UnitQuantity::gasRate);
    }
    // Clamped last, since rounding can push a rate past a limit; lower must not exceed upper.
    return std::clamp(taken, lower, upper);
}

} // namespace ostrakel::DiveLog
