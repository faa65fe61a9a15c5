// The screens the atlas sheet pushes for its destinations: records, plans and schemes.
#pragma once

#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include <string>

class QDialog;
class QWidget;

namespace trevanor {

/// The plan screen for a plan destination, the scheme screen for a scheme destination;
/// nothing for a record, or for a plan or scheme the model's catalogue does not hold.
QWidget* vizuAtlasPlanOrSchemeScreen(const VizuAtlasRoute& route, VizuAtlasModel& model,
                                     const VizuAtlasScreenValues& values, QWidget* parent);

/// Every destination with its screen: the record card with its plans section, map-sheet link,
/// numbered sources and community block, and the plan and scheme screens.
VizuAtlasDestinations vizuAtlasDestinations();

/// The atlas opened at a start place as the scheme-and-profile card's viewer, with every
/// destination screen; its close button and its screens' close call `close`.
AtlasSchemeProfileFor::Viewer vizuAtlasViewer(ostrakel::Settings& defaults);

/// The atlas as a sheet over `parent`, opened at `start` (empty: the list), with every
/// destination screen; its close button rejects the dialog, which deletes itself on close.
QDialog* vizuAtlasSheetDialog(ostrakel::Settings& defaults, std::string start, QWidget* parent);

} // namespace trevanor
