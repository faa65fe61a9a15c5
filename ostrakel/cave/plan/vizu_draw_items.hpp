// Building drawing items on the hundredths grid, and the two fixed colour palettes.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuDraw {

/// Advance of one character of the monospaced label font, as a fraction of the font size; text
/// widths are estimated with it, never measured.
inline constexpr double charW = 0.6;

/// Hundredths rounding, halves toward positive infinity (0.125 → 0.13, -0.125 → -0.12);
/// non-finite values pass through.
double r2(double x);

/// The constructors round every coordinate and size with `r2`.
Item text(double x, double y, std::string_view text, double size, Style style, bool bold,
          Anchor anchor);
Item line(double x1, double y1, double x2, double y2, Style style, double width, bool dashed);
Item poly(const std::vector<double>& pts, Style style, double width, bool dashed);
Item circle(double cx, double cy, double r, Style style);
Item rect(double x, double y, double width, double height, Style style, double strokeWidth);

/// The smallest step of 1, 2 or 5 times a power of ten dividing `span` into at most `count`
/// parts; 1 for a span that is not positive (or not finite, or a count below 1).
double niceStep(double span, double count);

/// "#rrggbb" of the style in the light or dark palette.
std::string colour(Style style, bool dark);

} // namespace ostrakel::VizuDraw
