// The cave wizard's colour pairs and the colour of each verdict level.
#pragma once

#include "ostrakel/caveplan/vizu_verdict_level.hpp"

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace trevanor {

/// A colour for the light and one for the dark appearance, each 0xRRGGBB, fully opaque.
struct VizuColour {
    std::uint32_t light;
    std::uint32_t dark;

    /// The pair's colour for the appearance `palette` draws in.
    QColor in(const QPalette& palette) const;
};

namespace VizuColours {
inline constexpr VizuColour red{0xB3261E, 0xF28B82};
inline constexpr VizuColour green{0x1B6E34, 0x81C995};
inline constexpr VizuColour yellow{0x6F4800, 0xFDD663};
inline constexpr VizuColour amber{0x6F4800, 0xFFCC80};
/// The warnings' orange.
inline constexpr VizuColour orange{0xC25E00, 0xFFB74D};
} // namespace VizuColours

namespace VizuLight {
/// The level's pair; `unknown` takes the palette's secondary text colour.
QColor color(ostrakel::VizuVerdict::Level level, const QPalette& palette);
/// The symbol of a level: ✓, !, ✕ or ?.
QString symbol(ostrakel::VizuVerdict::Level level);
} // namespace VizuLight

} // namespace trevanor
