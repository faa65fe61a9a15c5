// What the application hands the atlas screens for opening map sheets.
#pragma once

#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include <filesystem>

namespace trevanor {

/// The map-sheet repository over "atlas-maps" in `dataFolder` (made when missing), with the
/// map web client and the plan files of the resources; "Use page" hands pages to `wizard`.
VizuAtlasMapHost vizuAtlasMapHost(const std::filesystem::path& dataFolder,
                                  VizuPhotoPlanWizardMaker wizard = {});

} // namespace trevanor
