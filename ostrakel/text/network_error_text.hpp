// The catalogue texts of requests that could not reach the network or whose exchange failed.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/network_error.hpp"

#include <string>

namespace ostrakel {

/// Catalogue texts of transport failures.
namespace NetworkText {
inline constexpr TextId notConnected{7100};
inline constexpr TextId cannotFindHost{7101};
inline constexpr TextId cannotConnect{7102};
inline constexpr TextId timedOut{7103};
inline constexpr TextId secureConnectionFailed{7104};
inline constexpr TextId replyTooLarge{7105};
inline constexpr TextId connectionLost{7106};
} // namespace NetworkText

/// The catalogue text of the error's code in the current language.
std::string networkErrorText(const NetworkError& error);

} // namespace ostrakel
