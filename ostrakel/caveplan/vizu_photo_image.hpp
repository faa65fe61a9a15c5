// Pixel positions and gray images of a photographed or scanned cave map.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

/// A position in image pixels: x to the right, y downwards.
struct Px {
    double x = 0;
    double y = 0;

    bool operator==(const Px&) const = default;
};

/// `w` by `h` pixels row after row from the top, one byte each: 0 black, larger lighter.
struct Gray {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> px{};

    /// Sizes of 1 to 32768 on each side with exactly w·h bytes; nothing otherwise.
    static std::optional<Gray> checked(int w, int h, std::vector<std::uint8_t> px);

    /// Whether the sizes hold the bytes; readers of an image test this before indexing it.
    bool wellFormed() const {
        return w > 0 && h > 0 &&
               px.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    /// The byte at column x, row y; the caller keeps the position inside the image.
    int at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)];
    }
};

} // namespace ostrakel::VizuPhotoPlan
