// The cave wizard's colour pairs and the colour of each verdict level.
#include "trevanor/controls/vizu_colours.hpp"

#include "trevanor/controls/severity_line.hpp"

namespace trevanor {

namespace {

// Turns a pair of packed 0xRRGGBB numbers and a palette into one colour, and a verdict level into
// a colour and a text symbol. The level lookup picks a pair; the pair unpacks both its numbers
// with the helper here and leaves the choice between them to SeverityStyle::dynamic.
QColor rgb(std::uint32_t value) {
    // The mask drops whatever the top byte holds and the OR sets alpha to 255: 0x1B6E34 becomes
    // 0xFF1B6E34.
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000U | (value & 0xFFFFFFU)));
}

} // namespace

QColor VizuColour::in(const QPalette& palette) const {
    return SeverityStyle::dynamic(rgb(light), rgb(dark), palette);
}

QColor VizuLight::color(ostrakel::VizuVerdict::Level level, const QPalette& palette) {
    using L = ostrakel::VizuVerdict::Level;
    switch (level) {
    case L::green:
        return VizuColours::green.in(palette);
    case L::yellow:
        return VizuColours::yellow.in(palette);
    case L::red:
        return VizuColours::red.in(palette);
    case L::unknown:
        return palette.color(QPalette::PlaceholderText);
    }
    return palette.color(QPalette::PlaceholderText);
}

QString VizuLight::symbol(ostrakel::VizuVerdict::Level level) {
    using L = ostrakel::VizuVerdict::Level;
    switch (level) {
    case L::green:
        return QStringLiteral("\u2713");
    case L::yellow:
        return QStringLiteral("!");
    case L::red:
        return QStringLiteral("\u2715");
    case L::unknown:
        return QStringLiteral("?");
    }
    return QStringLiteral("?");
}

} // namespace trevanor
