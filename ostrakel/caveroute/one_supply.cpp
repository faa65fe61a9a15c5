// Cylinders of one gas breathed as one supply: the gas each gives once the diver shares them out.
#include "ostrakel/caveroute/one_supply.hpp"

#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ostrakel::OneSupply {

// Every flag starts false and only cylinders the cave plan names are set, so without a cave plan
// `share` finds no cylinder held back by this list.
std::vector<bool> placed(const PlanInput& input) {
    std::vector<bool> out(input.cylinders.size(), false);
    if (!input.vizu) {
        return out;
    }
    // An index below 0 or past the cylinder list marks nothing, so the lookups below need no range
    // check of their own.
    const auto mark = [&](std::int64_t i) {
        if (i >= 0 && static_cast<std::size_t>(i) < out.size()) {
            out[static_cast<std::size_t>(i)] = true;
        }
    };
    // As `VizuRoute::placedOnLine` tells them, each looked up once.
    mark(VizuRoute::bottomCylinder(input, *input.vizu));
    for (const std::int64_t stage : VizuRoute::stageCylinders(input, *input.vizu)) {
        mark(stage);
    }
    if (const auto pair = VizuRoute::sidemountPair(input, *input.vizu)) {
        mark(pair->first);
        mark(pair->second);
    }
    return out;
}

void share(const PlanInput& input, const std::vector<bool>& placed, std::vector<double>& litres) {
    const std::vector<Cylinder>& cylinders = input.cylinders;
    const std::size_t n = std::min(cylinders.size(), litres.size());
    const bool ccr = input.settings.mode == BreathingMode::ccr;
    const double reserve = input.settings.reserveBar;
    auto poolable = [&](std::size_t i) {
        const Cylinder& c = cylinders[i];
        if (!c.enabled || (i < placed.size() && placed[i])) {
            return false;
        }
        // A rebreather's own bottom and diluent cylinders are never shared out.
        const bool carried = c.role == GasRole::deco || c.role == GasRole::bailout;
        // On a cave line or a rebreather only deco and bailout cylinders can be pooled; on any
        // other plan every enabled cylinder that is not placed can.
        return input.vizu || ccr ? carried : true;
    };
    // With a reserve of 50 bar, 12 L filled to 200 bar weighs 12 * 150 = 1800. A fill below the
    // reserve weighs 0, never less.
    const auto weight = [&](std::size_t j) {
        return cylinders[j].volumeL * std::max(0.0, cylinders[j].startPressureBar - reserve);
    };

    std::vector<bool> grouped(n, false);
    std::vector<std::size_t> group;
    group.reserve(n);
    for (std::size_t c = 0; c < n; ++c) {
        if (grouped[c] || !poolable(c)) {
            continue;
        }
        const Gas& mix = cylinders[c].gas;
        group.clear();
        for (std::size_t j = 0; j < n; ++j) {
            const Cylinder& other = cylinders[j];
            // The fractions must differ by less than half a percentage point: 0.320 and 0.324
            // oxygen count as one gas, 0.32 and 0.33 do not.
            if (poolable(j) && std::abs(other.gas.fO2 - mix.fO2) < 0.005 &&
                std::abs(other.gas.fHe - mix.fHe) < 0.005) {
                group.push_back(j);
                grouped[j] = true;
            }
        }
        if (group.size() < 2) {
            continue;
        }
        double sum = 0;
        double weights = 0;
        double volumes = 0;
        for (const std::size_t j : group) {
            sum += litres[j];
            weights += weight(j);
            volumes += cylinders[j].volumeL;
        }
        // Written as a negation so that a sum that is not a number is skipped along with zero.
        if (!(sum > 0)) {
            continue;
        }
        const bool byVolume = !(weights > 0);
        const double total = byVolume ? volumes : weights;
        if (!(total > 0) || !std::isfinite(total)) {
            continue; // nothing to weigh by: keep the litres where they were breathed
        }
        for (const std::size_t j : group) {
            const double w = byVolume ? cylinders[j].volumeL : weight(j);
            // The group's total stays the same, only its split changes: 1200 litres over weights
            // of 1800 and 600 become 900 and 300.
            litres[j] = sum * w / total;
        }
    }
}

} // namespace ostrakel::OneSupply
