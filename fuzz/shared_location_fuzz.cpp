// Fuzz target: shared texts and map links. A found place is a real point with a name of at most
// 80 characters; a short link is one of the short-link forms.
#include "ostrakel/places/shared_location.hpp"

#include "ostrakel/util/grapheme.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = SharedLocation::parse(text);
    switch (result.kind) {
    case SharedLocation::Result::Kind::found: {
        const auto& p = result.point;
        if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude) ||
            std::fabs(p.latitude) > 90 || std::fabs(p.longitude) > 180 ||
            (p.latitude == 0 && p.longitude == 0) ||
            (p.name && !graphemesAtMost(*p.name, SharedLocation::maxNameChars))) {
            std::abort();
        }
        break;
    }
    case SharedLocation::Result::Kind::shortLink:
        if (!SharedLocation::isShortLink(result.url)) {
            std::abort();
        }
        break;
    case SharedLocation::Result::Kind::none:
        break;
    }
    (void)SharedLocation::fromURL(text);
    return 0;
}
