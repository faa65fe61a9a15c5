// The interface language a launch starts in.
#pragma once

#include "trevanor/state/said.hpp"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace ostrakel {
class Settings;
}

namespace trevanor {

class Defaults;

/// What the diver is told when the settings file could not be used: that every setting was
/// reset, and where the damaged file was kept. Nothing when the settings were read.
std::optional<Said> settingsResetNotice(const Defaults& defaults);

/// The saved "appLanguage" when it is one of the six; else Russian when the data folder already
/// holds user records; else the first preferred language that maps to one; else English. The
/// choice is saved when it differs from the saved text and made current.
///
/// With `settingsLost` (the settings file was there but could not be read) a missing choice
/// says nothing about the installation: the system's language is taken, not Russian.
std::string chooseStartLanguage(ostrakel::Settings& defaults, const std::filesystem::path& dir,
                                std::span<const std::string> preferred, bool settingsLost = false);

} // namespace trevanor
