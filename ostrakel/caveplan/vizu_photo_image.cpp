// Pixel positions and gray images of a photographed or scanned cave map.
#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <utility>

namespace ostrakel::VizuPhotoPlan {

std::optional<Gray> Gray::checked(int w, int h, std::vector<std::uint8_t> px) {
    constexpr int maxSide = 32768;
    if (w < 1 || w > maxSide || h < 1 || h > maxSide ||
        px.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        return std::nullopt;
    }
    return Gray{w, h, std::move(px)};
}

} // namespace ostrakel::VizuPhotoPlan
