// Where the user's data folder lives.
#include "ostrakel/util/data_folder.hpp"

#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/test_build_policy.hpp"

namespace ostrakel {

std::filesystem::path defaultDataDirectory() {
    return TestBuildPolicy::dataDirectory(false, LaunchEnvironment::process());
}

} // namespace ostrakel
