// The scale bar of a map image: the length label that stands at a bar, whatever else the text says.
#include "ostrakel/cave/photo/vizu_photo_scale_bar.hpp"

#include "ostrakel/cave/photo/vizu_photo_ink.hpp"
#include "ostrakel/cave/photo/vizu_photo_labels.hpp"
#include "ostrakel/cave/photo/vizu_photo_sheet_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

namespace {

/// Labels looked at, and pixels filled over all of them, so that text full of numbers on a
/// large photo stays quick.
constexpr std::size_t maxCandidates = 16;
constexpr std::size_t fillBudget = 4'000'000;
struct Bar {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    double length() const { return std::hypot(x1 - x0, y1 - y0); }
};

class BarFinder {
public:
    explicit BarFinder(const Gray& image) : image_(image), ink_(inkBelow(image)) {}

    /// The longest stroke standing apart within `reach` of `at`, level or upright.
    std::optional<Bar> near(Px at, int reach) {
        std::optional<Bar> best;
        const int cx = static_cast<int>(std::lround(at.x));
        const int cy = static_cast<int>(std::lround(at.y));
        for (const bool upright : {false, true}) {
            for (int across = -reach; across <= reach; ++across) {
                run(upright, cx, cy, across, reach, best);
            }
        }
        if (best && !apart(*best)) {
            return std::nullopt;
        }
        return best;
    }

    bool exhausted() const { return filled_ >= fillBudget; }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < image_.w && y < image_.h; }
    bool inkAt(int x, int y) const { return inside(x, y) && image_.at(x, y) < ink_; }
    /// Ink within a pixel across the stroke, so that a slightly slanted bar stays one run.
    bool thickInk(bool upright, int along, int across) const {
        for (int d = -1; d <= 1; ++d) {
            if (upright ? inkAt(across + d, along) : inkAt(along, across + d)) {
                return true;
            }
        }
        return false;
    }

    void run(bool upright, int cx, int cy, int offset, int reach, std::optional<Bar>& best) const {
        const int across = (upright ? cx : cy) + offset;
        const int centre = upright ? cy : cx;
        const int from = centre - 3 * reach;
        const int to = centre + 3 * reach;
        int start = -1;
        for (int along = from; along <= to + 1; ++along) {
            const bool ink = along <= to && thickInk(upright, along, across);
            if (ink && start < 0) {
                start = along;
            } else if (!ink && start >= 0) {
                const int end = along - 1;
                const Bar bar =
                    upright ? Bar{across, start, across, end} : Bar{start, across, end, across};
                if (bar.length() >= std::max<double>(minRulerPx, reach / 2.0) &&
                    (!best || bar.length() > best->length())) {
                    best = bar;
                }
                start = -1;
            }
        }
    }

    /// The ink of the stroke reaches no farther than half its length beyond it: a bar with its
    /// ticks, never a leg of the drawing.
    bool apart(const Bar& bar) {
        const int margin = static_cast<int>(bar.length() / 2) + 2;
        const int left = std::min(bar.x0, bar.x1) - margin;
        const int right = std::max(bar.x0, bar.x1) + margin;
        const int top = std::min(bar.y0, bar.y1) - margin;
        const int bottom = std::max(bar.y0, bar.y1) + margin;
        const int bw = right - left + 1;
        std::vector<bool> seen(
            static_cast<std::size_t>(bw) * static_cast<std::size_t>(bottom - top + 1), false);
        std::vector<std::pair<int, int>> stack;
        constexpr std::array<std::pair<int, int>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        const auto push = [&](int x, int y) {
            if (!inkAt(x, y)) {
                return true;
            }
            if (x <= left || x >= right || y <= top || y >= bottom) {
                return false; // the ink runs on past the box
            }
            auto&& mark = seen[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(bw) +
                               static_cast<std::size_t>(x - left)];
            if (!mark) {
                mark = true;
                stack.emplace_back(x, y);
            }
            return true;
        };
        const int mx = (bar.x0 + bar.x1) / 2;
        const int my = (bar.y0 + bar.y1) / 2;
        // The middle of a thick run may lie a pixel off the row it was found on.
        for (int d = -1; d <= 1; ++d) {
            if (!push(bar.y0 == bar.y1 ? mx : mx + d, bar.y0 == bar.y1 ? my + d : my)) {
                return false;
            }
        }
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            if (++filled_ >= fillBudget) {
                return false;
            }
            for (const auto& [dx, dy] : steps) {
                if (!push(x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    }

    const Gray& image_;
    int ink_;
    std::size_t filled_ = 0;
};

/// The one number with a length unit of `text` (tick numbers beside it carry none), above 0
/// and up to the 400 m the text-only reading allows.
std::optional<double> unitLength(const std::string& text) {
    std::optional<double> length;
    for (const auto& reading : readings(text, 400)) {
        if (!reading.unit) {
            continue;
        }
        if (length || !(reading.value > 0)) {
            return std::nullopt;
        }
        length = reading.value;
    }
    return length;
}

} // namespace

ScaleBarRead scaleBar(std::span<const TextItem> items, const Gray& image) {
    bool anyLength = false;
    std::optional<double> best;
    std::size_t bestItem = 0;
    double bestGap = 0;
    Bar bestBar;
    if (image.wellFormed()) {
        BarFinder bars(image);
        const int reach = std::max(12, static_cast<int>(0.05 * std::max(image.w, image.h)));
        std::size_t looked = 0;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const auto& item = items[k];
            const auto length = unitLength(item.text);
            if (!length) {
                continue;
            }
            anyLength = true;
            if (looked++ >= maxCandidates || bars.exhausted()) {
                break;
            }
            const auto bar = bars.near(item.at, reach);
            if (!bar) {
                continue;
            }
            const double gap = std::hypot(item.at.x - (bar->x0 + bar->x1) / 2.0,
                                          item.at.y - (bar->y0 + bar->y1) / 2.0);
            if (!best || gap < bestGap) {
                best = length;
                bestItem = k;
                bestGap = gap;
                bestBar = *bar;
            }
        }
    }
    if (best) {
        return {.lengthM = best,
                .item = bestItem,
                .barFrom = Px{static_cast<double>(bestBar.x0), static_cast<double>(bestBar.y0)},
                .barTo = Px{static_cast<double>(bestBar.x1), static_cast<double>(bestBar.y1)}};
    }
    if (const auto alone = rulerFromItems(items)) {
        return {.lengthM = alone};
    }
    for (const auto& item : items) {
        anyLength = anyLength || unitLength(item.text).has_value();
    }
    return {.miss = anyLength ? ScaleMiss::noBar : ScaleMiss::noLength};
}

ScaleBarRead scaleBarOnSheet(std::span<const TextItem> items, const Gray& photo) {
    if (photo.wellFormed()) {
        if (const auto sheet = squareSheet(photo, std::max(photo.w, photo.h))) {
            std::vector<TextItem> moved(items.begin(), items.end());
            for (auto& item : moved) {
                item.at = sheet->fromPhoto(item.at);
            }
            auto read = scaleBar(moved, sheet->image);
            if (read.barFrom && read.barTo) {
                read.barFrom = sheet->toPhoto(*read.barFrom);
                read.barTo = sheet->toPhoto(*read.barTo);
                return read;
            }
        }
    }
    return scaleBar(items, photo);
}

} // namespace ostrakel::VizuPhotoPlan
