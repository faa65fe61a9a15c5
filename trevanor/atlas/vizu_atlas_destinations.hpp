// The plan and scheme screens the atlas sheet pushes for its destinations.
#pragma once

#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

class QWidget;

namespace trevanor {

/// The plan screen for a plan destination, the scheme screen for a scheme destination;
/// nothing for a record, or for a plan or scheme the model's catalogue does not hold.
QWidget* vizuAtlasPlanOrSchemeScreen(const VizuAtlasRoute& route, VizuAtlasModel& model,
                                     const VizuAtlasScreenValues& values, QWidget* parent);

} // namespace trevanor
