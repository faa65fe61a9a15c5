// The colours of the profile chart: one light and one dark colour per gas slot, card and
// shortage colours, and the contrast measure used to check them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ostrakel::GasPalette {

/// An sRGB colour, channels from 0 to 1.
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    constexpr RGB() = default;
    constexpr RGB(double r_, double g_, double b_) : r(r_), g(g_), b(b_) {}
    /// From "#rrggbb" or "#rgb" text: blanks at the ends and every "#" are ignored, a pair that
    /// is not hexadecimal reads 0, characters after the sixth are ignored; a text of fewer than
    /// six digits (after expanding three) leaves its missing channels 0.
    static RGB hex(std::string_view text);

    friend bool operator==(const RGB&, const RGB&) = default;
};

struct Slot {
    RGB light;
    RGB dark;
    friend bool operator==(const Slot&, const Slot&) = default;
};

/// The ten slots, in order.
const std::array<Slot, 10>& slots();
/// Slot `index` modulo ten, for any sign: the eleventh gas repeats the first gas's colours.
const Slot& slot(std::int64_t index);

const RGB& lightCard();
const RGB& darkCard();
const RGB& shortageLight();
const RGB& shortageDark();

/// Relative luminance of sRGB, 0 to 1.
double relativeLuminance(const RGB& colour);
/// Contrast ratio of two colours, 1 to 21, symmetric.
double contrast(const RGB& a, const RGB& b);

} // namespace ostrakel::GasPalette
