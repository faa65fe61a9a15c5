// The catalogue texts of requests that could not reach the network or whose exchange failed.
#include "ostrakel/text/network_error_text.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel {

std::string networkErrorText(const NetworkError& error) {
    switch (error.code()) {
    case NetworkError::Code::notConnectedToInternet:
        return I18n::text(NetworkText::notConnected);
    case NetworkError::Code::cannotFindHost:
        return I18n::text(NetworkText::cannotFindHost);
    case NetworkError::Code::cannotConnectToHost:
        return I18n::text(NetworkText::cannotConnect);
    case NetworkError::Code::timedOut:
        return I18n::text(NetworkText::timedOut);
    case NetworkError::Code::secureConnectionFailed:
        return I18n::text(NetworkText::secureConnectionFailed);
    case NetworkError::Code::replyTooLarge:
        return I18n::text(NetworkText::replyTooLarge);
    case NetworkError::Code::networkConnectionLost:
        return I18n::text(NetworkText::connectionLost);
    }
    return I18n::text(NetworkText::connectionLost);
}

} // namespace ostrakel
