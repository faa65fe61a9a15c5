// How an automated user-interface test build differs: its own data folder and no network.
#include "ostrakel/util/test_build_policy.hpp"

#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/network_error.hpp"

#include <system_error>

namespace ostrakel::TestBuildPolicy {

namespace fs = std::filesystem;

namespace {

fs::path xdgDataHome(const LaunchEnvironment& env) {
    // XDG requires an absolute path; a relative value is ignored.
    if (const auto xdg = env.nonEmptyValue("XDG_DATA_HOME"); xdg && xdg->front() == '/') {
        return fs::path(*xdg);
    }
    const auto home = env.nonEmptyValue("HOME");
    const fs::path base = home ? fs::path(*home) : fs::path(".");
    return base / ".local" / "share";
}

fs::path temporaryFolder(const LaunchEnvironment& env) {
    const auto tmpdir = env.nonEmptyValue("TMPDIR");
    return tmpdir ? fs::path(*tmpdir) : fs::path("/tmp");
}

/// Symbolic links resolved as far as the path exists, dot segments removed, no trailing
/// separator; when the file system cannot be asked, only the lexical part is done.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path out = fs::weakly_canonical(path, error);
    if (error) {
        out = path.lexically_normal();
    }
    if (!out.has_filename() && out.has_relative_path()) {
        out = out.parent_path();
    }
    return out;
}

bool isTestFolderInTemp(const fs::path& location, const fs::path& temp) {
    const std::string name = location.filename().string();
    return name.starts_with(uiTestFolderPrefix) && location.parent_path() == temp;
}

} // namespace

bool isIsolated(std::string_view applicationId) {
    return applicationId == uiTestApplicationId;
}

fs::path dataDirectory(bool isolated, const LaunchEnvironment& env) {
    const auto given = env.nonEmptyValue(dataDirVariable);
    if (!isolated) {
        return given ? fs::path(*given) : xdgDataHome(env) / "trevanor";
    }
    if (given) {
        const fs::path location = resolved(fs::path(*given));
        if (isTestFolderInTemp(location, resolved(temporaryFolder(env)))) {
            return location;
        }
    }
    return (xdgDataHome(env) / "TrevanorUITest").lexically_normal();
}

void requireNetwork(bool isolated) {
    if (isolated) {
        throw NetworkError(NetworkError::Code::notConnectedToInternet,
                           "the test build does not use the network");
    }
}

} // namespace ostrakel::TestBuildPolicy
