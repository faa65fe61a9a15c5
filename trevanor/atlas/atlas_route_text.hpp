// Texts of the atlas route builder's keyed table as Qt strings.
#pragma once

#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"

namespace trevanor {

/// The route builder's text `name` in the interface language.
inline QString routeText(const char* name) {
    return q(ostrakel::VizuAtlasRoutes::text(name));
}

} // namespace trevanor
