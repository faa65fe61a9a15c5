// Where the user's data folder lives.
#pragma once

#include <filesystem>
#include <string_view>

namespace ostrakel {

/// `TREVANOR_DATA_DIR` when set, else `$XDG_DATA_HOME/trevanor`, else
/// `~/.local/share/trevanor`. Reading it does not create the folder.
std::filesystem::path defaultDataDirectory();

namespace detail {
std::filesystem::path dataDirectoryFrom(std::string_view dataDirEnv, std::string_view xdgDataHome,
                                        std::string_view home);
} // namespace detail

} // namespace ostrakel
