// The file name a plan's outputs propose (save dialogs, a print to a file): one rule for all.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace trevanor::PlanFileName {

/// `name`, else "plan", with every run of characters other than letters and digits of any
/// script, "_", "." and "-" made one "_", none left at either end: never a folder path.
std::string base(std::string_view name);
/// `base(name)` with `extension`.
std::string proposed(std::string_view name, std::string_view extension);
/// The document name a print job carries while its dialog is open: the dialog proposes its PDF
/// file from it (dropping what follows the last "."), so it is `proposed(title, "pdf")`. An
/// accepted job takes its title again.
QString printDialogName(std::string_view title);

} // namespace trevanor::PlanFileName
