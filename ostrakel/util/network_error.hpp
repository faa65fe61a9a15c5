// Errors of requests that could not reach the network or whose exchange failed on the way.
#pragma once

#include "ostrakel/util/error.hpp"

#include <string>

namespace ostrakel {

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

private:
    Code code_;
};

} // namespace ostrakel
