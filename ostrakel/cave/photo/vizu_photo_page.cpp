// The sheet of paper in a map photo: its four corners where it lies on a darker ground, and
// whether the photo was taken at a strong angle to it.
#include "ostrakel/cave/photo/vizu_photo_page.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

namespace {

/// The outline is found on a copy at most this long on its longer side: enough for corners
/// within a percent, at a cost that does not grow with the photo.
constexpr int sampleSide = 256;
/// Paper and ground must differ by this much in mean gray to tell them apart.
constexpr double sheetMinContrast = 40;
/// The sheet covers at least this share of the photo, and leaves some ground around it.
constexpr double minShare = 0.12;
constexpr double maxShare = 0.97;
/// Hull corners beyond this are no sheet's outline (and would make the corner search slow).
constexpr std::size_t maxHull = 400;
/// The four corners hold at least this share of the outline's area: the region is four-sided.
constexpr double minFill = 0.9;
constexpr double maxSideDiff = 0.15;
constexpr double maxCornerDeg = 12;

struct Small {
    int w = 0;
    int h = 0;
    double scale = 1; ///< image pixels per sample pixel
    std::vector<std::uint8_t> px;
};

Small sampled(const Gray& image) {
    Small out;
    const int step = std::max(1, (std::max(image.w, image.h) + sampleSide - 1) / sampleSide);
    out.w = std::max(1, image.w / step);
    out.h = std::max(1, image.h / step);
    out.scale = step;
    out.px.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            int sum = 0;
            int n = 0;
            for (int dy = 0; dy < step && y * step + dy < image.h; ++dy) {
                for (int dx = 0; dx < step && x * step + dx < image.w; ++dx) {
                    sum += image.at(x * step + dx, y * step + dy);
                    ++n;
                }
            }
            out.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.w) +
                   static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(sum / std::max(1, n));
        }
    }
    return out;
}

/// The gray that best splits the picture in two (Otsu), when the halves differ clearly.
std::optional<int> split(const Small& s) {
    std::array<double, 256> histogram{};
    for (const std::uint8_t g : s.px) {
        histogram[g] += 1;
    }
    const double total = static_cast<double>(s.px.size());
    double sumAll = 0;
    for (int g = 0; g < 256; ++g) {
        sumAll += g * histogram[static_cast<std::size_t>(g)];
    }
    double below = 0;
    double sumBelow = 0;
    double best = -1;
    int at = -1;
    double gap = 0;
    for (int g = 0; g < 255; ++g) {
        below += histogram[static_cast<std::size_t>(g)];
        sumBelow += g * histogram[static_cast<std::size_t>(g)];
        const double above = total - below;
        if (below == 0 || above == 0) {
            continue;
        }
        const double m0 = sumBelow / below;
        const double m1 = (sumAll - sumBelow) / above;
        const double between = below * above * (m1 - m0) * (m1 - m0);
        if (between > best) {
            best = between;
            at = g;
            gap = m1 - m0;
        }
    }
    if (at < 0 || gap < sheetMinContrast) {
        return std::nullopt;
    }
    return at;
}

double cross(const Px& o, const Px& a, const Px& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// The convex hull, counter-clockwise in image axes, without collinear points.
std::vector<Px> hull(std::vector<Px> points) {
    std::sort(points.begin(), points.end(),
              [](const Px& a, const Px& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) {
        return points;
    }
    std::vector<Px> out(points.size() * 2);
    std::size_t k = 0;
    for (const auto& p : points) {
        while (k >= 2 && cross(out[k - 2], out[k - 1], p) <= 0) {
            --k;
        }
        out[k++] = p;
    }
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        const Px& p = points[i - 1];
        while (k >= t && cross(out[k - 2], out[k - 1], p) <= 0) {
            --k;
        }
        out[k++] = p;
    }
    out.resize(k - 1);
    return out;
}

double area(const std::vector<Px>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Px& a = polygon[i];
        const Px& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

/// The largest quadrilateral on the hull's corners: for each diagonal, the corner farthest
/// from it on either side.
std::optional<std::array<std::size_t, 4>> largestQuad(const std::vector<Px>& h) {
    const std::size_t n = h.size();
    if (n < 4) {
        return std::nullopt;
    }
    double best = -1;
    std::array<std::size_t, 4> at{};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = i + 2; k < n; ++k) {
            double left = -1;
            std::size_t j = i + 1;
            for (std::size_t m = i + 1; m < k; ++m) {
                const double a = std::abs(cross(h[i], h[k], h[m]));
                if (a > left) {
                    left = a;
                    j = m;
                }
            }
            double right = -1;
            std::size_t l = (k + 1) % n;
            for (std::size_t m = (k + 1) % n; m != i; m = (m + 1) % n) {
                const double a = std::abs(cross(h[i], h[k], h[m]));
                if (a > right) {
                    right = a;
                    l = m;
                }
            }
            if (left > 0 && right > 0 && left + right > best) {
                best = left + right;
                at = {i, j, k, l};
            }
        }
    }
    if (best <= 0) {
        return std::nullopt;
    }
    return at;
}

} // namespace

std::optional<PageQuad> pageQuad(const Gray& image) {
    if (!image.wellFormed() || image.w < 8 || image.h < 8) {
        return std::nullopt;
    }
    const Small s = sampled(image);
    const auto threshold = split(s);
    if (!threshold) {
        return std::nullopt;
    }
    const auto index = [&s](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w) +
               static_cast<std::size_t>(x);
    };
    // The largest bright region joined side by side; ink on the sheet leaves holes in it that
    // the outline ignores.
    std::vector<int> region(s.px.size(), -1);
    std::vector<std::size_t> queue;
    int bestRegion = -1;
    std::size_t bestSize = 0;
    int next = 0;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            if (s.px[index(x, y)] <= *threshold || region[index(x, y)] >= 0) {
                continue;
            }
            queue.assign(1, index(x, y));
            region[index(x, y)] = next;
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const int cx = static_cast<int>(queue[head] % static_cast<std::size_t>(s.w));
                const int cy = static_cast<int>(queue[head] / static_cast<std::size_t>(s.w));
                const int nx[] = {cx - 1, cx + 1, cx, cx};
                const int ny[] = {cy, cy, cy - 1, cy + 1};
                for (int d = 0; d < 4; ++d) {
                    if (nx[d] < 0 || ny[d] < 0 || nx[d] >= s.w || ny[d] >= s.h) {
                        continue;
                    }
                    const std::size_t o = index(nx[d], ny[d]);
                    if (region[o] < 0 && s.px[o] > *threshold) {
                        region[o] = next;
                        queue.push_back(o);
                    }
                }
            }
            if (queue.size() > bestSize) {
                bestSize = queue.size();
                bestRegion = next;
            }
            ++next;
        }
    }
    const double share = static_cast<double>(bestSize) / static_cast<double>(s.px.size());
    if (bestRegion < 0 || share < minShare || share > maxShare) {
        return std::nullopt;
    }
    // Each row's outermost pixels of the region, by their outer edges, outline it.
    std::vector<Px> edge;
    for (int y = 0; y < s.h; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < s.w; ++x) {
            if (region[index(x, y)] == bestRegion) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first >= 0) {
            edge.push_back({static_cast<double>(first), static_cast<double>(y)});
            edge.push_back({static_cast<double>(first), static_cast<double>(y + 1)});
            edge.push_back({static_cast<double>(last + 1), static_cast<double>(y)});
            edge.push_back({static_cast<double>(last + 1), static_cast<double>(y + 1)});
        }
    }
    const auto outline = hull(std::move(edge));
    if (outline.size() > maxHull) {
        return std::nullopt;
    }
    const auto corners = largestQuad(outline);
    if (!corners) {
        return std::nullopt;
    }
    PageQuad quad;
    std::vector<Px> shape;
    for (std::size_t i = 0; i < 4; ++i) {
        const Px& p = outline[(*corners)[i]];
        // A corner on the photo's edge may be the frame's, not the sheet's.
        if (p.x <= 1 || p.y <= 1 || p.x >= s.w - 1 || p.y >= s.h - 1) {
            return std::nullopt;
        }
        shape.push_back(p);
        quad.corners[i] = Px{p.x * s.scale, p.y * s.scale};
    }
    if (area(shape) < minFill * area(outline)) {
        return std::nullopt;
    }
    return quad;
}

Keystone keystone(const PageQuad& quad) {
    const auto& c = quad.corners;
    std::array<double, 4> side{};
    for (std::size_t i = 0; i < 4; ++i) {
        side[i] = std::hypot(c[(i + 1) % 4].x - c[i].x, c[(i + 1) % 4].y - c[i].y);
    }
    const auto ratio = [](double a, double b) {
        const double longer = std::max(a, b);
        return longer > 0 ? std::min(a, b) / longer : 1.0;
    };
    Keystone out;
    out.sideRatio = std::min(ratio(side[0], side[2]), ratio(side[1], side[3]));
    for (std::size_t i = 0; i < 4; ++i) {
        const Px& before = c[(i + 3) % 4];
        const Px& at = c[i];
        const Px& after = c[(i + 1) % 4];
        const double ax = before.x - at.x;
        const double ay = before.y - at.y;
        const double bx = after.x - at.x;
        const double by = after.y - at.y;
        const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
        if (lengths <= 0) {
            continue;
        }
        const double cosine = std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0);
        const double deg = std::acos(cosine) * 180 / std::numbers::pi;
        out.cornerDeg = std::max(out.cornerDeg, std::abs(deg - 90));
    }
    return out;
}

bool looksAngled(const Gray& image) {
    const auto quad = pageQuad(image);
    if (!quad) {
        return false;
    }
    const Keystone k = keystone(*quad);
    return k.sideRatio < 1 - maxSideDiff || k.cornerDeg > maxCornerDeg;
}

} // namespace ostrakel::VizuPhotoPlan
