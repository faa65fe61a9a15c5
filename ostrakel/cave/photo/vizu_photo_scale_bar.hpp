// The scale bar of a map image: the length label that stands at a bar, whatever else the text says.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <optional>
#include <span>

namespace ostrakel::VizuPhotoPlan {

/// Why no scale was found in the recognised text.
enum class ScaleMiss {
    noLength, ///< no number with a length unit anywhere
    noBar,    ///< lengths with units, none beside a bar and no one length alone
};

struct ScaleBarRead {
    std::optional<double> lengthM{};
    std::optional<ScaleMiss> miss{}; ///< set exactly when there is no length
    /// The text item read at a bar: the scale's label, never a depth label.
    std::optional<std::size_t> item{};
    /// The ends of that bar, the pixels its length spans; none when the length is the text's.
    std::optional<Px> barFrom{};
    std::optional<Px> barTo{};
};

/// The length of the map's scale bar. A bar is a straight dark stroke, level or upright, that
/// stands apart from the drawing (its ink joins no larger figure); the label is the text item
/// nearest a bar, within reach, whose one number carries a length unit. Depth labels such as
/// "12m" beside the drawn line are never bars' labels, because the line joins the drawing.
/// Without such a pair, the one length with a unit the text names, as `rulerFromItems` reads
/// it. An image that does not hold its sizes is read as text alone.
ScaleBarRead scaleBar(std::span<const TextItem> items, const Gray& image);

/// `scaleBar` for a photo, items and ends in its pixels. A sheet lying on a darker ground is
/// searched as seen square on (`squareSheet`), where a bar photographed at an angle lies level
/// again; the photo as it is when that finds no bar.
ScaleBarRead scaleBarOnSheet(std::span<const TextItem> items, const Gray& photo);

} // namespace ostrakel::VizuPhotoPlan
