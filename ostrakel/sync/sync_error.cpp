// The errors of the account server client and their texts for the user.
#include "ostrakel/sync/sync_error.hpp"

#include "ostrakel/text/i18n.hpp"

#include <array>
#include <string_view>

namespace ostrakel {

namespace {

// Turns a failed account server operation into two texts: a fixed English line for the log, built
// once at construction, and a catalogue text looked up on each call to errorDescription, so it
// follows the current language. The reply's detail is stored and compared against known codes, but
// is copied into neither text. Kinds other than http map straight to one text; an http error is
// judged by its detail first and by its status after that.
std::string logText(SyncError::Kind kind, int status) {
    switch (kind) {
    case SyncError::Kind::http:
        return "account server: HTTP " + std::to_string(status);
    case SyncError::Kind::notSignedIn:
        return "account server: not signed in";
    case SyncError::Kind::badServer:
        return "account server: unusable server address";
    case SyncError::Kind::pending:
        return "account server: device sign-in not confirmed yet";
    case SyncError::Kind::expired:
        return "account server: device sign-in code expired";
    case SyncError::Kind::decoding:
        return "account server: decoding";
    }
    // Reached only for a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "account server";
}

// Matches the whole text, case included; N is deduced, so lists of different lengths share this
// one function.
template <std::size_t N>
bool isOneOf(const std::string& text, const std::array<std::string_view, N>& list) {
    for (const auto entry : list) {
        if (text == entry) {
            return true;
        }
    }
    return false;
}

constexpr std::array<std::string_view, 3> tooManyDetails = {"too_many_pending", "already_pending",
                                                            "too_many_requests"};
constexpr std::array<std::string_view, 6> refusedUploadDetails = {
    "atlas_photo_too_large", "unsupported_file_type", "image_dimensions",
    "invalid_photo_meta",    "photo_meta_mismatch",   "submission_too_large"};
constexpr std::array<std::string_view, 2> notConfirmedDetails = {"rights_not_confirmed",
                                                                 "photo_not_confirmed"};
constexpr std::array<std::string_view, 2> credentialDetails = {"invalid_credentials",
                                                               "wrong_password"};
constexpr std::array<std::string_view, 5> expiredDetails = {
    "invalid_token", "invalid_refresh_token", "invalid_grant", "expired_token",
    "invalid_identity_token"};

} // namespace

// The base is built from kind and status alone, which keeps the reply's detail out of what().
SyncError::SyncError(Kind kind, int status, std::string detail)
    : Error(logText(kind, status)), kind_(kind), status_(status), detail_(std::move(detail)) {}

SyncError::SyncError(Kind kind) : SyncError(kind, 0, {}) {}

SyncError SyncError::http(int status, std::string detail) {
    return SyncError(Kind::http, status, std::move(detail));
}

std::string SyncError::errorDescription() const {
    switch (kind_) {
    case Kind::notSignedIn:
        return I18n::text(SyncText::notSignedIn);
    case Kind::badServer:
        return I18n::text(SyncText::badServer);
    case Kind::pending:
        return I18n::text(SyncText::pending);
    case Kind::expired:
        return I18n::text(SyncText::expired);
    case Kind::decoding:
        return I18n::text(SyncText::unreadableReply);
    // Only http goes on to the checks below, where the first match wins.
    case Kind::http:
        break;
    }
    if (isOneOf(detail_, tooManyDetails)) {
        return I18n::text(SyncText::tooManyPending);
    }
    if (isOneOf(detail_, refusedUploadDetails)) {
        return I18n::text(SyncText::uploadRefused);
    }
    if (isOneOf(detail_, notConfirmedDetails)) {
        return I18n::text(SyncText::notConfirmed);
    }
    // Must stay ahead of the 401 test: a 401 with "wrong_password" reads as wrong credentials,
    // while a 401 with an unlisted detail reads as an expired sign-in.
    if (isOneOf(detail_, credentialDetails)) {
        return I18n::text(SyncText::wrongCredentials);
    }
    if (isOneOf(detail_, expiredDetails) || status_ == 401) {
        return I18n::text(SyncText::signInExpired);
    }
    if (detail_ == "email_taken") {
        return I18n::text(SyncText::emailTaken);
    }
    if (detail_ == "consent_required") {
        return I18n::text(SyncText::termsRequired);
    }
    // From here the status alone decides, as no known detail matched.
    if (status_ == 404) {
        return I18n::text(SyncText::notFound);
    }
    if (status_ == 429) {
        return I18n::text(SyncText::tooManyPending);
    }
    if (status_ >= 500) {
        return I18n::text(SyncText::serverTrouble);
    }
    // What is left shows its number: a 403 with an unlisted detail gives the refused text with 403
    // in place of {0}.
    return I18n::text(SyncText::refused, static_cast<std::int64_t>(status_));
}

} // namespace ostrakel
