// Printing drawn pages (a cave plan's slate) through the system's print dialog.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"

#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace trevanor::PlanPrint {

/// A print that could not be made; `what()` is the text shown to the user.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Asks for a printer and prints one sheet per page, each fitted to the paper and centred
/// across it; the fail mark is stamped first when `fails`. The job is named `title`, else the
/// cave plan's word; a print to a file proposes the name the plan's saved files take. Throws
/// `Failure` ("PRINT_FAILED") without pages or when a page cannot be drawn or the printer cannot be
/// started; a cancelled dialog prints nothing.
void printDrawings(const std::vector<ostrakel::VizuDraw::Drawing>& pages, const std::string& title,
                   bool fails, QWidget* parent);

/// A modal warning: the print word as message, `error` as detail, one OK button.
void alert(const std::string& error, QWidget* parent);

} // namespace trevanor::PlanPrint
