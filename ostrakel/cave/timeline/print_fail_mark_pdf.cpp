// The fail mark on PDF pages: each page's content shrunk towards its bottom edge under a
// framed banner that carries the mark.
#include "ostrakel/cave/timeline/print_fail_mark.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <poppler.h>

#include <algorithm>
#include <memory>

namespace ostrakel::PrintFailMark {

namespace {

// Mark red, about #B00020.
constexpr double markRed[3] = {0.69, 0.0, 0.125};

template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void unrefObject(void* object) {
    g_object_unref(object);
}
template <class T> void unrefGObject(T* object) {
    unrefObject(object);
}

using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using Layout = std::unique_ptr<PangoLayout, Deleter<PangoLayout, unrefGObject<PangoLayout>>>;
using Font = std::unique_ptr<PangoFontDescription,
                             Deleter<PangoFontDescription, pango_font_description_free>>;
using Document =
    std::unique_ptr<PopplerDocument, Deleter<PopplerDocument, unrefGObject<PopplerDocument>>>;
using Page = std::unique_ptr<PopplerPage, Deleter<PopplerPage, unrefGObject<PopplerPage>>>;
using Bytes = std::unique_ptr<GBytes, Deleter<GBytes, g_bytes_unref>>;

/// The mark set as one line in a bold Helvetica face at `size` points.
Layout setLine(cairo_t* cr, std::string_view mark, double size) {
    Layout layout(pango_cairo_create_layout(cr));
    Font font(pango_font_description_from_string("Helvetica Bold"));
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), mark.data(), static_cast<int>(mark.size()));
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    return layout;
}

double lineWidth(PangoLayout* layout) {
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

Fit fitOn(cairo_t* cr, double pageWidth, std::string_view mark) {
    const double margin = std::max(pageWidth * 0.02, 4.0);
    double size = std::clamp(pageWidth / 24, 8.0, 22.0);
    double width = lineWidth(setLine(cr, mark, size).get());
    while (width > pageWidth - 4 * margin && size > 8) {
        size -= 1;
        width = lineWidth(setLine(cr, mark, size).get());
    }
    return {size, width, margin};
}

/// The banner on a page `w` by `h` points, in the page's own y-down coordinates.
void drawMark(cairo_t* cr, double w, std::string_view mark) {
    const Fit fit = fitOn(cr, w, mark);
    const double s = fit.size;
    const double m = fit.margin;
    cairo_save(cr);
    cairo_rectangle(cr, m, m, w - 2 * m, 1.6 * s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, markRed[0], markRed[1], markRed[2]);
    cairo_set_line_width(cr, std::max(0.125 * s, 1.5));
    cairo_stroke(cr);
    // The baseline sits (1.6 s - s) / 2 + 0.2 s above the banner's bottom edge.
    const Layout line = setLine(cr, mark, s);
    const double baseline =
        static_cast<double>(pango_layout_get_baseline(line.get())) / PANGO_SCALE;
    cairo_move_to(cr, w * 0.5 - fit.width / 2, m + 1.6 * s - 0.5 * s - baseline);
    pango_cairo_show_layout(cr, line.get());
    cairo_restore(cr);
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Fit fitted(double pageWidth, std::string_view mark) {
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    const Context cr(cairo_create(surface.get()));
    return fitOn(cr.get(), pageWidth, mark);
}

std::optional<std::string> stamped(std::string_view pdf, std::string_view mark) {
    if (!pdf.starts_with("%PDF-") && pdf.find("%PDF-") > 1024) {
        return std::nullopt;
    }
    const Bytes bytes(g_bytes_new(pdf.data(), pdf.size()));
    GError* error = nullptr;
    const Document document(poppler_document_new_from_bytes(bytes.get(), nullptr, &error));
    if (!document) {
        g_clear_error(&error);
        return std::nullopt;
    }
    const int count = poppler_document_get_n_pages(document.get());
    if (count <= 0) {
        return std::nullopt;
    }
    double firstWidth = 595;
    double firstHeight = 842;
    if (const Page first(poppler_document_get_page(document.get(), 0)); first) {
        poppler_page_get_size(first.get(), &firstWidth, &firstHeight);
    }
    std::string out;
    Surface surface(cairo_pdf_surface_create_for_stream(appendTo, &out, firstWidth, firstHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    const Context cr(cairo_create(surface.get()));
    for (int i = 0; i < count; ++i) {
        const Page page(poppler_document_get_page(document.get(), i));
        if (!page) {
            continue;
        }
        double w = 0;
        double h = 0;
        poppler_page_get_size(page.get(), &w, &h);
        if (!(w > 0 && h > 0)) {
            continue;
        }
        cairo_pdf_surface_set_size(surface.get(), w, h);
        const Fit fit = fitOn(cr.get(), w, mark);
        const double reserved = 2 * fit.margin + 1.6 * fit.size;
        const double s = std::max((h - reserved) / h, 0.5);
        cairo_save(cr.get());
        // Shrunk towards the bottom edge, centred across the width, leaving a band at the top.
        cairo_translate(cr.get(), w * (1 - s) * 0.5, h * (1 - s));
        cairo_scale(cr.get(), s, s);
        poppler_page_render_for_printing(page.get(), cr.get());
        cairo_restore(cr.get());
        drawMark(cr.get(), w, mark);
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return out;
}

} // namespace ostrakel::PrintFailMark
