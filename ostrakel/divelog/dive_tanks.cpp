// Tank series of a logged dive and their resampling into stored records.
#include "ostrakel/divelog/dive_tanks.hpp"

#include "ostrakel/divefile/tank_file.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DiveTanks {

// Chooses the tank series of a dive and turns them into records for storage. forDive prefers the
// series the dive carries and reads the file only when there are none; an absent file or an index
// past its last dive gives an empty list. tracks sorts, thins and scales a copy of each series, so
// its input stays unchanged.
std::vector<Series> forDive(const std::vector<Series>& ownTanks,
                            std::optional<std::span<const std::uint8_t>> data,
                            std::string_view fileName, std::size_t index) {
    if (!ownTanks.empty()) {
        return ownTanks;
    }
    if (!data) {
        return {};
    }
    auto dives = read(*data, fileName);
    if (index >= dives.size()) {
        return {};
    }
    return std::move(dives[index]);
}

std::vector<DiveTank> tracks(const std::vector<Series>& series, std::int64_t start,
                             std::int64_t stepS) {
    std::vector<DiveTank> out;
    const auto count = std::min(series.size(), maxTanks);
    for (std::size_t s = 0; s < count; ++s) {
        auto samples = series[s].samples;
        // Thinning compares each sample with the last kept one, so times must ascend; the stable
        // sort keeps equal times in their given order.
        std::stable_sort(samples.begin(), samples.end(),
                         [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
        DiveTank tank;
        for (const auto& sample : samples) {
            std::int64_t sinceStart = 0;
            if (__builtin_sub_overflow(sample.ms, start, &sinceStart) ||
                !std::isfinite(sample.bar)) {
                continue;
            }
            const auto sec = roundedInt64(static_cast<double>(sinceStart) / 1000.0);
            if (!sec || *sec < 0) {
                continue;
            }
            // Measured from the last kept sample, not the last seen: with stepS 10, seconds 0, 4,
            // 9, 10, 21 leave 0, 10, 21.
            if (!tank.t.empty() && static_cast<double>(*sec) - static_cast<double>(tank.t.back()) <
                                       static_cast<double>(stepS)) {
                continue;
            }
            tank.t.push_back(*sec);
            // Tenths of a bar: 200.5 bar is stored as 2005.
            tank.p.push_back(clampedInt64(roundHalfAway(sample.bar * 10), 0, 6000, 0));
        }
        if (tank.t.size() < 2 || tank.t.size() > 2400) {
            continue;
        }
        tank.name = firstGraphemes(series[s].name, 40);
        if (tank.isValid()) {
            out.push_back(std::move(tank));
        }
    }
    return out;
}

} // namespace ostrakel::DiveTanks
