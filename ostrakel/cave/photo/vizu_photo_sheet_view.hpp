// The sheet of a map photo seen square on: the page redrawn upright from its four corners, and
// the mapping of its pixels back to the photo's.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <array>
#include <optional>

namespace ostrakel::VizuPhotoPlan {

/// A mapping of one plane's pixels onto another's (a homography), row by row with the last
/// entry 1.
struct PlaneMap {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    /// Where `p` lands; a point the mapping sends to infinity stays where it was.
    Px operator()(Px p) const;
};

/// The mapping that takes each of `from` onto the same corner of `to`; none when either four
/// lie three in a line.
std::optional<PlaneMap> planeMap(const std::array<Px, 4>& from, const std::array<Px, 4>& to);

/// The sheet redrawn upright: its top side the one nearest the photo's top, each side as long
/// as the longer of the photo's two views of it times `zoom`, within `maxSide` on either side.
struct SquareSheet {
    Gray image;
    PlaneMap toPhoto;   ///< a pixel of `image` to the photo's
    PlaneMap fromPhoto; ///< a pixel of the photo to `image`'s
};

/// None for a photo without a sheet on a darker ground (`pageQuad`), which is read as it is.
/// A sheet lying on a table fools text recognition, which takes the ground for a picture and
/// its letters for part of it; a sheet seen at an angle slants its scale bar.
std::optional<SquareSheet> squareSheet(const Gray& photo, int maxSide, double zoom = 1);

} // namespace ostrakel::VizuPhotoPlan
