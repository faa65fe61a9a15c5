// The one-line notes the log editor shows under an entry: its undersuit and cylinder models.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <optional>
#include <string>

namespace ostrakel::CylinderLogText {

/// "Undersuit: …" for a dry-suit entry with a known undersuit; nothing with the catalogue off.
std::optional<std::string> undersuit(const DiveLogEntry& entry, bool catalogueOn);
/// The catalogue labels of the entry's cylinders joined by " + "; nothing with the catalogue off
/// or when no cylinder has a label.
std::optional<std::string> models(const DiveLogEntry& entry, bool catalogueOn);

} // namespace ostrakel::CylinderLogText
