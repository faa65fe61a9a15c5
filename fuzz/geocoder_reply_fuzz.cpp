// Fuzz target: reverse geocoder replies and the geocoder's cache file. Whatever arrives gives a
// place with a usable position, nothing, or an error of the reply's shape, never a crash.
#include "ostrakel/places/geocoder.hpp"
#include "ostrakel/util/error.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        if (const auto place = ostrakel::Nominatim::parseReverse(body)) {
            if (!std::isfinite(place->latitude) || std::fabs(place->latitude) > 90 ||
                std::fabs(place->longitude) > 180 || place->locality.size() > 120 * 4 ||
                place->region().size() > 2 * 120 * 4 + 2) {
                std::abort();
            }
        }
    } catch (const ostrakel::PlaceParseError&) {
    } catch (const ostrakel::Error&) {
    }
    const auto entries = ostrakel::GeocoderCache::decode(body, 4);
    if (entries.size() > 4) {
        std::abort();
    }
    for (const auto& [key, entry] : entries) {
        if (entry.body.size() > ostrakel::GeocoderCache::maxBodyBytes) {
            std::abort();
        }
    }
    // What was read is written back whole.
    if (ostrakel::GeocoderCache::decode(ostrakel::GeocoderCache::encode(entries), 4) != entries) {
        std::abort();
    }
    return 0;
}
