// The mark on everything that leaves the program from a cave plan that fails: the decision,
// the share text and the drawing banner.
#include "ostrakel/cave/timeline/print_fail_mark.hpp"

#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::PrintFailMark {

namespace {

/// Two decimals, halves upwards.
double twoDecimals(double value) {
    return std::floor(value * 100 + 0.5) / 100;
}

} // namespace

std::string text() {
    return PlatformWording::text("PRINT_FAIL_MARK");
}

bool fails(const Outcome& outcome) {
    if (outcome.hasError) {
        return true;
    }
    if (!outcome.trackGas) {
        return false;
    }
    switch (*outcome.trackGas) {
    case TrackGas::outOfGas:
    case TrackGas::belowReserve:
        return true;
    case TrackGas::notApplicable:
    case TrackGas::ok:
        break;
    }
    return outcome.shownLevel && outcome.shownLevel() == VerdictLevel::red;
}

std::string shareText(std::string_view text_, bool failing) {
    const std::string mark = text();
    if (!failing || text_.starts_with(mark)) {
        return std::string(text_);
    }
    return mark + "\n" + std::string(text_);
}

VizuDraw::Drawing stampedDrawing(VizuDraw::Drawing drawing, std::string_view mark) {
    const double w = drawing.width;
    const double h = drawing.height;
    const auto characters = static_cast<double>(graphemeCount(mark));
    const double q = (w - 8) / (0.65 * characters);
    // Also when q is not a number (an empty mark on a narrow drawing).
    const double font = q >= 1 ? std::min(q, 5.0) : 1.0;
    const double band = std::min(2 * font + 6, h / 3);
    if (!drawing.items.empty()) {
        const double s = (h - band) / h;
        const double shift = (1 - s) * w * 0.5;
        for (auto& item : drawing.items) {
            auto& pts = item.pts;
            const bool box =
                item.kind == VizuDraw::Kind::circle || item.kind == VizuDraw::Kind::rect;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                if (box) {
                    pts[i] = pts[i] * s + (i == 0 ? shift : i == 1 ? band : 0.0);
                } else {
                    pts[i] = pts[i] * s + (i % 2 == 0 ? shift : band);
                }
            }
            item.size *= s;
        }
    }
    drawing.items.push_back({VizuDraw::Kind::rect,
                             {2, 2, w - 4, band - 4},
                             VizuDraw::Style::danger,
                             0.5,
                             "",
                             false,
                             VizuDraw::Anchor::start,
                             false});
    drawing.items.push_back({VizuDraw::Kind::text,
                             {twoDecimals(w * 0.5), twoDecimals(font + 3)},
                             VizuDraw::Style::danger,
                             twoDecimals(font),
                             std::string(mark),
                             true,
                             VizuDraw::Anchor::middle,
                             false});
    return drawing;
}

std::vector<VizuDraw::Drawing> drawings(std::vector<VizuDraw::Drawing> list, bool failing) {
    if (!failing) {
        return list;
    }
    const std::string mark = text();
    for (auto& drawing : list) {
        drawing = stampedDrawing(std::move(drawing), mark);
    }
    return list;
}

} // namespace ostrakel::PrintFailMark
