// The question asked when an imported cave survey repeats a profile the diver already has.
#pragma once

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <filesystem>
#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

namespace trevanor {

class Store;

/// Opens a window-modal question named "surveyDup" (buttons ".replace", ".copy", ".cancel");
/// `choose` is called once with the answer, cancel and closing included.
QMessageBox* openSurveyDupDialog(
    const ostrakel::PendingSurveyDup& pending,
    std::function<void(const ostrakel::PendingSurveyDup&, ostrakel::VizuFix181::DupChoice)> choose,
    QWidget* parent);

/// Imports the survey `file` (bound to `site` when one is given); when it repeats a saved
/// profile, asks over `parent` and saves and selects the chosen one. Nothing is asked or
/// saved once `parent` has gone.
void importSurveyAsking(Store& store, const std::filesystem::path& file,
                        std::optional<ostrakel::DiveSite> site, QWidget* parent);

} // namespace trevanor
