// The question asked when an imported cave survey repeats a profile the diver already has.
#pragma once

#include "ostrakel/cave/edit/vizu_fix181.hpp"

#include <functional>

class QMessageBox;
class QWidget;

namespace trevanor {

/// Opens a window-modal question named "surveyDup" (buttons ".replace", ".copy", ".cancel");
/// `choose` is called once with the answer, cancel and closing included.
QMessageBox* openSurveyDupDialog(
    const ostrakel::PendingSurveyDup& pending,
    std::function<void(const ostrakel::PendingSurveyDup&, ostrakel::VizuFix181::DupChoice)> choose,
    QWidget* parent);

} // namespace trevanor
