// Drawings rendered into cairo contexts, PDF documents and PNG images.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace ostrakel::VizuDrawRender {

/// An opaque sRGB colour, components 0 to 1.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    bool operator==(const Rgb&) const = default;
};

/// "#rrggbb" or "rrggbb" read as one hexadecimal number (bits above 24 ignored); anything that
/// does not read as an unsigned 32-bit hexadecimal number is black.
Rgb rgb(std::string_view colour);

/// The family every drawing's text is set in; its advance is 0.6 of the font size.
inline constexpr std::string_view fontFamily = "DejaVu Sans Mono";

/// Draws into a context whose user space is y-down with its origin at the drawing's top left;
/// `scale` user units per drawing unit. The context's state is left as it was. Items with too
/// few or non-finite coordinates, empty texts, and a scale that is not a finite positive number
/// draw nothing.
void draw(const VizuDraw::Drawing& drawing, cairo_t* context, double scale, bool dark);

/// One PDF page per drawing, each its own size at 72/25.4 points per unit, light palette.
/// Empty bytes for no drawings, a page size that is not a finite positive number, or a
/// document that cannot be made.
std::string pdf(const std::vector<VizuDraw::Drawing>& drawings);

/// The PNG bytes at `dpi`, the palette's fill colour behind; nothing when the pixel size is not
/// a positive whole number of at most 32767 per side and 100 million pixels in all, or the
/// image cannot be made.
std::optional<std::string> png(const VizuDraw::Drawing& drawing, double dpi, bool dark);

} // namespace ostrakel::VizuDrawRender
