// Printing a plan's text through the system's print dialog, and the same pages as PDF bytes.
#pragma once

#include "trevanor/output/plan_print_drawings.hpp"

#include <string>
#include <string_view>

class QWidget;

namespace trevanor::PlanPrint {

/// The title a printed plan carries, as document title and heading: the plan's shown name, the
/// application's for a plan with none.
std::string documentTitle(std::string_view planName);

/// The PDF bytes of `text` under `title`, with room for the footer and, with `footer`, "n / N"
/// on every page. Throws `Failure` ("PRINT_FAILED") when the document cannot be made.
std::string textDocument(std::string_view title, std::string_view text, bool footer);

/// The print dialog (window-modal, it does not block) for the text's pages with their footer,
/// each stamped with the fail mark when `fails`: the job and its heading bear the plan's
/// `documentTitle`, and a print to a file proposes the name the plan's saved files take. Throws
/// `Failure` ("PRINT_FAILED") at once for a text that is empty or only white space; a job that
/// cannot be started once the dialog is accepted is reported with `alertLater` over `parent`.
void printText(std::string_view planName, std::string_view text, bool fails, QWidget* parent);

/// `printText`, its refusal shown with `alertLater`.
void printTextOrAlert(std::string_view planName, std::string_view text, bool fails,
                      QWidget* parent);

/// The print error alert, shown window-modally without blocking ("plan.print.alert").
void alertLater(const std::string& error, QWidget* parent);

} // namespace trevanor::PlanPrint
