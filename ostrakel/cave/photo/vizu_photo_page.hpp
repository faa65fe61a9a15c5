// The sheet of paper in a map photo: its four corners where it lies on a darker ground, and
// whether the photo was taken at a strong angle to it.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <array>
#include <optional>

namespace ostrakel::VizuPhotoPlan {

/// The corners of the sheet in image pixels, in order around it.
struct PageQuad {
    std::array<Px, 4> corners{};
    bool operator==(const PageQuad&) const = default;
};

/// The sheet as the largest bright region on a clearly darker ground, when its outline is a
/// four-cornered shape lying wholly inside the photo. None for a photo the sheet fills or
/// leaves by an edge, a photo without such a region, or one that does not hold its sizes.
std::optional<PageQuad> pageQuad(const Gray& image);

/// How far the sheet's outline is from a rectangle seen square on.
struct Keystone {
    /// The shorter of each pair of opposite sides over the longer; 1 for a rectangle.
    double sideRatio = 1;
    /// The largest departure of a corner from a right angle, in degrees.
    double cornerDeg = 0;
};
Keystone keystone(const PageQuad& quad);

/// Whether the photo looks taken at a strong angle: its sheet's opposite sides differ by more
/// than 15 %, or a corner is more than 12° off square. A sheet merely turned is not angled.
bool looksAngled(const Gray& image);

} // namespace ostrakel::VizuPhotoPlan
