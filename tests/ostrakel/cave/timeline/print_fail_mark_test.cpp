// The fail mark: the decision, share texts, the drawing banner at its worked numbers, and real
// PDF pages stamped and read back with poppler.
#include "ostrakel/cave/timeline/print_fail_mark.hpp"

#include "ostrakel/text/platform_wording.hpp"

#include "tests/support/scoped_globals.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace ostrakel_tests::print_fail_mark_test_cpp {

// Fontconfig keeps its font caches for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its unmangled C name, so extern "C" must stay even inside
    // the namespace. The rule drops leaks whose stack passes through that library, and leaks
    // elsewhere still fail the run.
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace ostrakel;
using namespace ostrakel::PrintFailMark;
using VizuDraw::Drawing;
using VizuDraw::Item;
using VizuDraw::Kind;

// The cases follow the order of the decision: an error fails at once, no track passes, a gas
// shortfall fails, and after that red alone fails. So a red level without a track still passes.
TEST(PrintFailMark, Decision) {
    struct Case {
        const char* name;
        bool error;
        std::optional<TrackGas> gas;
        VerdictLevel level;
        bool fails;
        // Whether the level callback may run: it is expected just where error and gas have not
        // settled the answer.
        bool asksLevel;
    };
    const std::vector<Case> cases{
        {"error without a run", true, std::nullopt, VerdictLevel::green, true, false},
        {"no track", false, std::nullopt, VerdictLevel::red, false, false},
        {"below reserve", false, TrackGas::belowReserve, VerdictLevel::green, true, false},
        {"out of gas", false, TrackGas::outOfGas, VerdictLevel::green, true, false},
        {"gas unknown, red", false, TrackGas::notApplicable, VerdictLevel::red, true, true},
        {"gas unknown, green", false, TrackGas::notApplicable, VerdictLevel::green, false, true},
        {"ok, yellow", false, TrackGas::ok, VerdictLevel::yellow, false, true},
        {"ok, unknown", false, TrackGas::ok, VerdictLevel::unknown, false, true},
        {"ok, red", false, TrackGas::ok, VerdictLevel::red, true, true},
    };
    for (const auto& c : cases) {
        bool asked = false;
        // The level goes in as a callback that records its call, so a decision that is right but
        // asks for the level needlessly still fails the test.
        const Outcome outcome{c.error, c.gas, [&] {
                                  asked = true;
                                  return c.level;
                              }};
        EXPECT_EQ(fails(outcome), c.fails) << c.name;
        EXPECT_EQ(asked, c.asksLevel) << c.name;
    }
}

TEST(PrintFailMark, ShareTextAndMarkInEveryLanguage) {
    const std::array<std::pair<const char*, const char*>, 6> marks{{
        {"ru", "ПЛАН НЕ ПРОХОДИТ ПРОВЕРКУ"},
        {"en", "PLAN FAILS THE CHECK"},
        {"de", "PLAN BESTEHT DIE PRÜFUNG NICHT"},
        {"es", "EL PLAN NO PASA LA VERIFICACIÓN"},
        {"zh", "计划未通过检查"},
        {"zh-Hant", "計劃未通過檢查"},
    }};
    for (const auto& [language, mark] : marks) {
        tests::ScopedLanguage scoped(language);
        EXPECT_EQ(text(), mark);
        // Too narrow for any of the marks: the smallest font.
        const Drawing narrow = stampedDrawing({10, 40, {}, ""}, text());
        // The banner text is the last item of a stamped drawing, so back() reads its font size.
        EXPECT_EQ(narrow.items.back().size, 1) << language;
    }
    tests::ScopedLanguage english("en");
    EXPECT_EQ(shareText("Cave plan", true), "PLAN FAILS THE CHECK\nCave plan");
    // A text that already opens with the mark comes back unchanged, so sharing twice does not
    // stack two marks.
    EXPECT_EQ(shareText("PLAN FAILS THE CHECK\nCave plan", true),
              "PLAN FAILS THE CHECK\nCave plan");
    EXPECT_EQ(shareText("Cave plan", false), "Cave plan");
}

TEST(PrintFailMark, DrawingBannerAtTheWorkedNumbers) {
    tests::ScopedLanguage english("en");
    const Item line{Kind::line, {0, 0, 200, 300}, VizuDraw::Style::route, 0.6};
    const Item circle{Kind::circle, {100, 150, 10}, VizuDraw::Style::stage, 0.3};
    const Item label{Kind::text, {20, 40}, VizuDraw::Style::ink, 3, "T1"};
    const std::vector<Drawing> pages{{200, 300, {line, circle, label}, "Slate 1"},
                                     {60, 30, {line}, ""}};
    // With marking off the pages must come back equal item for item, not merely similar.
    EXPECT_EQ(drawings(pages, false), pages);
    EXPECT_TRUE(drawings({}, true).empty());

    const auto marked = drawings(pages, true);
    ASSERT_EQ(marked.size(), 2u);
    const Drawing& big = marked[0];
    EXPECT_EQ(big.width, 200);
    EXPECT_EQ(big.title, "Slate 1");
    // The three original items keep their places, and the banner's box and text follow as items 3
    // and 4.
    ASSERT_EQ(big.items.size(), 5u);
    // The banner takes 2 + 12 + 2 = 16 of the height 300, which leaves 284 for the content.
    const double s = 284.0 / 300;
    // Shrinking both ways by one factor frees 200 * 16 / 300 = 10.67 of the width, and half of it
    // on each side centres the content.
    const double x = 16.0 / 3;
    const std::vector<double> movedLine{x, 16, 200 * s + x, 300 * s + 16};
    // Points alternate x and y: x moves by 5.33 and y by 16 after scaling. The line's end at y 300
    // lands on 284 + 16 = 300, still the bottom edge.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(big.items[0].pts[i], movedLine[i], 1e-9) << i;
    }
    // Line widths shrink with the content, here 0.6 to 0.568.
    EXPECT_NEAR(big.items[0].size, 0.6 * s, 1e-12);
    EXPECT_NEAR(big.items[1].pts[0], 100 * s + x, 1e-9);
    EXPECT_NEAR(big.items[1].pts[1], 150 * s + 16, 1e-9);
    EXPECT_NEAR(big.items[1].pts[2], 10 * s, 1e-9); // the radius only scales
    EXPECT_EQ(big.items[2].text, "T1");
    EXPECT_EQ(big.items[3], (Item{Kind::rect, {2, 2, 196, 12}, VizuDraw::Style::danger, 0.5}));
    EXPECT_EQ(big.items[4], (Item{Kind::text,
                                  {100, 8},
                                  VizuDraw::Style::danger,
                                  5,
                                  "PLAN FAILS THE CHECK",
                                  true,
                                  VizuDraw::Anchor::middle}));

    // On 60 x 30 the banner is 6 high, so the content starts at 2 + 6 + 2 = 10 and shrinks by
    // 20/30. The side shift, 60 * (1/3) / 2, happens to be 10 as well.
    const Drawing& small = marked[1];
    EXPECT_NEAR(small.items[0].pts[0], 10, 1e-9);
    EXPECT_NEAR(small.items[0].pts[3], 300 * 2.0 / 3 + 10, 1e-9);
    EXPECT_EQ(small.items[1].pts, (std::vector<double>{2, 2, 56, 6}));
    EXPECT_EQ(small.items[2].pts, (std::vector<double>{30, 7}));
    EXPECT_EQ(small.items[2].size, 4);

    // A page without items still gets its box and text.
    const Drawing empty = stampedDrawing({200, 300, {}, ""}, "PLAN FAILS THE CHECK");
    EXPECT_EQ(empty.items.size(), 2u);
}

TEST(PrintFailMark, FittingTheMarkToAPage) {
    const Fit a4 = fitted(595, "PLAN FAILS THE CHECK");
    // The margin is a fiftieth of the width: 595 / 50.
    EXPECT_NEAR(a4.margin, 11.9, 1e-9);
    // A 24th of the width would be 24.8, so 22 here is the upper limit of the font size.
    EXPECT_EQ(a4.size, 22);
    // The text must leave four margins free: 595 - 4 * 11.9 = 547.4.
    EXPECT_LE(a4.width, 547.4);
    EXPECT_GT(a4.width, 100);
    const Fit small = fitted(100, "PLAN FAILS THE CHECK");
    // A fiftieth would be 2, so the margin is held at its least value of 4.
    EXPECT_EQ(small.margin, 4);
    EXPECT_EQ(small.size, 8); // drawn at 8 even though it runs past the banner
    EXPECT_GT(small.width, 100 - 16);
    // Too long at the start size: one point smaller at a time until it fits.
    const Fit shrunk = fitted(400, "THIS PLAN FAILS THE CHECK AND MUST NOT BE USED");
    const double start = 400.0 / 24;
    EXPECT_LT(shrunk.size, start);
    EXPECT_GT(shrunk.size, 8);
    // Whole steps of one point leave no fraction between the start size, 16.67, and the final one.
    EXPECT_NEAR(std::fmod(start - shrunk.size, 1.0), 0, 1e-9);
    EXPECT_LE(shrunk.width, 400 - 4 * 8);
}

// Cairo hands over the PDF in pieces, so each is appended. The length is passed on because the
// data may hold zero bytes.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

/// Pages of the given sizes, each with the word "SLATE" set at (50, 30) from the top left.
std::string makePdf(const std::vector<std::pair<double, double>>& sizes) {
    std::string out;
    // The surface keeps the address of the string and writes to it until it is finished, so the
    // string must outlive it. At least one size is needed for the first page.
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendTo, &out, sizes[0].first, sizes[0].second);
    cairo_t* cr = cairo_create(surface);
    for (const auto& [w, h] : sizes) {
        // Cairo takes a new page size only before anything is drawn on that page, hence the call
        // at the top of the loop.
        cairo_pdf_surface_set_size(surface, w, h);
        cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_move_to(cr, 50, 30);
        cairo_show_text(cr, "SLATE");
        cairo_show_page(cr);
    }
    // The context holds a reference to the surface, so both must go before the return: finishing
    // the surface writes the end of the PDF.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

// One page as poppler reads it back, with the size in points.
struct ReadPage {
    double width = 0;
    double height = 0;
    std::string text;
};

std::vector<ReadPage> readPdf(const std::string& pdf) {
    std::vector<ReadPage> pages;
    GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
    PopplerDocument* document = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
    // A PDF that does not open gives an empty list, which the caller's page count check catches.
    if (document != nullptr) {
        for (int i = 0; i < poppler_document_get_n_pages(document); ++i) {
            PopplerPage* page = poppler_document_get_page(document, i);
            ReadPage read;
            poppler_page_get_size(page, &read.width, &read.height);
            char* text = poppler_page_get_text(page);
            // Poppler hands over ownership of the text, so it is copied before being freed.
            read.text = text;
            g_free(text);
            g_object_unref(page);
            pages.push_back(std::move(read));
        }
        g_object_unref(document);
    }
    g_bytes_unref(bytes);
    return pages;
}

/// The top left corner of `word` on page `index`, y from the top of the page.
std::pair<double, double> placeOf(const std::string& pdf, int index, const char* word) {
    // Stays at -1, -1 when the word is not found, which no expected place comes near.
    std::pair<double, double> place{-1, -1};
    GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
    PopplerDocument* document = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
    PopplerPage* page = poppler_document_get_page(document, index);
    double width = 0;
    double height = 0;
    poppler_page_get_size(page, &width, &height);
    GList* matches = poppler_page_find_text(page, word);
    if (matches != nullptr) {
        // Found rectangles count y from the bottom edge.
        const auto* box = static_cast<PopplerRectangle*>(matches->data);
        // The box's upper edge is y2 counted from the bottom: on a page 842 high, y2 = 822 becomes
        // 20 from the top. The first match is the one used.
        place = {box->x1, height - box->y2};
    }
    g_list_free_full(
        matches, [](gpointer box) { poppler_rectangle_free(static_cast<PopplerRectangle*>(box)); });
    g_object_unref(page);
    g_object_unref(document);
    g_bytes_unref(bytes);
    return place;
}

// The three sizes cover an ordinary page, a small square and a page so low that the banner would
// take over half of it.
TEST(PrintFailMark, StampsEveryPdfPage) {
    const std::string source = makePdf({{595, 842}, {100, 100}, {200, 40}});
    const auto result = stamped(source, "PLAN FAILS THE CHECK");
    ASSERT_TRUE(result);
    const auto pages = readPdf(*result);
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<std::pair<double, double>> sizes{{595, 842}, {100, 100}, {200, 40}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NEAR(pages[i].width, sizes[i].first, 0.01) << i;
        EXPECT_NEAR(pages[i].height, sizes[i].second, 0.01) << i;
        // Both the mark and the page's own word must remain readable as text, not just as a
        // picture.
        EXPECT_NE(pages[i].text.find("PLAN FAILS THE CHECK"), std::string::npos) << i;
        EXPECT_NE(pages[i].text.find("SLATE"), std::string::npos) << i;
    }
    // A4: the banner from 11.9 down to 11.9 + 35.2; the content shrunk by 783/842 from 59 down.
    const auto mark = placeOf(*result, 0, "PLAN");
    EXPECT_GT(mark.second, 11.9);
    EXPECT_LT(mark.second, 11.9 + 35.2);
    const double s = 783.0 / 842;
    const auto slate = placeOf(*result, 0, "SLATE");
    // The word's baseline is at 30 and its font size 10, so its top is near 20 and lands at 59 +
    // 18.6 = 77.6. The tolerance of 4 allows for the font's real ascent.
    EXPECT_NEAR(slate.second, 59 + (30 - 10) * s, 4);
    // Centring adds 20.8 on the left, and 50 shrinks to 46.5, so the word starts near 67.3.
    EXPECT_NEAR(slate.first, 595 * (1 - s) * 0.5 + 50 * s, 2);
    // 200 x 40: the shrink stops at one half.
    EXPECT_NEAR(placeOf(*result, 2, "SLATE").first, 200 * 0.25 + 25, 2);
}

TEST(PrintFailMark, RefusesWhatIsNoPdf) {
    EXPECT_FALSE(stamped("", "X"));
    EXPECT_FALSE(stamped("not a pdf at all", "X"));
    // A valid header alone is not enough, as no document follows it.
    EXPECT_FALSE(stamped("%PDF-1.4\n% broken beyond repair\n", "X"));
    const std::string pdf = makePdf({{595, 842}});
    // The cut loses the cross-reference table and trailer, which stand at the end of a PDF.
    EXPECT_FALSE(stamped(pdf.substr(0, pdf.size() / 3), "X"));
}

} // namespace

} // namespace ostrakel_tests::print_fail_mark_test_cpp
