// The pages of a map sheet file: the pages of a PDF document or one image, rendered to bitmaps
// no larger than the render side.
#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"

#include "ostrakel/atlas/vizu_atlas_map_crop.hpp"
#include "ostrakel/photos/exif_reader.hpp"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ostrakel {

// The document's handles are members of a type the header names, so they need a name of
// their own rather than the file's unnamed namespace.
namespace mapPageHandles {

// Opens a PDF or an image held in memory and turns page numbers into RGB bitmaps. `open` chooses
// the path: an image is decoded once and kept as the only page, while a PDF stays open and is
// drawn anew on each `render`. A null `pdf_` is what tells the two apart later. The poppler, GLib
// and cairo handles sit in `unique_ptr`s with their own free functions, so early returns release
// them. The decoder for further image kinds is one unlocked slot shared by the process, so it has
// to be set before sheets are opened.
template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void unrefObject(void* object) {
    g_object_unref(object);
}
// Gives a function whose parameter is exactly `T*`, as `Deleter` demands; `g_object_unref` takes
// an untyped pointer and cannot be used as its argument directly.
template <class T> void unrefGObject(T* object) {
    unrefObject(object);
}

using Document =
    std::unique_ptr<PopplerDocument, Deleter<PopplerDocument, unrefGObject<PopplerDocument>>>;
using Bytes = std::unique_ptr<GBytes, Deleter<GBytes, g_bytes_unref>>;

} // namespace mapPageHandles

namespace {

using mapPageHandles::Deleter;
using mapPageHandles::unrefGObject;

using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using mapPageHandles::Document;
using Page = std::unique_ptr<PopplerPage, Deleter<PopplerPage, unrefGObject<PopplerPage>>>;
using mapPageHandles::Bytes;

} // namespace

// Members are destroyed in reverse order: the document, then the wrapper, then the bytes. Another
// order would free memory the document may still read.
struct VizuAtlasMapPages::Pdf {
    std::string bytes; ///< the document reads from these for its whole life
    mapPageHandles::Bytes wrapped;
    mapPageHandles::Document document;
};

VizuAtlasMapPages::VizuAtlasMapPages(std::shared_ptr<Pdf> pdf,
                                     std::optional<ImageCodec::Picture> image, int count)
    : pdf_(std::move(pdf)), image_(std::move(image)), count_(count) {}

std::shared_ptr<const VizuAtlasMapPages> VizuAtlasMapPages::open(std::string bytes,
                                                                 std::string_view kind) {
    // Any kind other than "pdf" is tried as an image.
    if (kind != "pdf") {
        auto image = decodeImage(bytes);
        if (!image) {
            return nullptr;
        }
        return std::make_shared<const VizuAtlasMapPages>(nullptr, std::move(image), 1);
    }
    auto pdf = std::make_shared<Pdf>();
    // The string must reach its final place before its address is taken, because moving a short
    // string later would change where its characters lie. `g_bytes_new_static` copies nothing and
    // only points at them.
    pdf->bytes = std::move(bytes);
    pdf->wrapped.reset(g_bytes_new_static(pdf->bytes.data(), pdf->bytes.size()));
    GError* error = nullptr;
    // No password: a locked document fails to open here.
    pdf->document.reset(poppler_document_new_from_bytes(pdf->wrapped.get(), nullptr, &error));
    // The error text is not used; success is judged by the document pointer, and clearing an unset
    // error does nothing.
    g_clear_error(&error);
    if (!pdf->document) {
        return nullptr;
    }
    const int pages = poppler_document_get_n_pages(pdf->document.get());
    if (!VizuAtlasMap::pageCountOk(pages)) {
        return nullptr;
    }
    return std::make_shared<const VizuAtlasMapPages>(std::move(pdf), std::nullopt, pages);
}

namespace {

// A static inside the function is built on first use, so it exists even when another file's
// start-up code sets the decoder.
VizuAtlasMapPages::OtherDecoder& otherDecoder() {
    static VizuAtlasMapPages::OtherDecoder decoder;
    return decoder;
}

} // namespace

void VizuAtlasMapPages::setOtherDecoder(OtherDecoder decoder) {
    otherDecoder() = std::move(decoder);
}

std::optional<ImageCodec::Picture> VizuAtlasMapPages::decodeImage(std::string_view bytes) {
    try {
        ImageCodec::Header header;
        try {
            header = ImageCodec::readHeader(bytes);
        } catch (const ImageError& e) {
            // Only data the codec does not recognise goes to the other decoder. A damaged file of
            // a known kind, or a missing decoder, rethrows to the enclosing try.
            if (e.kind() != ImageError::Kind::notImage || !otherDecoder()) {
                throw;
            }
            auto other = otherDecoder()(bytes);
            // The decoder's own promise is checked again: a page is never larger than shown.
            if (!other || other->width <= 0 || other->height <= 0 ||
                std::max(other->width, other->height) > VizuAtlasMap::renderSide ||
                other->rgb.size() != static_cast<std::size_t>(other->width * other->height * 3)) {
                return std::nullopt;
            }
            return other;
        }
        const std::int64_t w = header.width;
        const std::int64_t h = header.height;
        // The sides are checked before they are multiplied: at 200,000 each the product is
        // 40,000,000,000, which fits 64 bits.
        if (w <= 0 || h <= 0 || w > maxImageSide || h > maxImageSide ||
            w * h > VizuAtlasMap::maxPixels) {
            return std::nullopt;
        }
        // Taking the smaller value avoids enlarging: an 800 × 600 image keeps a side of 800, while
        // 6000 × 4000 is reduced to the render side.
        const std::int64_t side = std::min<std::int64_t>(std::max(w, h), VizuAtlasMap::renderSide);
        ImageCodec::Picture picture = ImageCodec::decode(bytes, side);
        // Without EXIF data or an orientation in it, 1 stands for an image that is already
        // upright. Turning comes after decoding, so it works on the reduced bitmap.
        const int orientation =
            header.exif.empty() ? 1 : readExifFields(header.exif).orientation.value_or(1);
        return ImageCodec::upright(std::move(picture), orientation);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<std::pair<double, double>> VizuAtlasMapPages::displaySize(int index) const {
    if (!pdf_) {
        return std::nullopt;
    }
    // With three pages, index -1 gives page 0 and index 7 gives page 2. The clamp needs a count of
    // at least one.
    const int i = std::clamp(index, 0, count_ - 1);
    const Page page(poppler_document_get_page(pdf_->document.get(), i));
    if (!page) {
        return std::nullopt;
    }
    double width = 0;
    double height = 0;
    // The crop box, its sides swapped for a page turned a quarter.
    poppler_page_get_size(page.get(), &width, &height);
    return std::pair{width, height};
}

std::optional<ImageCodec::Picture> VizuAtlasMapPages::render(int index) const {
    if (!pdf_) {
        return image_;
    }
    const int i = std::clamp(index, 0, count_ - 1);
    const Page page(poppler_document_get_page(pdf_->document.get(), i));
    if (!page) {
        return std::nullopt;
    }
    double width = 0;
    double height = 0;
    poppler_page_get_size(page.get(), &width, &height);
    const auto [pw, ph] = VizuAtlasMap::renderSize(width, height);
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    // Cairo reports a failed creation through the status of the surface, not through a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    const Context cr(cairo_create(surface.get()));
    // A new ARGB surface is transparent, and the pixel copy below ignores alpha, so the paper has
    // to be painted first.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    // A zero or non-finite size would give an unusable scale; such a page stays white.
    if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
        cairo_save(cr.get());
        // Each axis has its own factor because the bitmap sides are whole pixels: 600 points drawn
        // on 1200 pixels give a factor of 2.
        cairo_scale(cr.get(), pw / width, ph / height);
        poppler_page_render(page.get(), cr.get());
        cairo_restore(cr.get());
    }
    cairo_surface_flush(surface.get());
    // Cairo keeps the first drawing error in the context, so one check here covers the calls
    // above.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    ImageCodec::Picture out;
    out.width = pw;
    out.height = ph;
    out.rgb.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < ph; ++y) {
        // Rows are found by the stride, since cairo may pad them beyond four bytes per pixel.
        const auto* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < pw; ++x) {
            // Opaque over the white fill, so premultiplied values are the colour itself.
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pw) +
                             static_cast<std::size_t>(x)) *
                            3;
            // Cairo stores a pixel as a native 32-bit number with alpha on top, so shifts work on
            // either byte order: 0xFF336699 gives 0x33, 0x66, 0x99.
            out.rgb[at] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
            out.rgb[at + 1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
            out.rgb[at + 2] = static_cast<std::uint8_t>(pixel & 0xFF);
        }
    }
    return out;
}

std::optional<ImageCodec::Picture> cutPicture(const ImageCodec::Picture& picture, std::int64_t x,
                                              std::int64_t y, std::int64_t width,
                                              std::int64_t height) {
    // Subtracting instead of adding avoids overflow for a large `x`. In a picture 100 wide, a cut
    // of 30 fits at 70 but not at 71; a cut wider than the picture makes the difference negative
    // and is refused.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > picture.width - width ||
        y > picture.height - height) {
        return std::nullopt;
    }
    ImageCodec::Picture out;
    out.width = width;
    out.height = height;
    out.rgb.reserve(static_cast<std::size_t>(width * height * 3));
    for (std::int64_t row = y; row < y + height; ++row) {
        // Skips whole rows, then `x` pixels, at three bytes each: row 2, `x` 5 in a picture 100
        // wide starts at byte 615.
        const auto from = picture.rgb.begin() + (row * picture.width + x) * 3;
        out.rgb.insert(out.rgb.end(), from, from + width * 3);
    }
    return out;
}

} // namespace ostrakel
