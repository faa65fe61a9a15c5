// Map pictures of a site composed from map tiles.
#include "ostrakel/sites/site_map_render.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace ostrakel {

namespace {

// Builds an RGB map picture around a point by resampling map tiles and drawing a pin and an
// attribution over them. `compose` checks its input, lets `zoom` pick the tile level, fetches and
// decodes the tiles the picture touches, then samples them into a Cairo surface, and finally
// copies that surface into packed RGB. Positions in between are world pixels at the chosen zoom,
// 256 to a tile, with y growing southward. The tiles are fetched before the surface is created, so
// an exception from the tile source ends the work before any drawing.
constexpr std::int64_t tileSide = 256;
// The equator's length in metres, about 40,075,017, from the Earth radius Web Mercator uses.
// `compose` also takes it as the largest span.
constexpr double earthCircumference = 2 * std::numbers::pi * 6'378'137.0;
/// Ground outside the tile grid (beyond the Web Mercator latitudes).
constexpr std::uint8_t background[3] = {242, 239, 233};

// The release function is part of the type, so the smart pointers below need not store a function
// pointer.
template <class T, void (*Free)(T*)> struct RenderFree {
    void operator()(T* p) const { Free(p); }
};
// `g_object_unref` takes an untyped pointer, while `RenderFree` needs a function taking exactly
// `PangoLayout*`.
void unrefRenderLayout(PangoLayout* layout) {
    g_object_unref(layout);
}
using RenderSurface =
    std::unique_ptr<cairo_surface_t, RenderFree<cairo_surface_t, cairo_surface_destroy>>;
using RenderContext = std::unique_ptr<cairo_t, RenderFree<cairo_t, cairo_destroy>>;
using RenderLayout = std::unique_ptr<PangoLayout, RenderFree<PangoLayout, unrefRenderLayout>>;
using RenderFont = std::unique_ptr<PangoFontDescription,
                                   RenderFree<PangoFontDescription, pango_font_description_free>>;

// At the equator and zoom 0 this is about 156,543 m; each zoom level halves it, and so does going
// to latitude 60°. The latitude clamp keeps the result above zero, which matters because `compose`
// divides by it.
double metresPerPixel(double latitude, std::int64_t zoom) {
    const double lat = std::clamp(latitude, -OSMTiles::maxLatitude, OSMTiles::maxLatitude);
    return earthCircumference * std::cos(lat * std::numbers::pi / 180) /
           (static_cast<double>(tileSide) * std::ldexp(1.0, static_cast<int>(zoom)));
}

/// A tile decoded to exactly 256 × 256 RGB pixels.
std::vector<std::uint8_t> tilePixels(const std::string& bytes) {
    const auto picture = ImageCodec::decode(bytes, tileSide);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(tileSide * tileSide * 3));
    if (picture.width == tileSide && picture.height == tileSide) {
        std::memcpy(out.data(), picture.rgb.data(), out.size());
        return out;
    }
    // Smaller or oblong tiles are stretched to the grid so that they still line up.
    for (std::int64_t y = 0; y < tileSide; ++y) {
        // Nearest-pixel lookup by integer division: with a 128-pixel side, target 255 reads source
        // 127, so the index stays below the source side.
        const std::int64_t sy = y * picture.height / tileSide;
        for (std::int64_t x = 0; x < tileSide; ++x) {
            const std::int64_t sx = x * picture.width / tileSide;
            std::memcpy(&out[static_cast<std::size_t>((y * tileSide + x) * 3)],
                        &picture.rgb[static_cast<std::size_t>((sy * picture.width + sx) * 3)], 3);
        }
    }
    return out;
}

void drawPin(cairo_t* cr, double x, double y) {
    // A drop whose point sits on the site.
    const double r = 9;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - r * 0.6, y - r * 1.2, x - r, y - r * 1.6, x - r, y - r * 2.2);
    // The head's centre lies 19.8 pixels above the point. With y pointing down, the arc from π to
    // 2π passes over the top from left to right and joins the two side curves.
    cairo_arc(cr, x, y - r * 2.2, r, std::numbers::pi, 2 * std::numbers::pi);
    cairo_curve_to(cr, x + r, y - r * 1.6, x + r * 0.6, y - r * 1.2, x, y);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.15, 0.12);
    // The path is kept so that the white outline can follow the same shape. `cairo_stroke` then
    // clears it, and the dot starts as a new path, still in white.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, x, y - r * 2.2, r * 0.38, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void drawAttribution(cairo_t* cr, std::string_view text, double width, double height) {
    // The limit counts bytes, not characters. A longer text is left out whole rather than cut.
    if (text.empty() || text.size() > 1000) {
        return;
    }
    RenderLayout layout(pango_cairo_create_layout(cr));
    RenderFont font(pango_font_description_from_string("Sans"));
    // An absolute size is in device units, here pixels, so the text does not depend on a screen
    // resolution setting.
    pango_font_description_set_absolute_size(font.get(), 10.0 * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    // The length is passed because a string view need not end in a zero byte.
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
    const double pad = 3;
    const double boxW = logical.width + 2 * pad;
    const double boxH = logical.height + 2 * pad;
    cairo_rectangle(cr, width - boxW, height - boxH, boxW, boxH);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    // The logical rectangle may not start at 0, so its offset is subtracted to put the text
    // exactly `pad` inside the box. A text of 120 by 12 pixels gets a box of 126 by 18 in the
    // lower right corner.
    cairo_move_to(cr, width - boxW + pad - logical.x, height - boxH + pad - logical.y);
    pango_cairo_show_layout(cr, layout.get());
}

} // namespace

SiteMapError::SiteMapError(Kind kind)
    : Error(kind == Kind::noImagery ? "no imagery source is configured"
                                    : "the map picture's position or size is invalid"),
      kind_(kind) {}

namespace SiteMapRender {

// Example: 1000 m across 640 pixels at the equator wants 1.5625 m per pixel; log2(156,543 /
// 1.5625) is about 16.6, so zoom 17 is chosen. Unusable input gives 0 instead of an exception;
// `compose` rejects such input before calling.
std::int64_t zoom(double latitude, double spanMeters, std::int64_t width) {
    if (!std::isfinite(latitude) || !std::isfinite(spanMeters) || !(spanMeters > 0) || width < 1) {
        return 0;
    }
    const double wanted = spanMeters / static_cast<double>(width);
    const double z = std::log2(metresPerPixel(latitude, 0) / wanted);
    if (!std::isfinite(z)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(std::round(z), 0.0, 19.0));
}

ImageCodec::Picture compose(double latitude, double longitude, double spanMeters,
                            std::int64_t width, std::int64_t height, const TileSource& tiles,
                            std::string_view attribution) {
    // Everything is checked before the first tile is requested. The side limit also bounds the
    // memory used and keeps the later conversions to `int` in range.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
        std::fabs(longitude) > 180 || !std::isfinite(spanMeters) || !(spanMeters > 0) ||
        spanMeters > earthCircumference || width < 1 || height < 1 || width > maxSide ||
        height > maxSide) {
        throw SiteMapError(SiteMapError::Kind::invalidPosition);
    }
    const std::int64_t z = zoom(latitude, spanMeters, width);
    const std::int64_t grid = std::int64_t{1} << z;
    // World pixels per picture pixel.
    const double scale = spanMeters / static_cast<double>(width) / metresPerPixel(latitude, z);
    const auto centre = OSMTiles::worldPoint(latitude, longitude, z);
    const double cx = centre.x * tileSide;
    const double cy = centre.y * tileSide;
    const double left = cx - static_cast<double>(width) / 2 * scale;
    const double top = cy - static_cast<double>(height) / 2 * scale;
    // The half-pixel margin covers the neighbours that bilinear sampling reads. With `left` at 512
    // and a scale of 0.5, the first sample lies at 511.75 and needs column 1 as well as column 2.
    // Columns may be negative or exceed the grid; rows are cut to it because the world does not
    // repeat north to south.
    const auto firstCol = static_cast<std::int64_t>(std::floor(left / tileSide - 0.5 / tileSide));
    const auto lastCol = static_cast<std::int64_t>(
        std::floor((left + static_cast<double>(width) * scale) / tileSide + 0.5 / tileSide));
    const auto firstRow = std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::floor(top / tileSide - 0.5 / tileSide)));
    const auto lastRow = std::min<std::int64_t>(
        grid - 1, static_cast<std::int64_t>(std::floor(
                      (top + static_cast<double>(height) * scale) / tileSide + 0.5 / tileSide)));
    const std::int64_t cols = lastCol - firstCol + 1;
    const std::int64_t rows = std::max<std::int64_t>(0, lastRow - firstRow + 1);

    // Columns past the antimeridian repeat tiles: each distinct tile is fetched and decoded once.
    std::map<std::int64_t, std::vector<std::uint8_t>> decoded;
    // The entries point into `decoded`. That works because a `std::map` never moves its values on
    // insertion; a container that does would leave them dangling.
    std::vector<const std::vector<std::uint8_t>*> mosaic(static_cast<std::size_t>(cols * rows));
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < cols; ++c) {
            // The remainder of a negative number is negative in C++, hence the added `grid`:
            // column −1 in a grid of 4 becomes 3.
            const std::int64_t x = ((firstCol + c) % grid + grid) % grid;
            const std::int64_t y = firstRow + r;
            const std::int64_t id = y * grid + x;
            auto it = decoded.find(id);
            if (it == decoded.end()) {
                it = decoded.emplace(id, tilePixels(tiles(TileKey{z, x, y}))).first;
            }
            mosaic[static_cast<std::size_t>(r * cols + c)] = &it->second;
        }
    }
    const auto pixel = [&](std::int64_t wx, std::int64_t wy) -> const std::uint8_t* {
        // Division rounding down, also below zero: −1 and −256 give tile −1, and −257 gives −2.
        // Plain division would put −1 in tile 0.
        const std::int64_t tileX = wx >= 0 ? wx / tileSide : -((-wx + tileSide - 1) / tileSide);
        const std::int64_t c = tileX - firstCol;
        const std::int64_t r = wy >= 0 ? wy / tileSide - firstRow : -1;
        if (r < 0 || r >= rows || c < 0 || c >= cols) {
            return background;
        }
        const auto& tile = *mosaic[static_cast<std::size_t>(r * cols + c)];
        // Subtracting the tile's start keeps this within 0 to 255 for negative positions too: −1
        // in tile −1 gives 255.
        const std::int64_t inX = wx - tileX * tileSide;
        return &tile[static_cast<std::size_t>(((wy % tileSide) * tileSide + inX) * 3)];
    };

    RenderSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                     static_cast<int>(height)));
    // Cairo reports a failed creation through the status of the returned surface, not through a
    // null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw ImageError(ImageError::Kind::encodeFailed, "no surface for the map picture");
    }
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Bilinear sampling between pixel centres.
    for (std::int64_t j = 0; j < height; ++j) {
        // Maps the centre of a picture row to world pixels, then shifts by half so that whole
        // numbers mean tile pixel centres. At scale 1 and a whole `top`, `ty` is 0 and rows are
        // copied without blending.
        const double wy = top + (static_cast<double>(j) + 0.5) * scale - 0.5;
        const double fy = std::floor(wy);
        const double ty = wy - fy;
        const auto y0 = static_cast<std::int64_t>(fy);
        auto* row = reinterpret_cast<std::uint32_t*>(data + j * stride);
        for (std::int64_t i = 0; i < width; ++i) {
            const double wx = left + (static_cast<double>(i) + 0.5) * scale - 0.5;
            const double fx = std::floor(wx);
            const double tx = wx - fx;
            const auto x0 = static_cast<std::int64_t>(fx);
            const std::uint8_t* a = pixel(x0, y0);
            const std::uint8_t* b = pixel(x0 + 1, y0);
            const std::uint8_t* c = pixel(x0, y0 + 1);
            const std::uint8_t* d = pixel(x0 + 1, y0 + 1);
            std::uint32_t out = 0;
            for (int k = 0; k < 3; ++k) {
                const double top2 = a[k] + (b[k] - a[k]) * tx;
                const double bottom2 = c[k] + (d[k] - c[k]) * tx;
                const auto v = static_cast<std::uint32_t>(
                    std::clamp(std::lround(top2 + (bottom2 - top2) * ty), 0L, 255L));
                // The shifts 16, 8 and 0 place red, green and blue as `CAIRO_FORMAT_RGB24` expects
                // them in a 32-bit pixel.
                out |= v << (16 - 8 * k);
            }
            row[i] = out;
        }
    }
    // Cairo must be told that the pixels were changed directly before it draws on them again.
    cairo_surface_mark_dirty(surface.get());
    {
        // The inner block releases the context before the pixels are read back.
        RenderContext cr(cairo_create(surface.get()));
        drawPin(cr.get(), static_cast<double>(width) / 2, static_cast<double>(height) / 2);
        drawAttribution(cr.get(), attribution, static_cast<double>(width),
                        static_cast<double>(height));
    }
    // Finishes any pending drawing, so that `data` holds the pin and the text when it is read
    // below.
    cairo_surface_flush(surface.get());

    ImageCodec::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width * height * 3));
    for (std::int64_t j = 0; j < height; ++j) {
        // Surface rows are `stride` bytes apart and use four bytes per pixel, while the result has
        // three bytes per pixel and no padding, so the copy goes pixel by pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + j * stride);
        std::uint8_t* out = &picture.rgb[static_cast<std::size_t>(j * width * 3)];
        for (std::int64_t i = 0; i < width; ++i) {
            out[i * 3] = static_cast<std::uint8_t>(row[i] >> 16);
            out[i * 3 + 1] = static_cast<std::uint8_t>(row[i] >> 8);
            out[i * 3 + 2] = static_cast<std::uint8_t>(row[i]);
        }
    }
    return picture;
}

} // namespace SiteMapRender

} // namespace ostrakel
