// The total dive time of a log, in hours.
#include "ostrakel/divelog/dive_log_hours.hpp"

#include "ostrakel/model/environment.hpp"

#include <fmt/format.h>

#include <cmath>

namespace ostrakel::DiveLog {

double totalMinutes(std::span<const DiveLogEntry> log) {
    double total = 0;
    for (const auto& entry : log) {
        // Also drops infinities: one broken record must not make the whole total unreadable.
        if (std::isfinite(entry.durationMin) && entry.durationMin > 0) {
            total += entry.durationMin;
        }
    }
    return total;
}

std::int64_t totalHours(std::span<const DiveLogEntry> log) {
    return static_cast<std::int64_t>(std::trunc(totalMinutes(log) / 60));
}

std::string hoursText(std::span<const DiveLogEntry> log) {
    const double minutes = totalMinutes(log);
    if (minutes < 600) {
        return WaterDensity::decimalText(minutes / 60, 1);
    }
    return fmt::format("{:.0f}", minutes / 60);
}

} // namespace ostrakel::DiveLog
