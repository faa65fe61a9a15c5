// Depths of a survey that measured passage but no water: why they are unknown, and the depths a
// diver may assume from each station's drop below the entrance.
#include "ostrakel/cave/survey/vizu_dry_depths.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuDryDepths {

namespace {

/// The deepest a station's depth may be.
constexpr double maxDropM = 400;

} // namespace

bool isDry(const VizuProfile& profile) {
    bool unknown = false;
    for (const auto& s : profile.stations) {
        if (!s.depthKnown) {
            unknown = true;
        } else if (s.depthM != 0) {
            return false;
        }
    }
    return unknown;
}

std::optional<VizuStation> reference(const VizuProfile& profile) {
    std::optional<VizuStation> best;
    for (const auto& s : profile.stations) {
        if (s.entrance && s.z && std::isfinite(*s.z) && (!best || *s.z > *best->z)) {
            best = s;
        }
    }
    return best;
}

std::optional<VizuProfile> assumedDrop(const VizuProfile& profile) {
    const auto from = reference(profile);
    if (!from || !isDry(profile)) {
        return std::nullopt;
    }
    VizuProfile out = profile;
    bool filled = false;
    for (auto& s : out.stations) {
        if (s.depthKnown || !s.z || !std::isfinite(*s.z)) {
            continue;
        }
        const double drop = std::max(0.0, std::round((*from->z - *s.z) * 10) / 10);
        if (drop > maxDropM) {
            continue; // deeper than any station depth: left for the diver to give
        }
        s.depthM = drop;
        s.depthKnown = true;
        filled = true;
    }
    if (!filled) {
        return std::nullopt;
    }
    return out;
}

} // namespace ostrakel::VizuDryDepths
