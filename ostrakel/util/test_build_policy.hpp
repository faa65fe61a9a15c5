// How an automated user-interface test build differs: its own data folder and no network.
#pragma once

#include <filesystem>
#include <string_view>

namespace ostrakel {

class LaunchEnvironment;

namespace TestBuildPolicy {

/// The application identifier the automated user-interface test build is built with.
inline constexpr std::string_view uiTestApplicationId = "org.trevanor.Trevanor.UITests";
/// Names a data folder of the test build; honoured only for "trevanor-uitest-*" directly in
/// the temporary folder there, and always in a normal build.
inline constexpr std::string_view dataDirVariable = "TREVANOR_DATA_DIR";
inline constexpr std::string_view uiTestFolderPrefix = "trevanor-uitest-";

/// True only for the test build's identifier; an empty identifier is a normal build. The
/// application works it out once at start-up and passes it on.
bool isIsolated(std::string_view applicationId);

/// The data folder; reading it does not create it.
/// Normal build: `TREVANOR_DATA_DIR` as given (unchecked) when set and not empty, else
/// `$XDG_DATA_HOME/trevanor` (`~/.local/share/trevanor` when XDG_DATA_HOME is unset or
/// relative).
/// Isolated build: `TREVANOR_DATA_DIR` with links resolved, when its last component begins
/// with "trevanor-uitest-" and it lies directly in the temporary folder (`$TMPDIR`, else
/// "/tmp", links resolved too); otherwise "TrevanorUITest" in the XDG data folder, so a test
/// run can never write into the user's own data.
std::filesystem::path dataDirectory(bool isolated, const LaunchEnvironment& env);

/// Called by every client before it sends a request: throws `NetworkError` with
/// `notConnectedToInternet` in an isolated build, so each request fails at once as if the
/// machine were offline; returns otherwise.
void requireNetwork(bool isolated);

} // namespace TestBuildPolicy

} // namespace ostrakel
