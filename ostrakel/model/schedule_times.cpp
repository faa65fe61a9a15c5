// The two time columns of a schedule table: whole minutes, or minutes and seconds when needed.
#include "ostrakel/model/schedule_times.hpp"

#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"

#include <cmath>
#include <limits>

namespace ostrakel {

std::string ScheduleTimes::unit() const {
    return exact ? I18n::text(ScheduleText::minSec) : Units::minuteLabel();
}

std::int64_t ScheduleTimes::durationWholeMinutes(std::size_t index) const {
    if (index >= durationUnits.size() || durationUnits[index] <= 0) {
        return 0;
    }
    std::int64_t perMinute = 1;
    if (exact) {
        perMinute = 60;
        for (int d = 0; d < decimals; ++d) {
            perMinute *= 10;
        }
    }
    const std::int64_t units = durationUnits[index];
    // Divided before rounding up, so the integer limit a saturated duration carries cannot
    // overflow.
    return units / perMinute + (units % perMinute != 0 ? 1 : 0);
}

namespace PlanFormatter {

namespace {

constexpr double wholeTolerance = 0.000001;
constexpr int maxDecimals = 3;

bool offWhole(double value) {
    return std::isfinite(value) && std::abs(value - std::round(value)) >= wholeTolerance;
}

/// Infinite run times round to the integer limits; their difference must not overflow.
std::int64_t saturatingDifference(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

std::int64_t finiteWholeMinutes(double minutes) {
    return std::isfinite(minutes) ? wholeMinutes(minutes) : 0;
}

ScheduleTimes wholeMinuteTimes(const std::vector<PlanStep>& steps) {
    ScheduleTimes times;
    for (const PlanStep& step : steps) {
        times.duration.push_back(minutes(step.durationMin));
        times.runtime.push_back(minutes(step.runtimeMin));
        times.durationUnits.push_back(finiteWholeMinutes(step.durationMin));
        times.runtimeUnits.push_back(finiteWholeMinutes(step.runtimeMin));
        if (step.paddingMin > 0) {
            times.padding.emplace_back(minutes(step.paddingMin));
        } else {
            times.padding.emplace_back();
        }
    }
    return times;
}

/// Durations in units of `scale` per minute, each counting step starting where the last one
/// ended whenever the minutes say it does, so that the shown durations add up.
std::vector<std::int64_t> durationUnits(const std::vector<PlanStep>& steps,
                                        const std::vector<std::int64_t>& runtimeUnits,
                                        double scale) {
    std::vector<std::int64_t> units(steps.size(), 0);
    const PlanStep* last = nullptr;
    std::int64_t lastUnits = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const PlanStep& step = steps[i];
        if (!(step.durationMin >= 1e-9)) {
            continue;
        }
        const double startMin = step.runtimeMin - step.durationMin;
        const std::int64_t start =
            last != nullptr && std::abs(startMin - last->runtimeMin) < wholeTolerance
                ? lastUnits
                : javaRound(startMin * scale);
        units[i] = saturatingDifference(runtimeUnits[i], start);
        last = &step;
        lastUnits = runtimeUnits[i];
    }
    return units;
}

} // namespace

bool isExact(const std::vector<PlanStep>& steps) {
    for (const PlanStep& step : steps) {
        if (offWhole(step.durationMin) || offWhole(step.runtimeMin)) {
            return true;
        }
    }
    return false;
}

ScheduleTimes scheduleTimes(const std::vector<PlanStep>& steps) {
    if (!isExact(steps)) {
        return wholeMinuteTimes(steps);
    }
    ScheduleTimes times;
    times.exact = true;
    double scale = 60;
    for (int d = 0;; ++d, scale *= 10) {
        times.runtimeUnits.clear();
        for (const PlanStep& step : steps) {
            times.runtimeUnits.push_back(javaRound(step.runtimeMin * scale));
        }
        times.durationUnits = durationUnits(steps, times.runtimeUnits, scale);
        times.decimals = d;
        bool tooCoarse = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            tooCoarse = tooCoarse || (steps[i].durationMin >= 1e-9 && times.durationUnits[i] < 1);
        }
        if (d == maxDecimals || !tooCoarse) {
            break;
        }
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        times.duration.push_back(clockText(times.durationUnits[i], times.decimals));
        times.runtime.push_back(clockText(times.runtimeUnits[i], times.decimals));
        if (steps[i].paddingMin > 0) {
            times.padding.emplace_back(
                clockText(javaRound(steps[i].paddingMin * scale), times.decimals));
        } else {
            times.padding.emplace_back();
        }
    }
    return times;
}

} // namespace PlanFormatter

} // namespace ostrakel

std::size_t std::hash<ostrakel::ScheduleTimes>::operator()(
    const ostrakel::ScheduleTimes& times) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, times.exact ? 1u : 0u);
    ostrakel::hashCombine(seed, std::hash<int>{}(times.decimals));
    for (const auto& text : times.duration) {
        ostrakel::hashCombine(seed, std::hash<std::string>{}(text));
    }
    for (const auto& text : times.runtime) {
        ostrakel::hashCombine(seed, std::hash<std::string>{}(text));
    }
    for (const auto& text : times.padding) {
        ostrakel::hashOptional(seed, text);
    }
    for (const auto units : times.durationUnits) {
        ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(units));
    }
    for (const auto units : times.runtimeUnits) {
        ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(units));
    }
    return seed;
}
