// Where the place search boxes run their work: pauses and answers on the main thread, lookups
// in a pool of their own.
#pragma once

#include "ostrakel/places/place_search_model.hpp"

#include <QThreadPool>

namespace trevanor {

/// One for the whole application, created on first use from the main thread; it outlives every
/// box and every lookup.
ostrakel::PlaceSearchModel::Runner& placeRunner();
/// The threads of the place lookups; never destroyed either.
QThreadPool& placePool();

} // namespace trevanor
