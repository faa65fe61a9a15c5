// The ink of a map image: which grays are drawn lines and text, and whether there are any.
#include "ostrakel/cave/photo/vizu_photo_ink.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ostrakel::VizuPhotoPlan {

int inkBelow(const Gray& image) {
    if (!image.wellFormed()) {
        return 0;
    }
    std::array<std::size_t, 256> histogram{};
    for (const std::uint8_t g : image.px) {
        ++histogram[g];
    }
    std::size_t seen = 0;
    for (int g = 0; g < 256; ++g) {
        seen += histogram[static_cast<std::size_t>(g)];
        if (seen * 2 >= image.px.size()) {
            return g - inkContrast;
        }
    }
    return 255 - inkContrast;
}

bool looksBlank(const Gray& image) {
    if (!image.wellFormed()) {
        return true;
    }
    const int below = inkBelow(image);
    std::size_t ink = 0;
    for (const std::uint8_t g : image.px) {
        ink += g < below ? 1 : 0;
    }
    return ink * 10'000 < image.px.size();
}

} // namespace ostrakel::VizuPhotoPlan
