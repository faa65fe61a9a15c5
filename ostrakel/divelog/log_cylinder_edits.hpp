// Edits of a logged dive's cylinder models and undersuit, as the log editor's pickers make them.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"

#include <string>
#include <string_view>

namespace ostrakel::LogCylinderEdits {

inline constexpr std::string_view ownChoice = "own";
inline constexpr std::size_t undersuitNameLimit = 60;

/// The empty text without a body, "own" for a body without model id, else the model id.
std::string modelChoice(const LoggedCylinder& cylinder);
/// Applies a picker choice. A new model id replaces the body (the same id keeps its
/// corrections) and takes one cylinder's water volume and the twin mark from the catalogue;
/// an id the catalogue lacks leaves them. "own" changes nothing.
void chooseModel(LoggedCylinder& cylinder, const std::string& choice,
                 const Cylinders::Catalog& catalog = Cylinders::catalog());

/// An empty kind clears it; any kind but "custom" also clears the name.
void setUndersuitKind(DiveLogEntry& entry, const std::string& kind);
/// Keeps the first 60 characters, untrimmed; stored only for a "custom" kind and when not blank.
void setUndersuitName(DiveLogEntry& entry, std::string_view typed);

} // namespace ostrakel::LogCylinderEdits
