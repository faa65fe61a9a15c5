// Where the user's data folder lives.
#pragma once

#include <filesystem>

namespace ostrakel {

/// The data folder of a normal build from the process environment: `TREVANOR_DATA_DIR` when
/// set, else `$XDG_DATA_HOME/trevanor`, else `~/.local/share/trevanor`. The application, which
/// knows whether it is the isolated test build, uses `TestBuildPolicy::dataDirectory`.
/// Reading it does not create the folder.
std::filesystem::path defaultDataDirectory();

} // namespace ostrakel
