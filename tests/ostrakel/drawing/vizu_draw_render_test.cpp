// Real PDF and PNG output: the PDF opened with poppler for page sizes and text, the PNG decoded
// with cairo for its size and pixels.
#include "ostrakel/drawing/vizu_draw_render.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"

#include <cairo.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace ostrakel_tests::vizu_draw_render_test_cpp {

// Fontconfig keeps its font caches for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its C name, which is why it has C linkage despite the
    // namespace, and drops leaks whose stack passes through the named module.
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuDraw;
namespace R = ostrakel::VizuDrawRender;

// Owns a decoded image and destroys the surface with it. Pixel reads check neither the surface
// status nor the range, so x and y must lie inside the image.
struct Pixels {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{
        nullptr, cairo_surface_destroy};

    int width() const { return cairo_image_surface_get_width(surface.get()); }
    int height() const { return cairo_image_surface_get_height(surface.get()); }
    /// 0xAARRGGBB
    std::uint32_t at(int x, int y) const {
        // Rows are found by cairo's stride, which may be larger than four bytes times the width.
        // The cast keeps the offset arithmetic in a pointer-sized type.
        const unsigned char* row =
            cairo_image_surface_get_data(surface.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
        std::uint32_t v = 0;
        // Cairo stores these pixels as 32-bit words in native byte order, so copying the whole
        // word gives the same 0xAARRGGBB value on any machine, with no aliasing or alignment
        // trouble.
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }
};

// Read position in a PNG held by the caller; the bytes are borrowed and must outlive the decoding.
struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // Cairo expects exactly the requested number of bytes, so a truncated PNG has to be reported
    // as an error rather than filled in part.
    if (r->at + length > r->bytes->size()) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

Pixels decode(const std::string& png) {
    Reader reader{&png};
    Pixels p;
    // The stream is read to its end within this call, so a reader on the stack is enough. Bad data
    // gives a surface with an error status, not a null pointer, so the status is what tells a
    // failed decode.
    p.surface.reset(cairo_image_surface_create_from_png_stream(readBytes, &reader));
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(p.surface.get());
    return p;
}

// Poppler keeps reading from the caller's buffer instead of copying it, so the string must outlive
// the returned document. The result is null when the bytes do not parse.
std::unique_ptr<poppler::document> open(const std::string& pdf) {
    return std::unique_ptr<poppler::document>(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
}

std::string pageText(const poppler::document& doc, int index) {
    std::unique_ptr<poppler::page> page(doc.create_page(index));
    // The UTF-8 bytes come without a terminating zero, so the string is built from the range, not
    // from a pointer.
    const auto bytes = page->text().to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

TEST(VizuDrawRender, ColourTexts) {
    struct Case {
        const char* name;
        const char* text;
        R::Rgb rgb;
    };
    // The text is read as one hexadecimal number and its low 24 bits are the colour. So "#fff" is
    // 0x000fff, giving red 0, green 15 and blue 255, and "#ff000000" loses its top byte and is
    // black. A number over 32 bits and a leading sign must give black too: cut to their low bits,
    // both would come out white.
    const Case cases[] = {
        {"with hash", "#0b57d0", {11.0 / 255, 87.0 / 255, 208.0 / 255}},
        {"without hash", "0b57d0", {11.0 / 255, 87.0 / 255, 208.0 / 255}},
        {"upper case", "#FFFFFF", {1, 1, 1}},
        {"short form not expanded", "#fff", {0, 15.0 / 255, 1}},
        {"high bits ignored", "#ff000000", {0, 0, 0}},
        {"not hexadecimal", "#zzzzzz", {0, 0, 0}},
        {"trailing junk", "#12345g", {0, 0, 0}},
        {"over 32 bits", "#1ffffffff", {0, 0, 0}},
        {"empty", "", {0, 0, 0}},
        {"hash alone", "#", {0, 0, 0}},
        {"sign", "-1", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const R::Rgb got = R::rgb(c.text);
        EXPECT_DOUBLE_EQ(got.r, c.rgb.r) << c.name;
        EXPECT_DOUBLE_EQ(got.g, c.rgb.g) << c.name;
        EXPECT_DOUBLE_EQ(got.b, c.rgb.b) << c.name;
    }
}

TEST(VizuDrawRender, PdfPagesTakeEachDrawingsSizeAndText) {
    Drawing a5{148, 210, {text(10, 20, "Sump one", 5, Style::ink, false, Anchor::start)}, {}};
    Drawing a4{
        210, 297, {text(105, 40, "Turn at 300 m", 5, Style::turn, true, Anchor::middle)}, {}};
    const std::string bytes = R::pdf({a5, a4});
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    const auto doc = open(bytes);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages(), 2);
    // Page sizes are in points while drawings are in millimetres: 148 / 25.4 × 72 = 419.53 and 297
    // / 25.4 × 72 = 841.89. Two different sizes show that the second page does not inherit the
    // first one's.
    const struct { double w, h; } sizes[] = {{419.53, 595.28}, {595.28, 841.89}};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        const auto box = page->page_rect(poppler::media_box);
        EXPECT_NEAR(box.width(), sizes[i].w, 0.01) << i;
        EXPECT_NEAR(box.height(), sizes[i].h, 0.01) << i;
    }
    EXPECT_NE(pageText(*doc, 0).find("Sump one"), std::string::npos) << pageText(*doc, 0);
    EXPECT_NE(pageText(*doc, 1).find("Turn at 300 m"), std::string::npos) << pageText(*doc, 1);
}

TEST(VizuDrawRender, PdfRefusesNothingToDrawAndBadPageSizes) {
    EXPECT_TRUE(R::pdf({}).empty());
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // A good page comes first each time, so one bad page must refuse the whole document rather
    // than leave a shorter one.
    for (const auto& [w, h] : {std::pair{0.0, 10.0}, {10.0, -1.0}, {nan, 10.0}, {10.0, inf}}) {
        EXPECT_TRUE(R::pdf({Drawing{148, 210, {}, {}}, Drawing{w, h, {}, {}}}).empty()) << w << h;
    }
}

TEST(VizuDrawRender, PngSizeFollowsDensity) {
    const Drawing page{148, 210, {}, {}};
    const auto bytes = R::png(page, 200, false);
    ASSERT_TRUE(bytes);
    const Pixels p = decode(*bytes);
    ASSERT_EQ(cairo_surface_status(p.surface.get()), CAIRO_STATUS_SUCCESS);
    // Sizes round to the nearest pixel: 148 / 25.4 × 200 = 1165.35 goes down to 1165, and 210 /
    // 25.4 × 200 = 1653.54 goes up to 1654.
    EXPECT_EQ(p.width(), 1165);
    EXPECT_EQ(p.height(), 1654);
}

TEST(VizuDrawRender, PngRefusesSizesThatAreNotWholePositivePixels) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double w, h, dpi;
    };
    // The last case is 4000 / 25.4 × 200, about 31496 pixels a side. That is within cairo's limit
    // of 32767 a side, yet comes to some 992 million pixels in all.
    const Case cases[] = {
        {"zero width", 0, 10, 200},   {"negative height", 10, -5, 200},
        {"nan width", nan, 10, 200},  {"infinite height", 10, inf, 200},
        {"nan density", 10, 10, nan}, {"zero density", 10, 10, 0},
        {"too wide", 1e6, 10, 200},   {"too many pixels", 4000, 4000, 200},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(R::png(Drawing{c.w, c.h, {}, {}}, c.dpi, false)) << c.name;
    }
}

TEST(VizuDrawRender, PngBackgroundFollowsPalette) {
    const Drawing empty{10, 10, {}, {}};
    // At 25.4 dpi one unit is one pixel, so the sample is in the middle of the 10 × 10 image. Both
    // expected values are fully opaque.
    EXPECT_EQ(decode(*R::png(empty, 25.4, false)).at(5, 5), 0xffffffffu);
    EXPECT_EQ(decode(*R::png(empty, 25.4, true)).at(5, 5), 0xff202124u);
}

TEST(VizuDrawRender, PngDrawsItemsInPaletteColours) {
    // One unit per pixel at 25.4 dpi.
    Drawing d{40, 40, {}, {}};
    d.items.push_back(rect(0, 0, 20, 40, Style::fill, 0.3));
    d.items.push_back(circle(30, 30, 5, Style::turn));
    // A stroke of 2 centred on x = 2 covers columns 1 and 2 completely, so the sample at (2, 7) is
    // pure ink with no blended edge.
    d.items.push_back(rect(2, 2, 10, 10, Style::ink, 2));
    d.items.push_back(text(5, 30, "W", 8, Style::ink, true, Anchor::start));
    // Too few coordinates and a coordinate that is not a number: skipped, the rest drawn.
    d.items.push_back(Item{Kind::circle, {1, 2}});
    d.items.push_back(Item{Kind::polyline, {0, 0, std::nan(""), 3}, Style::danger, 3});
    const Pixels light = decode(*R::png(d, 25.4, false));
    EXPECT_EQ(light.at(30, 30), 0xffb3261eu);
    EXPECT_EQ(light.at(2, 7), 0xff000000u); // outline
    EXPECT_EQ(light.at(7, 7), 0xffffffffu); // inside the outline
    const Pixels dark = decode(*R::png(d, 25.4, true));
    EXPECT_EQ(dark.at(30, 30), 0xfff28b82u);
    // This point is in the filled rectangle but outside the outline, so it shows the fill colour
    // of the dark palette.
    EXPECT_EQ(dark.at(15, 5), 0xff202124u);
    int inked = 0;
    // The window holds the box of the "W", with its baseline at 30, its start at x = 5 and an
    // estimated width of 4.8. It stays clear of the circle and the outline. Counting every pixel
    // that is not white keeps the check independent of the font's exact shapes.
    for (int y = 22; y < 31; ++y) {
        for (int x = 5; x < 11; ++x) {
            inked += light.at(x, y) != 0xffffffffu ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 5) << "the text was not drawn";
}

TEST(VizuDrawRender, DashedStrokeLeavesGapsAndSolidStrokeAfterItDoesNot) {
    Drawing d{100, 20, {}, {}};
    // The order matters: a cairo context keeps its dash pattern until it is changed, so a solid
    // line drawn second shows whether the dashes were cleared.
    d.items.push_back(line(0, 5, 100, 5, Style::ink, 2, true));
    d.items.push_back(line(0, 15, 100, 15, Style::ink, 2, false));
    const Pixels p = decode(*R::png(d, 25.4, false));
    int dashedGaps = 0;
    int solidGaps = 0;
    // The two pixels at each end are skipped, so the line ends cannot count as gaps.
    for (int x = 2; x < 98; ++x) {
        dashedGaps += p.at(x, 5) == 0xffffffffu ? 1 : 0;
        solidGaps += p.at(x, 15) == 0xffffffffu ? 1 : 0;
    }
    EXPECT_GT(dashedGaps, 10);
    EXPECT_EQ(solidGaps, 0);
}

TEST(VizuDrawRender, TextAnchorsAlignOnTheirPoint) {
    // A wide text ending at x 50 leaves the right half empty; centred it covers both halves.
    const auto columns = [](Anchor anchor) {
        Drawing d{100, 20, {}, {}};
        // Six characters at size 10 are about 36 wide, so the text should cover roughly 14 to 50,
        // 50 to 86 or 32 to 68, depending on the anchor.
        d.items.push_back(text(50, 15, "MMMMMM", 10, Style::ink, true, anchor));
        const Pixels p = decode(*R::png(d, 25.4, false));
        int left = 0;
        int right = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (p.at(x, y) != 0xffffffffu) {
                    (x < 50 ? left : right) += 1;
                }
            }
        }
        return std::pair{left, right};
    };
    const auto [endLeft, endRight] = columns(Anchor::end);
    EXPECT_GT(endLeft, 20);
    // A couple of pixels are allowed over the middle for blended glyph edges.
    EXPECT_LE(endRight, 2);
    const auto [startLeft, startRight] = columns(Anchor::start);
    EXPECT_LE(startLeft, 2);
    EXPECT_GT(startRight, 20);
    const auto [midLeft, midRight] = columns(Anchor::middle);
    // The halves need only agree within a fifth of all inked pixels, since side bearings and pixel
    // edges keep them from matching exactly.
    EXPECT_NEAR(midLeft, midRight, (midLeft + midRight) / 5);
}

TEST(VizuDrawRender, SmallTextKeepsItsEstimatedWidth) {
    // 40 characters at 2.6 units on a 60 dpi image: about six pixels a character, where glyphs
    // snapped to whole pixels would run some 9 % past the 0.6 estimate labels are placed by.
    Drawing d{
        100, 10, {text(2, 8, std::string(40, 'M'), 2.6, Style::ink, false, Anchor::start)}, {}};
    const Pixels p = decode(*R::png(d, 60, false));
    const double k = 60 / 25.4;
    // The text should end at 2 + 40 × 0.6 × 2.6 = 64.4 units, which is pixel 152 at 60 / 25.4
    // pixels a unit. The image is 236 pixels wide, so a longer text would not be cut off and
    // hidden from the check.
    const int estimatedEnd = static_cast<int>((2 + 40 * 0.6 * 2.6) * k);
    int lastInked = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            if (p.at(x, y) != 0xffffffffu) {
                lastInked = std::max(lastInked, x);
            }
        }
    }
    // Blank space beside the last glyph may end the ink a little early. If nothing is drawn,
    // lastInked stays 0 and fails here.
    EXPECT_GT(lastInked, estimatedEnd - 6);
    // An overrun of 9 % would end near pixel 165, well past this limit of 155.
    EXPECT_LE(lastInked, estimatedEnd + 3);
}

} // namespace

} // namespace ostrakel_tests::vizu_draw_render_test_cpp
