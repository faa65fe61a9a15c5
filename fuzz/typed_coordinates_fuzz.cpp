// Fuzz target: typed coordinate texts; whatever parses is a position on the globe that reads
// back from its own five-decimal form.
#include "ostrakel/places/dive_sites.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto fix = ostrakel::PlaceCapture::typed(text);
    if (!fix) {
        return 0;
    }
    if (!std::isfinite(fix->latitude) || !std::isfinite(fix->longitude) ||
        std::fabs(fix->latitude) > 90 || std::fabs(fix->longitude) > 180) {
        std::abort();
    }
    const auto again =
        ostrakel::PlaceCapture::typed(ostrakel::Geo::format(fix->latitude, fix->longitude));
    if (!again || std::fabs(again->latitude - fix->latitude) > 1e-5 ||
        std::fabs(again->longitude - fix->longitude) > 1e-5) {
        std::abort();
    }
    return 0;
}
