// Fuzz target: geocoder replies. Whatever arrives gives places with usable positions or an
// error of the reply's shape, never a crash.
#include "ostrakel/places/public_sites.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (const auto& place : ostrakel::PublicSites::parseGeocode(body, "blue hole")) {
        if (!std::isfinite(place.latitude) || std::fabs(place.latitude) > 90 ||
            std::fabs(place.longitude) > 180 || (place.isVizu && !place.ref)) {
            std::abort();
        }
    }
    return 0;
}
