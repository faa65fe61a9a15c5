// The sheet of a map photo seen square on: the page redrawn upright from its four corners, and
// the mapping of its pixels back to the photo's.
#include "ostrakel/cave/photo/vizu_photo_sheet_view.hpp"

#include "ostrakel/cave/photo/vizu_photo_page.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ostrakel::VizuPhotoPlan {

namespace {

/// The corners are found on a reduced copy of the photo and lie on the sheet's outer edge: drawn
/// in by this share of the way to the middle, the redrawn sheet leaves the ground out.
constexpr double cornerInset = 0.015;

/// Solves `a · x = b` for 8 unknowns by elimination with the largest pivot; false when singular.
bool eliminate(std::array<std::array<double, 9>, 8>& a) {
    // Each pivot clears its column in the rows above it as well as below, so no back substitution
    // follows: at the end row i holds its diagonal entry and the right-hand side in column 8,
    // where `planeMap` picks up the answer.
    for (std::size_t col = 0; col < 8; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < 8; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                pivot = row;
            }
        }
        // Written as a negated "greater" so that a NaN pivot counts as singular too.
        if (!(std::fabs(a[pivot][col]) > 1e-12)) {
            return false;
        }
        std::swap(a[col], a[pivot]);
        for (std::size_t row = 0; row < 8; ++row) {
            if (row == col) {
                continue;
            }
            // The factor is taken before the inner loop, whose first step overwrites a[row][col]
            // with zero. Columns left of `col` are already zero in the pivot row and can be
            // skipped.
            const double f = a[row][col] / a[col][col];
            for (std::size_t k = col; k < 9; ++k) {
                a[row][k] -= f * a[col][k];
            }
        }
    }
    for (std::size_t row = 0; row < 8; ++row) {
        a[row][8] /= a[row][row];
    }
    return true;
}

// Twice the signed area of the triangle o, a, b. With y down a positive value is a clockwise turn:
// (0,0), (1,0), (1,1) gives 1.
double turnAt(Px o, Px a, Px b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Leaves out one corner at a time and tests the other three for a triangle without area, which
// also catches two corners that coincide.
bool threeInALine(const std::array<Px, 4>& p) {
    for (std::size_t skip = 0; skip < 4; ++skip) {
        std::array<Px, 3> t{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            if (i != skip) {
                t[n++] = p[i];
            }
        }
        if (std::fabs(turnAt(t[0], t[1], t[2])) < 1e-6) {
            return true;
        }
    }
    return false;
}

double sideLength(Px a, Px b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// The corners clockwise on the photo (y down) from the one nearest its top left.
std::array<Px, 4> clockwiseFromTopLeft(std::array<Px, 4> c) {
    // The four turns add up to four times the signed area, so the sign gives the direction even
    // when one corner points inwards.
    double turn = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        turn += turnAt(c[i], c[(i + 1) % 4], c[(i + 2) % 4]);
    }
    if (turn < 0) {
        std::reverse(c.begin(), c.end());
    }
    // The smallest x + y counts as top left: (10,20) with 30 comes before (200,5) with 205. A tie
    // keeps the earlier corner.
    std::size_t first = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        if (c[i].x + c[i].y < c[first].x + c[first].y) {
            first = i;
        }
    }
    // Rotating keeps the clockwise order, so c[0] to c[1] is the top side and c[3] to c[2] the
    // bottom one, as `squareSheet` pairs them with its rectangle.
    std::rotate(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(first), c.end());
    return c;
}

} // namespace

Px PlaneMap::operator()(Px p) const {
    const double w = m[6] * p.x + m[7] * p.y + m[8];
    if (!(std::fabs(w) > 1e-12)) {
        return p;
    }
    return {(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
}

std::optional<PlaneMap> planeMap(const std::array<Px, 4>& from, const std::array<Px, 4>& to) {
    if (threeInALine(from) || threeInALine(to)) {
        return std::nullopt;
    }
    // With m[8] fixed at 1, u = (m0·x + m1·y + m2) / (m6·x + m7·y + 1). Multiplied out, this is
    // linear in the eight unknowns, and each corner gives one row for u and one for v.
    std::array<std::array<double, 9>, 8> a{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto [x, y] = from[i];
        const auto [u, v] = to[i];
        a[2 * i] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        a[2 * i + 1] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
    }
    if (!eliminate(a)) {
        return std::nullopt;
    }
    PlaneMap out;
    for (std::size_t k = 0; k < 8; ++k) {
        out.m[k] = a[k][8];
    }
    out.m[8] = 1;
    for (const double value : out.m) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<SquareSheet> squareSheet(const Gray& photo, int maxSide, double zoom) {
    const auto quad = pageQuad(photo);
    // A side limit below 8 would contradict the smallest sheet size used further down; the zoom
    // test also turns NaN away.
    if (!quad || maxSide < 8 || !(zoom > 0 && zoom <= 8)) {
        return std::nullopt;
    }
    auto c = clockwiseFromTopLeft(quad->corners);
    Px middle{};
    for (const Px& p : c) {
        middle.x += p.x / 4;
        middle.y += p.y / 4;
    }
    // A corner at x = 0 with the middle at x = 1000 moves to x = 15.
    for (Px& p : c) {
        p = {p.x + (middle.x - p.x) * cornerInset, p.y + (middle.y - p.y) * cornerInset};
    }
    double w = zoom * std::max(sideLength(c[0], c[1]), sideLength(c[3], c[2]));
    double h = zoom * std::max(sideLength(c[0], c[3]), sideLength(c[1], c[2]));
    // Both sides shrink by one factor and are never enlarged here: 4000 by 3000 with `maxSide`
    // 2000 becomes 2000 by 1500. Only the floor of 8 pixels can alter the proportions.
    const double shrink = std::min(1.0, maxSide / std::max(w, h));
    w = std::max(8.0, std::floor(w * shrink));
    h = std::max(8.0, std::floor(h * shrink));
    const std::array<Px, 4> rect{Px{0, 0}, Px{w, 0}, Px{w, h}, Px{0, h}};
    // The rectangle runs along pixel edges, from 0 to w and 0 to h, so a pixel's middle lies half
    // a pixel past its index.
    const auto toPhoto = planeMap(rect, c);
    const auto fromPhoto = planeMap(c, rect);
    if (!toPhoto || !fromPhoto) {
        return std::nullopt;
    }
    SquareSheet out{
        {clampedInt(w, 8, maxSide, 8), clampedInt(h, 8, maxSide, 8), {}}, *toPhoto, *fromPhoto};
    out.image.px.resize(static_cast<std::size_t>(out.image.w) *
                        static_cast<std::size_t>(out.image.h));
    // Each pixel's middle, looked up between the photo's four nearest pixels.
    for (int y = 0; y < out.image.h; ++y) {
        for (int x = 0; x < out.image.w; ++x) {
            const Px at = out.toPhoto({x + 0.5, y + 0.5});
            // Back from edge coordinates to indices: at.x = 10.75 gives fx = 10.25, hence three
            // quarters of column 10 and one quarter of column 11.
            const double fx = at.x - 0.5;
            const double fy = at.y - 0.5;
            const int x0 = clampedInt(std::floor(fx), 0, photo.w - 1, 0);
            const int y0 = clampedInt(std::floor(fy), 0, photo.h - 1, 0);
            const int x1 = std::min(x0 + 1, photo.w - 1);
            const int y1 = std::min(y0 + 1, photo.h - 1);
            // Clamping repeats the border pixel for points off the photo: fx = -0.3 gives x0 = 0
            // and weight 0. A NaN would pass through the clamp, hence the test before it.
            const double ax = std::isfinite(fx) ? std::clamp(fx - x0, 0.0, 1.0) : 0.0;
            const double ay = std::isfinite(fy) ? std::clamp(fy - y0, 0.0, 1.0) : 0.0;
            const double top = photo.at(x0, y0) * (1 - ax) + photo.at(x1, y0) * ax;
            const double bottom = photo.at(x0, y1) * (1 - ax) + photo.at(x1, y1) * ax;
            out.image.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.image.w) +
                         static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(
                    clampedInt(std::round(top * (1 - ay) + bottom * ay), 0, 255, 255));
        }
    }
    return out;
}

} // namespace ostrakel::VizuPhotoPlan
