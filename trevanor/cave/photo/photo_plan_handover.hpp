// The photo-to-plan wizard as the atlas's map-sheet page hands a page to it.
#pragma once

#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

namespace trevanor {

class Store;

/// Opens the wizard over the page as its picture, with the sheet as its source; the wizard's
/// own close (Cancel or a created plan) runs the page view's close handler.
VizuPhotoPlanWizardMaker photoPlanWizardMaker(Store& store);

} // namespace trevanor
