// The interface language a launch starts in.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// The saved "appLanguage" when it is one of the six; else Russian when the data folder already
/// holds user records; else the first preferred language that maps to one; else English. The
/// choice is saved when it differs from the saved text and made current.
std::string chooseStartLanguage(ostrakel::Settings& defaults, const std::filesystem::path& dir,
                                std::span<const std::string> preferred);

} // namespace trevanor
