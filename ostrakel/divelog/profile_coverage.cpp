// The recorded profile measured against the entry's stated figures.
#include "ostrakel/divelog/profile_coverage.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

bool profileIncomplete(const DiveProfile& profile, const DiveLogEntry& entry) {
    if (std::min(profile.t.size(), profile.d.size()) < 2) {
        return false;
    }
    const double shortMin = entry.durationMin - profile.durationMin();
    const double shallowM = entry.maxDepthM - profile.maxDepthM();
    // Written so that a figure that is not a number gives false.
    return shortMin > std::max(2.0, 0.1 * entry.durationMin) ||
           shallowM > std::max(1.0, 0.05 * entry.maxDepthM);
}

} // namespace ostrakel
