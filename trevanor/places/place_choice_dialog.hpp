// The question asked before a place from a public map becomes one of the diver's sites.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace trevanor {

/// Offers the matching atlas record (when there is one and `useAtlas` is set), keeping the
/// place, or cancelling; the answer goes to `save` or `useAtlas`, cancelling calls nothing.
void openPlaceChoice(QWidget* parent, const ostrakel::DiveSite& site,
                     const std::optional<ostrakel::VizuAtlasRecord>& match,
                     std::function<void(const ostrakel::DiveSite&)> save,
                     std::function<void(const std::string&)> useAtlas);

} // namespace trevanor
