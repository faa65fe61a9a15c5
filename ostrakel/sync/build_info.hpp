// The build's version text and the account server it offers by default.
#pragma once

#include <string_view>

namespace ostrakel::BuildInfo {

inline constexpr std::string_view version = "1.2";

/// The account server offered when the user has chosen none: an "https" address of a scheme
/// and a host, without path or trailing slash. Set when the build is configured.
std::string_view defaultServer();

} // namespace ostrakel::BuildInfo
