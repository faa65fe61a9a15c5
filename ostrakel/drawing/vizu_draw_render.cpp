// Drawings rendered into cairo contexts, PDF documents and PNG images.
#include "ostrakel/drawing/vizu_draw_render.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace ostrakel::VizuDrawRender {

namespace {

// Millimetres to PDF points.
constexpr double pointsPerUnit = 72 / 25.4;
// Cairo's own limit on an image side.
constexpr std::int64_t maxSide = 32767;
// Bounds the bitmap's memory (4 bytes a pixel).
constexpr std::int64_t maxPixels = 100'000'000;

template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void unrefLayout(PangoLayout* layout) {
    g_object_unref(layout);
}
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using Layout = std::unique_ptr<PangoLayout, Deleter<PangoLayout, unrefLayout>>;
using Font = std::unique_ptr<PangoFontDescription,
                             Deleter<PangoFontDescription, pango_font_description_free>>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool finite(const std::vector<double>& pts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(pts[i])) {
            return false;
        }
    }
    return true;
}

void setColour(cairo_t* cr, const VizuDraw::Item& item, bool dark) {
    const Rgb c = rgb(VizuDraw::colour(item.style, dark));
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void strokePath(cairo_t* cr, const VizuDraw::Item& item, bool dark) {
    const auto& p = item.pts;
    const std::size_t pairs = p.size() / 2;
    if (p.size() < 4 || !finite(p, pairs * 2) || !std::isfinite(item.size)) {
        return;
    }
    setColour(cr, item, dark);
    cairo_set_line_width(cr, item.size);
    if (item.dashed) {
        const double dashes[2] = {4 * item.size, 3 * item.size};
        cairo_set_dash(cr, dashes, 2, 0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, p[0], p[1]);
    for (std::size_t i = 1; i < pairs; ++i) {
        cairo_line_to(cr, p[2 * i], p[2 * i + 1]);
    }
    cairo_stroke(cr);
}

void disc(cairo_t* cr, const VizuDraw::Item& item, bool dark) {
    const auto& p = item.pts;
    if (p.size() < 3 || !finite(p, 3) || p[2] < 0) {
        return;
    }
    setColour(cr, item, dark);
    cairo_new_path(cr);
    cairo_arc(cr, p[0], p[1], p[2], 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void box(cairo_t* cr, const VizuDraw::Item& item, bool dark) {
    const auto& p = item.pts;
    if (p.size() < 4 || !finite(p, 4)) {
        return;
    }
    setColour(cr, item, dark);
    cairo_new_path(cr);
    cairo_rectangle(cr, p[0], p[1], p[2], p[3]);
    if (item.style == VizuDraw::Style::fill) {
        cairo_fill(cr);
        return;
    }
    if (!std::isfinite(item.size)) {
        cairo_new_path(cr);
        return;
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, item.size);
    cairo_stroke(cr);
}

void label(cairo_t* cr, PangoLayout* layout, const VizuDraw::Item& item, bool dark) {
    const auto& p = item.pts;
    if (p.size() < 2 || item.text.empty() || !finite(p, 2) || !(item.size > 0) ||
        !std::isfinite(item.size)) {
        return;
    }
    Font font(pango_font_description_new());
    pango_font_description_set_family(font.get(), fontFamily.data());
    pango_font_description_set_weight(font.get(),
                                      item.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Pango sizes are integers in 1/1024 units; sizes too large for that draw nothing.
    const auto units = roundedInt64(item.size * PANGO_SCALE);
    if (!units || *units < 1 || *units > 1'000'000'000) {
        return;
    }
    pango_font_description_set_absolute_size(font.get(), static_cast<double>(*units));
    pango_layout_set_font_description(layout, font.get());
    // Pango takes a length in a signed int; longer texts are not drawn.
    if (item.text.size() > 1'000'000) {
        return;
    }
    pango_layout_set_text(layout, item.text.data(), static_cast<int>(item.text.size()));
    pango_cairo_update_layout(cr, layout);
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    const double w = static_cast<double>(logical.width) / PANGO_SCALE;
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    double x = p[0];
    switch (item.anchor) {
    case VizuDraw::Anchor::start:
        break;
    case VizuDraw::Anchor::middle:
        x -= w / 2;
        break;
    case VizuDraw::Anchor::end:
        x -= w;
        break;
    }
    setColour(cr, item, dark);
    cairo_move_to(cr, x, p[1] - baseline);
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
}

bool pageSizeOk(const VizuDraw::Drawing& d) {
    return std::isfinite(d.width * pointsPerUnit) && std::isfinite(d.height * pointsPerUnit) &&
           d.width > 0 && d.height > 0;
}

} // namespace

Rgb rgb(std::string_view colour) {
    if (!colour.empty() && colour.front() == '#') {
        colour.remove_prefix(1);
    }
    std::uint32_t v = 0;
    const char* end = colour.data() + colour.size();
    const auto [ptr, ec] = std::from_chars(colour.data(), end, v, 16);
    if (colour.empty() || ec != std::errc{} || ptr != end) {
        return {};
    }
    return {static_cast<double>((v >> 16) & 0xffU) / 255,
            static_cast<double>((v >> 8) & 0xffU) / 255, static_cast<double>(v & 0xffU) / 255};
}

void draw(const VizuDraw::Drawing& drawing, cairo_t* cr, double scale, bool dark) {
    if (cr == nullptr || !(scale > 0) || !std::isfinite(scale)) {
        return;
    }
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Layout layout(pango_cairo_create_layout(cr));
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    // Unhinted metrics keep the measured width proportional to the size at every scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    PangoContext* context = pango_layout_get_context(layout.get());
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Glyphs placed on whole device pixels would make small text wider than its measure.
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_layout_context_changed(layout.get());
    for (const VizuDraw::Item& item : drawing.items) {
        switch (item.kind) {
        case VizuDraw::Kind::line:
        case VizuDraw::Kind::polyline:
            strokePath(cr, item, dark);
            break;
        case VizuDraw::Kind::circle:
            disc(cr, item, dark);
            break;
        case VizuDraw::Kind::rect:
            box(cr, item, dark);
            break;
        case VizuDraw::Kind::text:
            label(cr, layout.get(), item, dark);
            break;
        }
    }
    cairo_restore(cr);
}

std::string pdf(const std::vector<VizuDraw::Drawing>& drawings) {
    if (drawings.empty()) {
        return {};
    }
    for (const auto& d : drawings) {
        if (!pageSizeOk(d)) {
            return {};
        }
    }
    std::string bytes;
    {
        const auto& first = drawings.front();
        Surface surface(cairo_pdf_surface_create_for_stream(
            appendBytes, &bytes, first.width * pointsPerUnit, first.height * pointsPerUnit));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            return {};
        }
        Context cr(cairo_create(surface.get()));
        for (const auto& d : drawings) {
            cairo_pdf_surface_set_size(surface.get(), d.width * pointsPerUnit,
                                       d.height * pointsPerUnit);
            draw(d, cr.get(), pointsPerUnit, false);
            cairo_show_page(cr.get());
        }
        const bool ok = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
        cr.reset();
        cairo_surface_finish(surface.get());
        if (!ok || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            return {};
        }
    }
    return bytes;
}

std::optional<std::string> png(const VizuDraw::Drawing& drawing, double dpi, bool dark) {
    const double k = dpi / 25.4;
    const auto w = roundedInt64(drawing.width * k);
    const auto h = roundedInt64(drawing.height * k);
    if (!w || !h || *w < 1 || *h < 1 || *w > maxSide || *h > maxSide || *w * *h > maxPixels) {
        return std::nullopt;
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(*w),
                                               static_cast<int>(*h)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    Context cr(cairo_create(surface.get()));
    const Rgb back = rgb(dark ? "#202124" : "#ffffff");
    cairo_set_source_rgb(cr.get(), back.r, back.g, back.b);
    cairo_paint(cr.get());
    draw(drawing, cr.get(), k, dark);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    cr.reset();
    cairo_surface_flush(surface.get());
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) !=
        CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace ostrakel::VizuDrawRender
