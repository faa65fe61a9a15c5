// Errors of requests that could not reach the network or whose exchange failed on the way.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/error.hpp"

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

/// A request failed before a whole reply came back. `what()` is for a log line and never
/// holds request or reply bodies or headers.
class NetworkError : public Error {
public:
    enum class Code {
        /// No connection; also what an isolated test build reports for every request.
        notConnectedToInternet,
        cannotFindHost,
        cannotConnectToHost,
        timedOut,
        /// The server's certificate or the secure connection was refused.
        secureConnectionFailed,
        /// The reply was larger than the request allows.
        replyTooLarge,
        /// The connection broke off, or failed in a way none of the other codes names.
        networkConnectionLost,
    };

    NetworkError(Code code, const std::string& description) : Error(description), code_(code) {}
    Code code() const { return code_; }

    /// The catalogue text of the code in the current language.
    std::string localizedDescription() const;

private:
    Code code_;
};

} // namespace ostrakel
