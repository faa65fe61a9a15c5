// Caves of the public map services around a point, asked off the main thread for the picker.
#pragma once

#include "trevanor/places/vizu_picker.hpp"

#include "ostrakel/places/place_http.hpp"

#include <QThreadPool>

namespace trevanor {

/// Runs the Overpass and Wikidata search in `pool`; the caves come back on the main thread as
/// sites with their distances, failures dropped. A picker gone meanwhile gets nothing.
VizuPicker::Fetch vizuPublicFetch(ostrakel::PlaceHttp http, ostrakel::PlaceServices services,
                                  QThreadPool& pool);

} // namespace trevanor
