// A profile from a dive computer's recorded dive: the sample profile enriched by the
// computer's rebreather series, gas switches, events and model name.
#include "ostrakel/divelog/dive_profile.hpp"

#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cstdint>

namespace ostrakel {

namespace {

/// One value per profile time: the last point at or before it, or the first point when the
/// time lies before all of them. Hundredths of a bar.
std::optional<std::vector<std::int64_t>> holdLast(const std::vector<DcPressure>& points,
                                                  const std::vector<std::int64_t>& seconds) {
    if (points.empty()) {
        return std::nullopt;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> sorted;
    sorted.reserve(points.size());
    for (const auto& p : points) {
        const auto centibar = roundedInt64(p.bar * 100);
        if (!centibar) {
            return std::nullopt;
        }
        sorted.emplace_back(p.timeMs, *centibar);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int64_t> out;
    out.reserve(seconds.size());
    std::size_t at = 0;
    for (const auto second : seconds) {
        std::int64_t ms = 0;
        if (__builtin_mul_overflow(second, 1000, &ms)) {
            ms = second < 0 ? INT64_MIN : INT64_MAX; // beyond every point either way
        }
        while (at + 1 < sorted.size() && sorted[at + 1].first <= ms) {
            ++at;
        }
        out.push_back(sorted[at].second);
    }
    return out;
}

/// The whole second of a time in milliseconds, halves away from zero.
std::int64_t secondOf(std::int64_t ms) {
    const std::int64_t whole = ms / 1000;
    const std::int64_t rest = ms % 1000;
    if (rest >= 500) {
        return whole + 1;
    }
    if (rest <= -500) {
        return whole - 1;
    }
    return whole;
}

template <class In, class Out, class Make>
std::optional<std::vector<Out>> within(const std::vector<In>& items, std::int64_t first,
                                       std::int64_t last, Make make) {
    std::vector<Out> out;
    for (const auto& item : items) {
        const auto second = secondOf(item.timeMs);
        if (second >= first && second <= last) {
            out.push_back(make(second, item));
        }
    }
    if (out.empty()) {
        return std::nullopt;
    }
    std::stable_sort(out.begin(), out.end(), [](const Out& a, const Out& b) { return a.t < b.t; });
    return out;
}

} // namespace

std::optional<DiveProfile> DiveProfile::from(const RecordedDive& recorded, const Uuid& id,
                                             std::int64_t stepS, Date now) {
    auto base = from(std::span<const FITSample>(recorded.samples), id, stepS, now);
    if (!base || !recorded.detail || !recorded.detail->isValid()) {
        return base;
    }
    const auto& detail = *recorded.detail;
    DiveProfile rich = *base;
    rich.sp = holdLast(detail.setpoints, rich.t);
    rich.po = holdLast(detail.loopPpo2, rich.t);
    const auto first = rich.t.front();
    const auto last = rich.t.back();
    rich.sw = within<DcGasSwitch, DiveGasSwitch>(
        detail.switches, first, last, [](std::int64_t second, const DcGasSwitch& s) {
            return DiveGasSwitch{second, s.gas.o2, s.gas.he};
        });
    rich.ev = within<DcEvent, DiveEvent>(
        detail.events, first, last, [](std::int64_t second, const DcEvent& e) {
            return DiveEvent{second, std::string(rawValue(e.kind)), e.value};
        });
    rich.dc = detail.decoModel;
    return rich.isValid() ? std::optional(std::move(rich)) : base;
}

} // namespace ostrakel
