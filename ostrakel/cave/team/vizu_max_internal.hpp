// Number texts and the bounded search shared by the extended-limits analysis and its views.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {
struct PlanInput;
} // namespace ostrakel

namespace ostrakel::Vizu {
struct VizuResult;
} // namespace ostrakel::Vizu

namespace ostrakel::VizuMax {
struct DpvInfo;
} // namespace ostrakel::VizuMax

namespace ostrakel::VizuMax::detail {

/// The minutes the scooter line names for the ride in and out: where the scooter carries the
/// diver over every leg of a line that returns the same way, the ride is the route and reads the
/// time line's minutes; else the ride's own, each taken up to its whole minute.
std::pair<std::string, std::string> dpvMinutes(const PlanInput& input,
                                               const Vizu::VizuResult& result, const DpvInfo& d);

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
