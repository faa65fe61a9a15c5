// Rounding and clock texts of plan times, full gas names and grouped gas use.
#include "ostrakel/model/plan_formatter.hpp"

#include "ostrakel/model/schedule_times.hpp"

#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::PlanFormatter {

namespace {

inline constexpr TextId trimixName{1344};
inline constexpr TextId nitroxName{1345};
inline constexpr TextId oxygenName{1346};
inline constexpr TextId airName{1347};
inline constexpr TextId helioxName{1348};

std::string padded(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

} // namespace

std::int64_t javaRound(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (std::isinf(x)) {
        return x > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    const double f = std::floor(x);
    const double rounded = x - f >= 0.5 ? f + 1 : f;
    return clampedInt64(rounded, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::string clockText(std::int64_t units, int decimals) {
    decimals = std::clamp(decimals, 0, 18);
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const std::int64_t u = std::max<std::int64_t>(units, 0);
    const std::int64_t seconds = u / scale;
    std::string text = std::to_string(seconds / 60);
    text.append(":").append(padded(seconds % 60, 2));
    if (decimals > 0) {
        text.append(".").append(padded(u % scale, decimals));
    }
    return text;
}

std::string clock(double minutes) {
    if (!std::isfinite(minutes)) {
        return "—";
    }
    const std::int64_t whole = clampedInt64(std::ceil(std::max(minutes, 0.0) - 0.001), 0,
                                            std::numeric_limits<std::int64_t>::max(), 0);
    return std::to_string(whole) + " " + Units::minuteLabel();
}

std::int64_t momentSeconds(double minutes) {
    return javaRound((std::isnan(minutes) || minutes < 0 ? 0.0 : minutes) * 60);
}

std::string secondsClock(std::int64_t seconds) {
    return clockText(seconds, 0) + " " + I18n::text(ScheduleText::minSec);
}

std::string momentClock(double minutes) {
    if (!std::isfinite(minutes)) {
        return "—";
    }
    return secondsClock(momentSeconds(minutes));
}

std::string minutes(double minutes) {
    if (!std::isfinite(minutes)) {
        return "—";
    }
    return std::to_string(wholeMinutes(minutes));
}

std::int64_t wholeMinutes(double minutes) {
    return clampedInt64(std::ceil(std::max(minutes, 0.0) - 0.001), 0,
                        std::numeric_limits<std::int64_t>::max(), 0);
}

double minutesLeft(double minutes) {
    if (!std::isfinite(minutes)) {
        return minutes;
    }
    return std::floor(std::max(minutes, 0.0) + 0.001);
}

std::string slateMinutes(double minutes) {
    if (!std::isfinite(minutes)) {
        return "—";
    }
    return std::to_string(clampedInt64(std::ceil(minutes - 0.01),
                                       std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(), 0));
}

std::int64_t cnsPercent(double percent) {
    if (!std::isfinite(percent)) {
        return 0;
    }
    return clampedInt64(std::ceil(std::max(percent, 0.0) - 0.000001), 0,
                        std::numeric_limits<std::int64_t>::max(), 0);
}

namespace {

std::int64_t holdSeconds(double minutes) {
    // NaN passes unchanged and rounds to 0 seconds.
    return javaRound((minutes < 0 ? 0.0 : minutes) * 60);
}

} // namespace

std::string holdPrime(double minutes) {
    const std::int64_t secs = holdSeconds(minutes);
    return secs % 60 == 0 ? std::to_string(secs / 60) : clockText(secs, 0);
}

std::string holdShort(double minutes) {
    const std::int64_t secs = holdSeconds(minutes);
    if (secs == 0 && minutes > 1e-9) {
        return clockText(javaRound(minutes * 60000), 3);
    }
    return clockText(secs, 0);
}

std::string holdClock(double minutes) {
    if (!std::isfinite(minutes)) {
        return "—";
    }
    const std::int64_t secs = holdSeconds(minutes);
    return holdPrime(minutes) + " " +
           (secs % 60 == 0 ? Units::minuteLabel() : I18n::text(ScheduleText::minSec));
}

std::string gasFullName(const Gas& gas) {
    const auto o2 = clampedInt64(roundHalfAway(gas.fO2 * 100), -1000, 1000, 0);
    const auto he = clampedInt64(roundHalfAway(gas.fHe * 100), -1000, 1000, 0);
    if (he == 0) {
        if (o2 == 100) {
            return I18n::text(oxygenName);
        }
        if (o2 == 21) {
            return I18n::text(airName);
        }
        return I18n::text(nitroxName, o2);
    }
    return o2 + he == 100 ? I18n::text(helioxName, o2, he) : I18n::text(trimixName, o2, he);
}

std::vector<std::pair<std::int64_t, GasUsage>> groupedUsage(const std::vector<GasUsage>& usage) {
    std::vector<std::pair<std::int64_t, GasUsage>> groups;
    groups.reserve(usage.size());
    for (const GasUsage& entry : usage) {
        auto group = groups.end();
        if (entry.cylinderIndex >= 0) {
            group = std::find_if(groups.begin(), groups.end(), [&](const auto& candidate) {
                return candidate.second.cylinderIndex >= 0 &&
                       candidate.second.gasName == entry.gasName;
            });
        }
        if (group == groups.end()) {
            groups.emplace_back(1, entry);
            continue;
        }
        GasUsage& merged = group->second;
        group->first += 1;
        merged.litres += entry.litres;
        merged.barUsed = std::max(merged.barUsed, entry.barUsed);
        merged.barRemaining = std::min(merged.barRemaining, entry.barRemaining);
        merged.sufficient = merged.sufficient && entry.sufficient;
    }
    return groups;
}

} // namespace ostrakel::PlanFormatter
