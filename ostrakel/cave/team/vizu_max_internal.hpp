// Number texts and the bounded search shared by the extended-limits analysis and its views.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuMax::detail {

/// floor(x + 0.5) in decimal digits; "—" when not finite or beyond the integer range.
std::string whole(double value);

/// A current factor with one decimal: the point in English and Chinese, else a comma.
std::string factorText(double factor);

/// The parts with `separator` between them.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

/// Whether the interface language writes a decimal point.
bool decimalPoint();

/// The largest x in [0, hi] (to `tolerance`) that `within` accepts, starting from 0 accepted.
/// Bounded in steps, so an infinite or huge `hi` cannot loop forever.
template <class Within> double bisect(double hi, double tolerance, Within&& within) {
    double lo = 0;
    for (int step = 0; step < 200 && hi - lo > tolerance; ++step) {
        const double mid = (lo + hi) / 2;
        if (within(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

} // namespace ostrakel::VizuMax::detail
