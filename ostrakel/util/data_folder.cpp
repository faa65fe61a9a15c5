// Where the user's data folder lives.
#include "ostrakel/util/data_folder.hpp"

#include <cstdlib>

namespace ostrakel {

namespace {
std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}
} // namespace

namespace detail {

std::filesystem::path dataDirectoryFrom(std::string_view dataDirEnv, std::string_view xdgDataHome,
                                        std::string_view home) {
    if (!dataDirEnv.empty()) {
        return std::filesystem::path(dataDirEnv);
    }
    // XDG requires an absolute path; a relative value is ignored.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
        return std::filesystem::path(xdgDataHome) / "trevanor";
    }
    std::filesystem::path base =
        home.empty() ? std::filesystem::path(".") : std::filesystem::path(home);
    return base / ".local" / "share" / "trevanor";
}

} // namespace detail

std::filesystem::path defaultDataDirectory() {
    return detail::dataDirectoryFrom(env("TREVANOR_DATA_DIR"), env("XDG_DATA_HOME"), env("HOME"));
}

} // namespace ostrakel
