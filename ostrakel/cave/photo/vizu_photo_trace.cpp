// Follows the dark drawn line of a cave map between two pixels of a gray image.
#include "ostrakel/cave/photo/vizu_photo_trace.hpp"

#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace ostrakel::VizuPhotoTrace {

namespace {

using VizuPhotoPlan::ktRoundInt;

/// A min-heap of packed keys: the distance's bits above, the window index below. Distances are
/// never negative, so the keys order as plain integers by distance, then by index.
class Heap {
public:
    bool empty() const { return keys_.empty(); }
    void push(float distance, std::uint32_t index) {
        // The bit patterns of non-negative floats rise with their values (1.0f is 0x3F800000, 2.0f
        // is 0x40000000), which is what lets the distance lead the integer comparison.
        keys_.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(distance)} << 32 | index);
        std::push_heap(keys_.begin(), keys_.end(), std::greater<>{});
    }
    // Must not be called on an empty heap. The comparison has to be the one `push` uses, as it
    // makes the smallest key the one moved to the back.
    std::pair<float, std::uint32_t> pop() {
        std::pop_heap(keys_.begin(), keys_.end(), std::greater<>{});
        const std::uint64_t key = keys_.back();
        keys_.pop_back();
        return {std::bit_cast<float>(static_cast<std::uint32_t>(key >> 32)),
                static_cast<std::uint32_t>(key & 0xFFFFFFFFu)};
    }

private:
    std::vector<std::uint64_t> keys_;
};

// The part of the image that is searched. Arrays over it are indexed row · w + col from its own
// corner; adding `left` and `top` leads back to image pixels.
struct Window {
    int left = 0;
    int top = 0;
    int w = 0;
    int h = 0;
};

// The lower median: for the grays 10, 20, 30, 40 half the pixels are reached at 20, which is
// returned.
int medianGray(const Gray& image, const Window& win) {
    std::array<std::int64_t, 256> bins{};
    for (int row = 0; row < win.h; ++row) {
        for (int col = 0; col < win.w; ++col) {
            ++bins[static_cast<std::size_t>(image.at(win.left + col, win.top + row))];
        }
    }
    const std::int64_t total = std::int64_t{win.w} * win.h;
    std::int64_t below = 0;
    for (int g = 0; g < 256; ++g) {
        below += bins[static_cast<std::size_t>(g)];
        if (2 * below >= total) {
            return g;
        }
    }
    return 255;
}

} // namespace

// A cheapest-path search (Dijkstra) in which dark pixels cost little. The path found is then
// judged by its length and darkness, and only an accepted one is simplified. Both ends must round
// to pixels inside the image.
std::optional<std::vector<Px>> trace(const Gray& image, Px from, Px to) {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y) || !image.wellFormed()) {
        return std::nullopt;
    }
    const int xs = ktRoundInt(from.x);
    const int ys = ktRoundInt(from.y);
    const int xg = ktRoundInt(to.x);
    const int yg = ktRoundInt(to.y);
    if (xs < 0 || xs >= image.w || xg < 0 || xg >= image.w || ys < 0 || ys >= image.h || yg < 0 ||
        yg >= image.h) {
        return std::nullopt;
    }
    const double straight = std::hypot(xg - xs, yg - ys);
    // Turns away ends on the same pixel or on neighbours, diagonal ones included (1.41 apart). The
    // search relies on start and goal being different.
    if (straight < 2) {
        return std::nullopt;
    }
    // Inside the image, so D / 2 is far below the integer range.
    const int margin = std::max(20, static_cast<int>(straight / 2));
    // The margin limits how far the path may swing out beyond its ends: 50 pixels for ends 100
    // apart, 20 for ends 10 apart.
    Window win;
    win.left = std::max(0, std::min(xs, xg) - margin);
    const int right = std::min(std::max(xs, xg) + margin, image.w - 1);
    win.top = std::max(0, std::min(ys, yg) - margin);
    const int bottom = std::min(std::max(ys, yg) + margin, image.h - 1);
    win.w = right - win.left + 1;
    win.h = bottom - win.top + 1;
    const std::int64_t size = std::int64_t{win.w} * win.h;
    // Tested before the arrays with one entry per window pixel are allocated.
    if (size > std::int64_t{8} * maxNodes) {
        return std::nullopt;
    }
    const auto count = static_cast<std::size_t>(size);

    const int median = medianGray(image, win);
    std::vector<float> cost(count);
    // At least 1, since a window whose median is black would otherwise divide by zero.
    const float span = static_cast<float>(std::max(median, 1));
    for (int row = 0; row < win.h; ++row) {
        for (int col = 0; col < win.w; ++col) {
            // Costs run from 1 for black to 25 for the median gray and anything lighter. With
            // median 200, gray 100 gives r = 0.5 and cost 7. As no cost falls below 1, every step
            // lengthens the path, which the search needs.
            const int darkness = std::max(0, median - image.at(win.left + col, win.top + row));
            const float r = 1.0f - static_cast<float>(darkness) / span;
            cost[static_cast<std::size_t>(row) * static_cast<std::size_t>(win.w) +
                 static_cast<std::size_t>(col)] = 1.0f + 24.0f * r * r;
        }
    }

    const auto indexOf = [&win](int col, int row) {
        return static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(win.w) +
               static_cast<std::uint32_t>(col);
    };
    const std::uint32_t start = indexOf(xs - win.left, ys - win.top);
    const std::uint32_t goal = indexOf(xg - win.left, yg - win.top);
    std::vector<float> best(count, std::numeric_limits<float>::max());
    // -1 marks a pixel not reached. The start keeps it too, because its distance of 0 cannot be
    // improved.
    std::vector<std::int32_t> prev(count, -1);
    // The four straight steps must stay ahead of the four diagonal ones: the test `k < 4` tells
    // them apart.
    constexpr std::array<std::array<int, 2>, 8> steps{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    // A step costs the mean of its two pixels' costs times its length, 1 or the square root of 2;
    // the halving is folded into these factors.
    constexpr float halfStraight = 0.5f;
    constexpr float halfDiagonal = 0.70710677f;

    const CancellationToken cancel = CancellationToken::current();
    Heap heap;
    best[start] = 0;
    heap.push(0, start);
    // Every pixel is settled once and improved at most eight times, so the loop ends after at
    // most nine pops per pixel.
    std::uint64_t pops = 0;
    while (!heap.empty()) {
        // Cancellation is looked at once in 16384 pops, which keeps the check cheap inside the
        // loop.
        if ((++pops & 0x3FFFu) == 0) {
            cancel.throwIfCancelled();
        }
        const auto [distance, at] = heap.pop();
        // An improved pixel is pushed again and its older entry stays in the heap. That entry
        // carries a larger distance and is dropped here.
        if (distance > best[at]) {
            continue;
        }
        // No later entry can be shorter once the goal is popped, so its distance is final and the
        // rest of the window need not be searched.
        if (at == goal) {
            break;
        }
        const int col = static_cast<int>(at % static_cast<std::uint32_t>(win.w));
        const int row = static_cast<int>(at / static_cast<std::uint32_t>(win.w));
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const int nc = col + steps[k][0];
            const int nr = row + steps[k][1];
            if (nc < 0 || nc >= win.w || nr < 0 || nr >= win.h) {
                continue;
            }
            const std::uint32_t next = indexOf(nc, nr);
            const float step = (cost[at] + cost[next]) * (k < 4 ? halfStraight : halfDiagonal);
            const float candidate = distance + step;
            if (candidate < best[next]) {
                best[next] = candidate;
                prev[next] = static_cast<std::int32_t>(at);
                heap.push(candidate, next);
            }
        }
    }
    if (prev[goal] < 0) {
        return std::nullopt;
    }

    std::vector<Px> path;
    // Walks the predecessors from goal to start, hence the reversal afterwards. The 64-bit index
    // has room for the -1 that ends the walk, and the size test bounds it.
    for (std::int64_t at = goal; at >= 0 && path.size() <= count;
         at = at == start ? -1 : prev[static_cast<std::size_t>(at)]) {
        const auto index = static_cast<std::uint32_t>(at);
        path.push_back(Px{static_cast<double>(win.left + static_cast<int>(index % win.w)),
                          static_cast<double>(win.top + static_cast<int>(index / win.w))});
    }
    std::reverse(path.begin(), path.end());

    // Length and darkness are measured on the full pixel path: once simplified, it would no longer
    // hold the pixels whose dark share is counted.
    double length = 0;
    int dark = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        }
        const int gray = image.at(static_cast<int>(path[i].x), static_cast<int>(path[i].y));
        if (median - gray >= minContrast) {
            ++dark;
        }
    }
    if (length > maxDetour * straight) {
        return std::nullopt;
    }
    if (static_cast<double>(dark) / static_cast<double>(path.size()) < minDarkShare) {
        return std::nullopt;
    }
    // After the bends close up, a point left a pixel off the chord by the pen's edge goes too.
    const auto merged = mergeBends(simplify(path, tolerancePx));
    return simplify(merged, 1.5 * tolerancePx);
}

Route traceRoute(const Gray& image, std::span<const Px> points) {
    Route out;
    if (points.empty()) {
        return out;
    }
    out.route.push_back(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (auto path = trace(image, points[i - 1], points[i])) {
            // The path's first point is the end of the leg before, already in the route. Skipping
            // it is sound because an accepted path has at least two points: neither `simplify` nor
            // `mergeBends` removes an end.
            out.route.insert(out.route.end(), path->begin() + 1, path->end());
        } else {
            // A leg is named by the index of its end point and bridged by a straight line, so the
            // next leg still joins on.
            out.failed.push_back(static_cast<int>(i));
            out.route.push_back(points[i]);
        }
    }
    return out;
}

// Douglas-Peucker with a stack of ranges in place of recursion, so a long path cannot exhaust the
// call stack. The result holds input points in their order.
std::vector<Px> simplify(std::span<const Px> points, double tolerance) {
    const std::size_t n = points.size();
    if (n <= 2) {
        return {points.begin(), points.end()};
    }
    std::vector<bool> kept(n, false);
    kept.front() = true;
    kept.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, n - 1}};
    // Each range splits at a point not yet kept, so at most n ranges are ever pushed.
    while (!ranges.empty()) {
        const auto [s, e] = ranges.back();
        ranges.pop_back();
        if (e - s < 2) {
            continue;
        }
        const Px& a = points[s];
        const double dx = points[e].x - a.x;
        const double dy = points[e].y - a.y;
        const double chord = std::hypot(dx, dy);
        double farthest = -1;
        std::size_t k = s;
        for (std::size_t i = s + 1; i < e; ++i) {
            const Px& p = points[i];
            // Distance to the line through the range's ends. When those coincide, as on a closed
            // loop, there is no line to divide by, and the distance to that point serves instead.
            const double distance = chord < 1e-9
                                        ? std::hypot(p.x - a.x, p.y - a.y)
                                        : std::abs((a.y - p.y) * dx - (a.x - p.x) * dy) / chord;
            if (distance > farthest) {
                farthest = distance;
                k = i;
            }
        }
        // A point exactly at the tolerance goes: for (0,0), (5,1), (10,0) the middle one lies 1
        // off the chord and is dropped at tolerance 1, kept at 0.5.
        if (farthest > tolerance) {
            kept[k] = true;
            ranges.emplace_back(s, k);
            ranges.emplace_back(k, e);
        }
    }
    std::vector<Px> out;
    for (std::size_t i = 0; i < n; ++i) {
        if (kept[i]) {
            out.push_back(points[i]);
        }
    }
    return out;
}

// Replaces a run of short segments between two long ones by a single corner. (0,0), (100,0),
// (104,2), (106,6), (106,100) becomes (0,0), (106,0), (106,100): the run of 8.9 is under half of
// both 100 and 94, and all its turns go one way.
std::vector<Px> mergeBends(std::vector<Px> points) {
    const auto length = [](Px a, Px b) { return std::hypot(b.x - a.x, b.y - a.y); };
    const auto cross = [](Px a, Px b, Px c) {
        return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    };
    constexpr double maxTurn = 160 * 0.017453292519943295;
    // Each merge removes at least one point, so the loop ends.
    for (std::size_t i = 1; i + 2 < points.size();) {
        const Px a = points[i - 1];
        const Px b = points[i];
        const double before = length(a, b);
        // The longest run of inner points b = points[i] .. points[j] that is a bend.
        std::size_t last = 0;
        double run = 0;
        double sign = 0;
        for (std::size_t j = i + 1; j + 1 < points.size(); ++j) {
            run += length(points[j - 1], points[j]);
            // The run only grows with j, so once it reaches half the segment before it no longer
            // bend can qualify.
            if (!(run < 0.5 * before)) {
                break;
            }
            // j is at least 2: the turn at points[j - 1] must go the bend's way.
            const double turn = cross(points[j - 2], points[j - 1], points[j]);
            // `sign` stays 0 until the first real turn, so a straight continuation neither sets a
            // direction nor ends the run.
            if (sign * turn < 0) {
                break;
            }
            if (sign == 0) {
                sign = turn;
            }
            const Px c = points[j];
            const Px d = points[j + 1];
            const double ending = cross(points[j - 1], c, d);
            const double total =
                std::abs(std::atan2((b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x),
                                    (b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y)));
            // The run must also be short against the segment after it, and the turn into that
            // segment must go the same way. A failure here does not end the search, as a longer
            // run may still fit.
            if (run < 0.5 * length(c, d) && sign * ending > 0 && total <= maxTurn) {
                last = j;
            }
        }
        // 0 can stand for "no bend" because j starts at 2 or more.
        if (last == 0) {
            ++i;
            continue;
        }
        const Px c = points[last];
        const Px d = points[last + 1];
        // Where the lines of the segments beside the bend meet; the bend's middle when they are
        // near parallel or meet far from it.
        const double ux = b.x - a.x;
        const double uy = b.y - a.y;
        const double vx = d.x - c.x;
        const double vy = d.y - c.y;
        const double det = ux * vy - uy * vx;
        Px corner{(b.x + c.x) / 2, (b.y + c.y) / 2};
        if (std::abs(det) > 1e-9) {
            // `t` is the meeting point's place along a to b, 1 being b itself. In the example
            // above it is 1.06, which gives (106,0), 4.2 from the bend's middle and so near enough
            // to be taken.
            const double t = ((c.x - a.x) * vy - (c.y - a.y) * vx) / det;
            const Px meet{a.x + t * ux, a.y + t * uy};
            if (length(meet, corner) <= 2 * run + tolerancePx) {
                corner = meet;
            }
        }
        points[i] = Px{std::round(corner.x), std::round(corner.y)};
        // The corner has taken the place of points[i]; the rest of the bend, up to and including
        // points[last], goes.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     points.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        // The segment ending at the new corner has changed length, so the point before it may now
        // begin a bend and is tried again.
        i = std::max<std::size_t>(1, i - 1);
    }
    return points;
}

} // namespace ostrakel::VizuPhotoTrace
