// Gas names of the log as kept and as the diver reads them.
#pragma once

#include <QString>

#include <string>

namespace trevanor {

/// A kept gas name in the interface language: "Air" in the diver's words, other names as kept.
QString shownGasName(const std::string& kept);

/// A typed name as kept: the language's word for air, whatever its case, becomes "Air", so a
/// dive read and saved in another language keeps its record; any other text stays as typed.
std::string keptGasName(const QString& typed);

} // namespace trevanor
