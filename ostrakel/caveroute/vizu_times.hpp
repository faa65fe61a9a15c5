// The minutes of a calculated cave dive: in, out, decompression, total and cave stops.
#pragma once

namespace ostrakel::Vizu {

struct Times {
    double inMin = 0;
    double outMin = 0;
    double decoMin = 0;
    double totalMin = 0;
    double vizuStopMin = 0;

    bool operator==(const Times&) const = default;
};

} // namespace ostrakel::Vizu
