// The build's version text and the account server it offers by default.
#include "ostrakel/sync/build_info.hpp"

#ifndef TREVANOR_DEFAULT_SERVER
#error "the build sets TREVANOR_DEFAULT_SERVER"
#endif

namespace ostrakel::BuildInfo {

std::string_view defaultServer() {
    return TREVANOR_DEFAULT_SERVER;
}

} // namespace ostrakel::BuildInfo
