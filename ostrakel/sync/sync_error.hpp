// The errors of the account server client and their texts for the user.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/error.hpp"

#include <string>

namespace ostrakel {

/// Catalogue texts of the account server client.
namespace SyncText {
inline constexpr TextId badServer{708};
inline constexpr TextId pending{711};
inline constexpr TextId notSignedIn{718};
inline constexpr TextId expired{724};
inline constexpr TextId notConfirmed{2849};
inline constexpr TextId tooManyPending{2864};
inline constexpr TextId uploadRefused{2865};
/// The account file or its secret entry could not be written; the client tries again.
inline constexpr TextId accountNotSaved{7107};
/// The secret store cannot keep the sign-in.
inline constexpr TextId secretStoreUnavailable{7108};
/// A reply of the server could not be read.
inline constexpr TextId unreadableReply{7109};
inline constexpr TextId wrongCredentials{12627};
inline constexpr TextId signInExpired{12628};
inline constexpr TextId emailTaken{12629};
inline constexpr TextId serverTrouble{12630};
/// {0}: the status code.
inline constexpr TextId refused{12631};
inline constexpr TextId termsRequired{12633};
inline constexpr TextId notFound{12634};
} // namespace SyncText

/// A failed operation of the account server client. `what()` is for a log line and never holds
/// reply text; `errorDescription()` is for the user.
class SyncError : public Error {
public:
    enum class Kind { http, notSignedIn, badServer, pending, expired, decoding };

    /// The server answered with status `status` (0: not an HTTP reply); `detail` is the
    /// reply's error text.
    static SyncError http(int status, std::string detail);
    explicit SyncError(Kind kind);

    Kind kind() const noexcept { return kind_; }
    int status() const noexcept { return status_; }
    const std::string& detail() const noexcept { return detail_; }

    /// The text for the user in the current language, always a catalogue text: the reply's
    /// detail where it is known, else what its status means; the server's own words never
    /// reach the user.
    std::string errorDescription() const;

    friend bool operator==(const SyncError& a, const SyncError& b) {
        return a.kind_ == b.kind_ && a.status_ == b.status_ && a.detail_ == b.detail_;
    }

private:
    SyncError(Kind kind, int status, std::string detail);

    Kind kind_;
    int status_ = 0;
    std::string detail_;
};

} // namespace ostrakel
