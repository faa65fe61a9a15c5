// Printing a plan's text through the system's print dialog.
#pragma once

#include <string_view>

class QWidget;

namespace trevanor::PlanPrint {

/// Asks for a printer and prints `text` as its PDF pages would read; nothing when the dialog is
/// cancelled. A failure is shown in a message box over `parent`.
void printText(std::string_view title, std::string_view text, bool fails, QWidget* parent);

} // namespace trevanor::PlanPrint
