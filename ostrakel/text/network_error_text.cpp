// Errors of requests that could not reach the network or whose exchange failed on the way.
#include "ostrakel/util/network_error.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel {

std::string NetworkError::localizedDescription() const {
    switch (code_) {
    case Code::notConnectedToInternet:
        return I18n::text(NetworkText::notConnected);
    case Code::cannotFindHost:
        return I18n::text(NetworkText::cannotFindHost);
    case Code::cannotConnectToHost:
        return I18n::text(NetworkText::cannotConnect);
    case Code::timedOut:
        return I18n::text(NetworkText::timedOut);
    case Code::secureConnectionFailed:
        return I18n::text(NetworkText::secureConnectionFailed);
    case Code::replyTooLarge:
        return I18n::text(NetworkText::replyTooLarge);
    case Code::networkConnectionLost:
        return I18n::text(NetworkText::connectionLost);
    }
    return I18n::text(NetworkText::connectionLost);
}

} // namespace ostrakel
