// Whether a dive's recorded profile covers the dive its entry states.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"

namespace ostrakel {

/// True when the profile ends more than 2 min (or a tenth of the length) before the entry's
/// stated length, or stays more than 1 m (or 5 %) above its stated greatest depth: the
/// computer stopped recording early or the file kept only part of the samples. False for a
/// profile without two samples or figures that are not numbers.
bool profileIncomplete(const DiveProfile& profile, const DiveLogEntry& entry);

} // namespace ostrakel
