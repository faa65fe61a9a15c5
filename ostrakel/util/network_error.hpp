// Errors of requests that could not reach the network.
#pragma once

#include "ostrakel/util/error.hpp"

#include <string>

namespace ostrakel {

/// A request failed before reaching its server.
class NetworkError : public Error {
public:
    enum class Code {
        /// No connection; also what an isolated test build reports for every request.
        notConnectedToInternet,
    };

    NetworkError(Code code, const std::string& description) : Error(description), code_(code) {}
    Code code() const { return code_; }

private:
    Code code_;
};

} // namespace ostrakel
