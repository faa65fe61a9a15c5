// The failures of the Garmin Connect client, with the texts shown to the user.
#include "ostrakel/divelog/garmin_error.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/network_error_text.hpp"

#include <fmt/format.h>

namespace ostrakel {

namespace {

constexpr int mfaText = 566;
constexpr int notSignedInText = 582;
constexpr int invalidCredentialsText = 583;
constexpr int rateLimitedText = 584;
constexpr int unreadableText = 12635;
constexpr int serverTroubleText = 12637;
constexpr int refusedText = 12638;
constexpr int signInRefusedText = 12639;
constexpr int unreachableText = 12654;
constexpr int timedOutText = 12655;
constexpr int certificateText = 12656;
constexpr int connectionLostText = 12657;

std::string kindName(GarminError::Kind kind, int status) {
    switch (kind) {
    case GarminError::Kind::mfaRequired:
        return "Garmin: verification code required";
    case GarminError::Kind::http:
        return fmt::format("HTTP {}", status);
    case GarminError::Kind::notSignedIn:
        return "Garmin: not signed in";
    case GarminError::Kind::invalidCredentials:
        return "Garmin: wrong e-mail or password";
    case GarminError::Kind::rateLimited:
        return "Garmin: too many requests";
    case GarminError::Kind::parse:
        return "JSON";
    }
    return "Garmin";
}

} // namespace

GarminError::GarminError(Kind kind, int status, std::string method)
    : Error(kindName(kind, status)), kind_(kind), status_(status), method_(std::move(method)) {}

GarminError GarminError::mfaRequired(std::string method) {
    return {Kind::mfaRequired, 0, std::move(method)};
}
GarminError GarminError::http(int status) {
    return {Kind::http, status, {}};
}
GarminError GarminError::notSignedIn() {
    return {Kind::notSignedIn, 0, {}};
}
GarminError GarminError::invalidCredentials() {
    return {Kind::invalidCredentials, 0, {}};
}
GarminError GarminError::rateLimited() {
    return {Kind::rateLimited, 0, {}};
}
GarminError GarminError::parse() {
    return {Kind::parse, 0, {}};
}

std::string GarminError::errorDescription() const {
    switch (kind_) {
    case Kind::mfaRequired:
        return I18n::text(mfaText, method_);
    case Kind::http:
        // What the status means, never the bare code.
        if (status_ == 401 || status_ == 403) {
            return I18n::text(signInRefusedText);
        }
        if (status_ == 429) {
            return I18n::text(rateLimitedText);
        }
        if (status_ >= 500) {
            return I18n::text(serverTroubleText);
        }
        return I18n::text(refusedText, static_cast<std::int64_t>(status_));
    case Kind::notSignedIn:
        return I18n::text(notSignedInText);
    case Kind::invalidCredentials:
        return I18n::text(invalidCredentialsText);
    case Kind::rateLimited:
        return I18n::text(rateLimitedText);
    case Kind::parse:
        return I18n::text(unreadableText);
    }
    return I18n::text(unreadableText);
}

std::string GarminError::networkDescription(const NetworkError& error) {
    switch (error.code()) {
    case NetworkError::Code::notConnectedToInternet:
    case NetworkError::Code::replyTooLarge:
        // Neither names a server.
        return networkErrorText(error);
    case NetworkError::Code::cannotFindHost:
    case NetworkError::Code::cannotConnectToHost:
        return I18n::text(unreachableText);
    case NetworkError::Code::timedOut:
        return I18n::text(timedOutText);
    case NetworkError::Code::secureConnectionFailed:
        return I18n::text(certificateText);
    case NetworkError::Code::networkConnectionLost:
        return I18n::text(connectionLostText);
    }
    return I18n::text(connectionLostText);
}

} // namespace ostrakel
