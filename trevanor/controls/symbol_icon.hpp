// Icons by freedesktop name, drawn from a symbol glyph where the desktop has no icon theme.
#pragma once

#include <QIcon>

#include <string_view>

namespace trevanor {

/// The theme's icon of `name`, else the name's symbol drawn in the palette's accent colour.
QIcon symbolIcon(std::string_view name);

} // namespace trevanor
