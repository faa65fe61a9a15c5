// Checks the dive file fuzz targets share: what every recorded dive must hold, and the
// profiles built from it.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <cmath>
#include <cstdlib>

namespace fuzz_checks {

/// Aborts on a dive no reader may give; builds its profile and tank tracks as the import does.
inline void checkDive(const ostrakel::RecordedDive& dive) {
    if (!std::isfinite(dive.start.secondsSince2001)) {
        std::abort();
    }
    // Without samples only a dive logged by hand, with its stated depth and length.
    const auto& facts = dive.facts;
    if (dive.samples.empty() &&
        !(facts.maxDepthM && *facts.maxDepthM > 0 && facts.durationS && *facts.durationS > 0)) {
        std::abort();
    }
    for (const auto* number :
         {&facts.maxDepthM, &facts.durationS, &facts.latitude, &facts.longitude}) {
        if (*number && !std::isfinite(**number)) {
            std::abort();
        }
    }
    for (const auto& sample : dive.samples) {
        if (!std::isfinite(sample.time.secondsSince2001)) {
            std::abort();
        }
    }
    for (const auto& series : dive.tanks) {
        if (!ostrakel::graphemesAtMost(series.name, 40)) {
            std::abort();
        }
    }
    const auto profile = ostrakel::DiveProfile::from(dive, ostrakel::Uuid{}, 4, ostrakel::Date{0});
    if (profile) {
        if (!profile->isValid()) {
            std::abort();
        }
        const auto withTanks =
            profile->withTanks(dive.tanks, dive.start.roundedMillisecondsSince1970());
        if (!withTanks.isValid()) {
            std::abort();
        }
        (void)profile->averageDepthM();
    }
}

} // namespace fuzz_checks
