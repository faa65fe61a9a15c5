// When the automatic Garmin import runs and how often its timer looks again.
#include "ostrakel/divelog/garmin_auto_import.hpp"

namespace ostrakel::GarminAutoImport {

bool due(bool signedIn, bool busy, std::int64_t lastAtMs, std::int64_t nowMs) {
    if (!signedIn || busy) {
        return false;
    }
    if (lastAtMs <= 0 || nowMs < lastAtMs) {
        return true;
    }
    return nowMs - lastAtMs >= intervalMs;
}

std::int64_t backgroundIntervalMin(std::optional<std::int64_t> lastDiveEndMs, std::int64_t nowMs) {
    if (!lastDiveEndMs) {
        return backgroundMin;
    }
    if (nowMs < *lastDiveEndMs - 3'600'000) {
        return backgroundMin;
    }
    if (nowMs - *lastDiveEndMs < afterDiveWindowMs) {
        return backgroundAfterDiveMin;
    }
    return backgroundMin;
}

} // namespace ostrakel::GarminAutoImport
